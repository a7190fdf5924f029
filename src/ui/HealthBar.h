// The player's health gauge at the top of the game screen. Every change of health redraws it;
// a loss also flashes the crying slime and an alarm marker at the end of the remaining gauge;
// a heal plays the bar's clip only. The health number stands aside wherever the alarm shows
// (or would show at the next loss), so neither ever covers the other.
#pragma once

#include <cstdint>

#include "platform/Component.h"
#include "platform/Routine.h"
#include "platform/math/Math.h"

class ClipPlayer;
class GameObject;
class Image;
class RectTransform;

class HealthBar : public Component {
public:
    static constexpr double CRY_SECONDS = 0.2;
    static constexpr double ALARM_SECONDS = 0.3;
    // The least room between the health number and the alarm, canvas units.
    static constexpr float NUMBER_GAP = 8;

    struct Fields {
        Image* fillImage = nullptr;
        GameObject* CrySlime = nullptr;
        GameObject* Alarm = nullptr;
        RectTransform* AlarmRect = nullptr;  // anchored at the gauge's horizontal centre
        RectTransform* number = nullptr;     // the health number, a sibling of the alarm's track
        ClipPlayer* anim = nullptr;  // the bar's pop: its default clip plays on every loss and gain
    };
    explicit HealthBar(Fields fields) : fields(fields) {}

    void Awake() override;
    void Start() override;

    void Init(int32_t maxHealth);
    void DecreaseHealthGauge();
    void RecoverHealthGauge();

    float HealthNormalized() const { return healthNormalized; }
    float Width() const { return width; }
    const Fields& Parts() const { return fields; }

private:
    void ComputeShare();
    void DecreaseHealthAnimation();
    void SetAlarmPosition();
    void PlaceNumber();
    void PlayClip();
    Routine CrySlimeAnimation();
    Routine AlarmAnimation();

    Fields fields;
    int32_t maxHealth = 0;
    float healthNormalized = 1;
    bool slimeAnimated = false;
    bool alarmAnimated = false;
    float width = 0;
    float numberRestX = 0;  // the number's place in the layout, where it stands unless the alarm is near
    Vec3 tempV;
};
