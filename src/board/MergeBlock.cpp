/*
 * Changes a block's slot and flags at once and lets tweens and clips catch up on screen.
 * MergeBoard relies on this, since it reads slots and flags again for the next block of the same
 * swipe. A pooled object begins with Init, InitWith or InitAs, may then slide or change type, and
 * ends with Merge, PlayFixAnimation or Clear, which all lead to ReleaseObject. Completing is split
 * in two: the flag is set immediately, the new type and the entry in completedBlocks follow after
 * a delay. Taking a block off the board's lists is left to the board.
 */
#include "board/MergeBlock.h"

#include <string>

#include "board/BoardSound.h"
#include "board/MergeBoard.h"
#include "board/MergeSlot.h"
#include "board/MergeSystem.h"
#include "core/GameManager.h"
#include "core/PlaySettings.h"
#include "effects/WorldEffect.h"
#include "platform/Engine.h"
#include "platform/Random.h"
#include "platform/Registry.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/render/Camera.h"
#include "platform/tween/TweenRunner.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "traps/TrapTileHub.h"

namespace {

TweenDef Over(float seconds) {
    TweenDef def;
    def.duration = seconds;
    return def;
}

}  // namespace

void MergeBlock::Awake() {
    if (!rectTransform) rectTransform = GetGameObject().GetComponent<RectTransform>();
    if (!image) image = GetGameObject().GetComponent<Image>();
}

// The object may have been used before, so the extra pictures and both flags are reset; a leftover
// `completed` would keep the new block from ever merging. If no element can be drawn, the block
// keeps its earlier type but is still placed.
void MergeBlock::Init(MergeSlot& slot) {
    for (GameObject* child : {fields.Glow, fields.Gold, fields.Step4, fields.Element})
        if (child) child->SetActive(false);
    completed = false;
    locked = false;
    SetRandomType();
    Place(slot);
}

void MergeBlock::InitWith(MergeSlot& slot, ::BlockType element) {
    for (GameObject* child : {fields.Glow, fields.Gold, fields.Step4, fields.Element})
        if (child) child->SetActive(false);
    completed = false;
    locked = false;
    blockType = element;
    SetType(FirstMergeType(element));
    Place(slot);
}

// Jumps straight to the slot, unlike MoveTo, so a reused object does not slide in from where it
// last stood.
void MergeBlock::Place(MergeSlot& slot) {
    currentSlot = &slot;
    if (rectTransform) rectTransform->SetScreenPoint(slot.ScreenPosition());
    slot.SetBlock(this);
}

void MergeBlock::InitAs(MergeSlot& slot, ::MergeType type) {
    for (GameObject* child : {fields.Glow, fields.Gold, fields.Step4, fields.Element})
        if (child) child->SetActive(false);
    // The flag is set without CompleteMerge, so no delayed routine adds the block to
    // completedBlocks; LayBoard does that itself.
    completed = type == ::MergeType::Clear;
    locked = false;
    // The ones digit of a type code is the element plus one: 23 gives 3 - 1 = 2. A digit of 0
    // gives -1, which becomes None, as does a digit above 3.
    const int32_t element = static_cast<int32_t>(type) % 10 - 1;
    blockType = element >= 0 && element <= 2 ? static_cast<::BlockType>(element) : ::BlockType::None;
    SetType(type);
    currentSlot = &slot;
    if (rectTransform) rectTransform->SetScreenPoint(slot.ScreenPosition());
    slot.SetBlock(this);
}

void MergeBlock::SetRandomType() {
    const GameManager* manager = RequireInstance(GameManager::Instance, "GameManager", "the new block's element");
    if (!manager) return;
    // blockCount may be smaller than the list but not larger, or the index drawn below could run
    // past its end.
    if (manager->blockCount <= 0 || static_cast<std::size_t>(manager->blockCount) > manager->usingBlocks.size()) {
        Log::Error("the game scene uses " + std::to_string(manager->usingBlocks.size()) + " elements but counts " +
                   std::to_string(manager->blockCount) + "; the new block keeps its type");
        return;
    }
    const int32_t i = GetEngine().GetRandom().Range(0, manager->blockCount);
    blockType = manager->usingBlocks[static_cast<std::size_t>(i)];
    SetType(FirstMergeType(blockType));
}

// blockType is left alone, so a block turned to Clear still knows its element, which ShowElement
// needs. If no sprite is found, the block keeps its previous size.
void MergeBlock::SetType(::MergeType type) {
    mergeType = type;
    if (image) {
        const MergeSystem* system = MergeSystem::Instance;
        image->sprite = system && system->mergeTable ? system->mergeTable->GetSprite(type) : nullptr;
        if (image->sprite && rectTransform)
            rectTransform->sizeDelta = {static_cast<float>(image->sprite->width), static_cast<float>(image->sprite->height)};
    }
    PlayClip(fields.Appear);
}

// Both slots are updated before the slide starts, so blocks handled later in the same swipe
// already see the final layout.
void MergeBlock::MoveTo(MergeSlot& slot) {
    if (currentSlot) currentSlot->Clear();
    currentSlot = &slot;
    slot.SetBlock(this);
    if (rectTransform) GetEngine().Tweens().MoveToScreenPoint(*rectTransform, slot.ScreenPosition(), Over(SLIDE_TIME));
}

void MergeBlock::Merge(MergeSlot& targetSlot) {
    if (currentSlot) currentSlot->Clear();
    // Forgotten here so that a later call on this block cannot empty a slot that another block has
    // taken since.
    currentSlot = nullptr;
    // Stops a second merge into the same target in one swipe. With levels 1, 1, 2 in a line, the
    // two 1s make a 2, and without the lock the old 2 would join it too.
    // MergeBoard::WaitForChanges lifts the lock.
    if (MergeBlock* target = targetSlot.CurrentBlock()) target->locked = true;
    if (WorldEffect* effects = WorldEffect::Instance)
        if (const auto* slotRect = targetSlot.GetGameObject().GetComponent<RectTransform>())
            effects->Play(WorldEffectKind::Merge, effects->WorldPosOf(*slotRect));
    if (!rectTransform) return ReleaseObject();
    TweenDef def = Over(SLIDE_TIME);
    // The object goes back only when the slide ends; returned sooner, it could be taken for a new
    // block while still moving.
    def.onComplete = [this] { ReleaseObject(); };
    GetEngine().Tweens().MoveToScreenPoint(*rectTransform, targetSlot.ScreenPosition(), std::move(def));
}

void MergeBlock::CompleteMerge() {
    // Set before the delay, so CanMerge refuses the block and HoldsCompletedBlock counts it while
    // it still shows its old type.
    completed = true;
    StartRoutine(Delay(COMPLETE_DELAY));
}

Routine MergeBlock::Delay(float time) {
    co_await WaitSeconds{time};
    SetType(::MergeType::Clear);
    ShowElement();
    if (MergeBoard* board = RequireInstance(MergeBoard::Instance, "MergeBoard", "the completed block's entry"))
        board->completedBlocks.push_back(this);
    // Played after SetType, which starts the Appear clip itself.
    PlayClip(fields.Complete);
    if (WorldEffect* effects = WorldEffect::Instance; effects && rectTransform)
        effects->Play(WorldEffectKind::Completion, effects->WorldPosOf(*rectTransform));
}

// With matched repairs on, a completed block wears its element's level-1 picture in a corner.
void MergeBlock::ShowElement() {
    if (!fields.Element || !PlaySettings::Current.match || blockType == ::BlockType::None) return;
    auto* picture = fields.Element->GetComponent<Image>();
    const MergeSystem* system = MergeSystem::Instance;
    if (!picture || !system || !system->mergeTable) return;
    picture->sprite = system->mergeTable->GetSprite(FirstMergeType(blockType));
    fields.Element->SetActive(picture->sprite != nullptr);
}

// The completed block leaves the board with the sparkling whoosh of Merge_SFX; the trap it
// mends sounds its own repair when it fades.
void MergeBlock::PlayFixAnimation(Vec3i cellPos) {
    BoardSound::PlaySFX(AudioClipEnum::Merge_SFX);
    // The slot is free from the start of the flight, so a new block can stand there meanwhile; the
    // Clear at landing then finds no slot and only releases the object.
    SlotClear();
    PlayClip(fields.Fly);
    const TrapTileHub* hub = RequireInstance(TrapTileHub::Instance, "TrapTileHub", "the block's flight");
    const Camera* camera = Camera::Main(GetEngine());
    // Without a target to aim at, the block leaves at once instead of staying on screen with no
    // slot.
    if (!hub || !camera || !rectTransform) return Clear();
    const Vec3 w = hub->GetWorldPos(cellPos);
    // The aim is the cell's centre: 2 world units right of and above its origin.
    const Vec2 s = camera->WorldToScreenPoint({w.x + 2, w.y + 2, w.z}, GetEngine().GetScreen());
    TweenDef def = Over(FLY_TIME);
    const Vec3 landing{w.x + 2, w.y + 2, w.z};
    def.onComplete = [this, landing] {
        if (WorldEffect* effects = WorldEffect::Instance) effects->Play(WorldEffectKind::FlightLanding, landing);
        Clear();
    };
    GetEngine().Tweens().MoveToScreenPoint(*rectTransform, s, std::move(def));
}

void MergeBlock::SlotClear() {
    if (currentSlot) currentSlot->Clear();
    currentSlot = nullptr;
}

// Frees the slot and the object but not the board's list entries; MergeBoard::ClearBlock removes
// those first.
void MergeBlock::Clear() {
    if (currentSlot) currentSlot->Clear();
    ReleaseObject();
}

// Does not touch the slot, so callers let go of it beforehand. Without a pool the object stays
// where it is and only an error is logged.
void MergeBlock::ReleaseObject() {
    if (!pool) {
        Log::Error("block '" + GetGameObject().name + "' has no pool to return to");
        return;
    }
    pool->Return(&GetGameObject());
}

void MergeBlock::PlayClip(const std::string& name) {
    if (fields.anim && !name.empty()) fields.anim->Play(name);
}
