// One elemental block on the merge board: a UI image standing on a slot, taken from the
// board's pool. It shows the sprite of its type and carries out the visible part of every
// board change: coming onto the board with a random element, sliding, sliding into an equal
// neighbour and vanishing, completing, and flying off to repair a trap. The board controller
// decides; the block changes only itself and its slot.
#pragma once

#include <string>

#include "board/BlockType.h"
#include "core/Poolable.h"
#include "platform/Component.h"
#include "platform/math/Math.h"

class ClipPlayer;
class GameObject;
class Image;
class MergeSlot;
class RectTransform;

class MergeBlock : public Component, public Poolable {
public:
    // Set by the block template.
    struct Fields {
        ClipPlayer* anim = nullptr;
        std::string Appear = "Appear";
        std::string Complete = "Complete";
        std::string Fly = "Fly";
        GameObject* Glow = nullptr;
        GameObject* Gold = nullptr;
        GameObject* Step4 = nullptr;
        // A small picture of the element on a completed block (the matched-repair setting),
        // so the player sees which trap it matches.
        GameObject* Element = nullptr;
    };

    MergeBlock() = default;
    explicit MergeBlock(Fields fields) : fields(std::move(fields)) {}

    // The slide to a slot, the slide into a neighbour, the completion delay, the flight.
    static constexpr float SLIDE_TIME = 0.05f;
    static constexpr float COMPLETE_DELAY = 0.1f;
    static constexpr float FLY_TIME = 0.5f;

    bool locked = false;

    ::MergeType MergeType() const { return mergeType; }
    ::BlockType BlockType() const { return blockType; }
    bool Completed() const { return completed; }
    MergeSlot* CurrentSlot() const { return currentSlot; }

    void Awake() override;

    void Init(MergeSlot& slot);
    // As Init, with the element drawn beforehand (the next block's preview).
    void InitWith(MergeSlot& slot, ::BlockType element);
    // As Init, with a chosen type instead of a random element (laying a board for tests and
    // QA scripts). A Clear block is completed at once.
    void InitAs(MergeSlot& slot, ::MergeType type);
    void SetType(::MergeType type);
    void MoveTo(MergeSlot& slot);
    void Merge(MergeSlot& targetSlot);
    void CompleteMerge();
    void PlayFixAnimation(Vec3i cellPos);
    void Clear();

    ObjectPool<GameObject>* Pool() const override { return pool; }
    void SetPool(ObjectPool<GameObject>* value) override { pool = value; }
    void ReleaseObject() override;

private:
    void SetRandomType();
    void Place(MergeSlot& slot);
    void ShowElement();
    void SlotClear();
    void PlayClip(const std::string& name);
    Routine Delay(float time);

    Fields fields;
    ObjectPool<GameObject>* pool = nullptr;
    ::MergeType mergeType = ::MergeType::Clear;
    ::BlockType blockType = ::BlockType::None;
    bool completed = false;
    MergeSlot* currentSlot = nullptr;
    Image* image = nullptr;
    RectTransform* rectTransform = nullptr;
};
