// One pooled effect object: placed at a world position, it shows its clip (its clip player
// plays it when the object becomes active) and goes back to its pool by itself after the
// clip's length times the caller's factor. A template on a canvas (with a RectTransform) is
// placed over the world point's place on the screen, so board effects draw over the board.
#pragma once

#include <cstdint>

#include "core/Poolable.h"
#include "platform/Component.h"
#include "platform/math/Math.h"

class ClipPlayer;
class Image;
class SpriteRenderer;
struct Clip;
struct Sprite;

class WorldEffectAnimation : public Component, public Poolable {
public:
    // `spriteRenderer` (world templates) or `picture` (canvas templates): the picture a caller
    // may replace; either may be empty.
    explicit WorldEffectAnimation(SpriteRenderer* spriteRenderer = nullptr, Image* picture = nullptr)
        : spriteRenderer(spriteRenderer), picture(picture) {}

    float duration = 0;                 // the clip's length, taken at wake-up
    ClipPlayer* anim = nullptr;         // on the object itself, found at wake-up
    const Clip* animClip = nullptr;     // the player's first clip
    SpriteRenderer* spriteRenderer = nullptr;
    Image* picture = nullptr;

    float animDuration() const { return duration; }

    void Awake() override;
    void Update() override;

    void Initialize(Vec3 position, float multiple, const Sprite* sprite);
    void Initialize(Vec3 position, float multiple);

    ObjectPool<GameObject>* Pool() const override { return pool; }
    void SetPool(ObjectPool<GameObject>* value) override { pool = value; }
    void ReleaseObject() override;

    // Still out of its pool, waiting to go back.
    bool Showing() const { return showing; }

private:
    float GetDuration();
    const Clip* GetClip() const;
    void Place(Vec3 position);
    void HideSelf(float multiple);

    ObjectPool<GameObject>* pool = nullptr;
    double hideAt = 0;         // scaled game time at which it goes back
    uint64_t shownFrame = 0;   // it stays at least until the frame after it was shown
    bool showing = false;
};
