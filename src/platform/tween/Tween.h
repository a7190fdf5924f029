// One running tween: a value of a scene object (a world position, a UI rectangle's position,
// a sprite's or UI graphic's colour) moving from where it was to a target over a duration of
// scaled time. Tweens are made from a TweenDef by the engine's TweenRunner.
#pragma once

#include <cstdint>

#include "platform/GameObject.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenCallback.h"

struct TweenDef {
    float duration = 0.25f;    // seconds of scaled time; 0 or less ends in the next frame
    Ease ease = Ease::Linear;
    TweenCallback onComplete;  // runs once, in the frame the target is reached, after the value is set
};

// Names one started tween; reads as not running once it ends or is dropped.
struct TweenId {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0 never names a tween
    bool operator==(const TweenId&) const = default;
};

enum class TweenKind : uint8_t {
    Position,          // Transform, world position
    AnchoredPosition,  // RectTransform::anchoredPosition (also the screen-point move)
    SpriteColor,       // SpriteRenderer::color
    GraphicColor,      // Graphic::color (images, labels)
};

struct Tween {
    TweenKind kind = TweenKind::Position;
    Ease ease = Ease::Linear;
    bool alive = false;
    uint32_t generation = 1;
    void* target = nullptr;  // the Transform or component; read only while `object` resolves
    ObjectHandle object;     // the target's scene object: the tween lives as long as this life of it
    float from[4] = {};
    float to[4] = {};
    double startTime = 0;    // scaled time when it was made
    uint64_t sinceFrame = 0; // the frame it was made in: it first moves in the next one
    float duration = 0;
    TweenCallback onComplete;
};
