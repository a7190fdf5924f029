/*
 * Turns matched repairs into timed texts. The fixer's event claims a slot in `shows`, and Update
 * ages that slot from before the landing, through the rise and fade, to its end. Slot i drives
 * label i, so the smaller of the two counts limits how many texts run at once.
 */
#include "ui/RepairRewardText.h"

#include "board/MergeBlock.h"
#include "effects/WorldEffect.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Transform.h"
#include "platform/render/Camera.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "sound/GameSound.h"
#include "traps/FlexibleTrapFixer.h"

namespace {

// A text's holder: the rectangle that is moved (the label fills it).
GameObject& HolderOf(Label& label) {
    Transform* parent = label.GetTransform().Parent();
    return parent ? parent->GetGameObject() : label.GetGameObject();
}

}  // namespace

void RepairRewardText::Start() {
    for (Label* label : fields.labels)
        if (label) HolderOf(*label).SetActive(false);
    if (fields.fixer)
        Listen(fields.fixer->OnRepair, [this] {
            if (fields.fixer->LastRepair().matched) Begin(fields.fixer->LastRepair().where);
        });
}

void RepairRewardText::Begin(Vec3 where) {
    // Guards the modulo below, which would divide by zero without labels.
    if (fields.labels.empty()) return;
    Show& show = shows[next % shows.size()];
    // With 2 labels the slots go 0, 1, 0; with 6 they wrap after the 4 slots. A slot is taken in
    // turn even if still live.
    next = (next + 1) % std::min(shows.size(), fields.labels.size());
    // The negative age is the wait for the block to land.
    show = {where, -MergeBlock::FLY_TIME, true};
}

int RepairRewardText::Showing() const {
    int count = 0;
    for (std::size_t i = 0; i < shows.size() && i < fields.labels.size(); ++i)
        if (shows[i].live && shows[i].age >= 0 && fields.labels[i]) ++count;
    return count;
}

void RepairRewardText::Update() {
    const float dt = GetEngine().GetTime().deltaTime;
    const Camera* camera = Camera::Main(GetEngine());
    for (std::size_t i = 0; i < shows.size() && i < fields.labels.size(); ++i) {
        Show& show = shows[i];
        Label* label = fields.labels[i];
        if (!show.live || !label) continue;
        // True only in the frame where the age crosses zero, so the burst and sound play once.
        const bool landed = show.age < 0 && show.age + dt >= 0;
        show.age += dt;
        if (show.age >= SHOW_SECONDS) {
            show.live = false;
            HolderOf(*label).SetActive(false);
            continue;
        }
        if (show.age < 0) continue;
        if (landed) {
            if (WorldEffect* effects = WorldEffect::Instance) effects->Play(WorldEffectKind::Completion, show.where);
            GameSound::Play(AudioClipEnum::HEAL_SFX);
            HolderOf(*label).SetActive(true);
        }
        auto* rect = HolderOf(*label).GetComponent<RectTransform>();
        if (!rect || !camera) continue;
        const float t = show.age / SHOW_SECONDS;
        // Projected again each frame to follow the camera; the rise is then added on top, so it
        // does not accumulate.
        rect->SetScreenPoint(camera->WorldToScreenPoint(show.where, GetEngine().GetScreen()));
        rect->anchoredPosition.y += 40.0f + RISE * t;
        // Opaque up to t = 0.6 (0.72 s), then linear: at t = 0.8 alpha is 0.5.
        label->color.a = t < FADE_FROM ? 1.0f : 1.0f - (t - FADE_FROM) / (1.0f - FADE_FROM);
    }
}
