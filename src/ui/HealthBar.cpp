#include "ui/HealthBar.h"

#include <cmath>

#include "core/GameManager.h"
#include "core/Player.h"
#include "platform/GameObject.h"
#include "platform/Registry.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "sound/GameSound.h"

void HealthBar::Awake() {
    if (fields.number) numberRestX = fields.number->anchoredPosition.x;
    if (!fields.fillImage) return;
    if (const auto* rect = fields.fillImage->GetGameObject().GetComponent<RectTransform>())
        width = rect->sizeDelta.x;
}

void HealthBar::Start() {
    Player* player = RequireInstance(Player::Instance, "Player", "the health bar's subscription");
    if (!player) return;
    Listen(player->OnHealthDecreased, [this] { DecreaseHealthGauge(); });
    Listen(player->OnHealthRecovered, [this] { RecoverHealthGauge(); });
}

void HealthBar::Init(int32_t value) {
    maxHealth = value;
    healthNormalized = 1;
    if (fields.fillImage) fields.fillImage->fillAmount = 1;
    PlaceNumber();
}

void HealthBar::ComputeShare() {
    if (!Player::Instance || maxHealth <= 0) return;
    // Both sides are cast first, since an integer division would give 0 for any partial health: 3
    // of 4 must give 0.75.
    healthNormalized = static_cast<float>(Player::Instance->Health()) / static_cast<float>(maxHealth);
    if (fields.fillImage) fields.fillImage->fillAmount = healthNormalized;
}

void HealthBar::DecreaseHealthGauge() {
    // The share goes first, because the alarm marker is placed from the new fill amount.
    ComputeShare();
    DecreaseHealthAnimation();
}

void HealthBar::RecoverHealthGauge() {
    ComputeShare();
    PlaceNumber();
    PlayClip();
}

void HealthBar::DecreaseHealthAnimation() {
    if (!slimeAnimated) StartRoutine(CrySlimeAnimation());
    if (!alarmAnimated) {
        SetAlarmPosition();
        StartRoutine(AlarmAnimation());
        // The alarm sounds with its marker, once per showing; the hit that ended the run is
        // heard as game over instead.
        const GameManager* manager = GameManager::Instance;
        if (!manager || manager->GameState() != GameState::End) GameSound::Play(AudioClipEnum::HIT_ALARM_SFX);
    }
    PlaceNumber();
    PlayClip();
}

void HealthBar::SetAlarmPosition() {
    if (!fields.AlarmRect || !fields.fillImage) return;
    const Vec2 p = fields.AlarmRect->anchoredPosition;
    // Starts at the left end, measured from the centre, and moves right by the filled part: width
    // 200 and fill 0.75 give -100 + 150 = 50. The height is kept.
    tempV = Vec3{-0.5f * width, p.y, 0};
    tempV.x += width * fields.fillImage->fillAmount;
    fields.AlarmRect->anchoredPosition = Vec2{tempV.x, p.y};
}

// The alarm's centre along the bar: where it shows now, or where the next loss would show it
// (the end of the remaining gauge). The number keeps its place in the layout while the alarm
// is clear of it, and otherwise stands just beside the alarm on the side with more room: to its
// left while the alarm is right of the number's place, else to its right.
void HealthBar::PlaceNumber() {
    if (!fields.number || !fields.AlarmRect) return;
    const RectTransform* track = nullptr;
    if (const Transform* parent = fields.AlarmRect->GetGameObject().transform.Parent())
        track = parent->GetGameObject().GetComponent<RectTransform>();
    const float trackX = track ? track->anchoredPosition.x : 0;
    const bool alarmShown = fields.Alarm && fields.Alarm->ActiveSelf();
    const float fillAmount = fields.fillImage ? fields.fillImage->fillAmount : healthNormalized;
    const float alarmX = trackX + (alarmShown ? fields.AlarmRect->anchoredPosition.x : width * (fillAmount - 0.5f));
    const float apart = 0.5f * fields.number->sizeDelta.x + 0.5f * fields.AlarmRect->sizeDelta.x + NUMBER_GAP;
    float x = numberRestX;
    if (std::fabs(alarmX - numberRestX) < apart) x = alarmX >= numberRestX ? alarmX - apart : alarmX + apart;
    fields.number->anchoredPosition.x = x;
}

void HealthBar::PlayClip() {
    if (fields.anim && fields.anim->DefaultClip()) fields.anim->Play(fields.anim->DefaultClip()->name);
}

Routine HealthBar::CrySlimeAnimation() {
    // Set before the wait, so that losses during the flash see it, and cleared once the slime is
    // hidden again.
    slimeAnimated = true;
    if (fields.CrySlime) fields.CrySlime->SetActive(true);
    co_await WaitSeconds{CRY_SECONDS};
    if (fields.CrySlime) fields.CrySlime->SetActive(false);
    slimeAnimated = false;
}

Routine HealthBar::AlarmAnimation() {
    alarmAnimated = true;
    if (fields.Alarm) fields.Alarm->SetActive(true);
    co_await WaitSeconds{ALARM_SECONDS};
    if (fields.Alarm) fields.Alarm->SetActive(false);
    alarmAnimated = false;
    PlaceNumber();  // now beside where the next loss shows the alarm
}
