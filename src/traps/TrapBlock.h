// The visible trap on the lane: a pooled object showing the trap's element, carrying the
// contact area tagged "Trap" that kills slimes, and, once repaired, fading out and going back
// to its pool.
#pragma once

#include <string>

#include "board/BlockType.h"
#include "core/Poolable.h"
#include "platform/Component.h"
#include "platform/math/Math.h"

class ClipPlayer;
class SpriteRenderer;
struct Sprite;

class TrapBlock : public Component, public Poolable {
public:
    struct Fields {
        SpriteRenderer* spriteRenderer = nullptr;
        ClipPlayer* anim = nullptr;
        std::string appearAnimClip = "Appear";
    };

    TrapBlock() = default;
    explicit TrapBlock(Fields fields) : fields(std::move(fields)) {}

    // The fade of a repaired trap, and the wait before it is back in the pool.
    static constexpr float FADE_TIME = 0.2f;

    Rgba defaultColor{1, 1, 1, 1};
    Rgba hideColor{1, 1, 1, 0};

    ::BlockType BlockType() const { return blockType; }
    // The trap's picture (the repair effect shows it breaking up).
    const ::Sprite* Sprite() const;

    void Awake() override;

    void Init(Vec3 position, ::BlockType type);
    void DestroySelf();

    ObjectPool<GameObject>* Pool() const override { return pool; }
    void SetPool(ObjectPool<GameObject>* value) override { pool = value; }
    void ReleaseObject() override;

private:
    void SetBlockType(::BlockType type);
    Routine WaitDisappearAnim();

    Fields fields;
    ObjectPool<GameObject>* pool = nullptr;
    ::BlockType blockType = ::BlockType::None;
};
