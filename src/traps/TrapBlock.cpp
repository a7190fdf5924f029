/*
 * Runs one pooled trap from laying to return. Init dresses and places the block; DestroySelf
 * starts a fade and a routine that waits the same time and then hands the object back through
 * ReleaseObject. Calling ReleaseObject directly skips the fade. The steps that touch the sprite
 * renderer are passed over when it is null.
 */
#include "traps/TrapBlock.h"

#include "board/MergeSystem.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/tween/TweenRunner.h"

void TrapBlock::Awake() {
    if (!fields.spriteRenderer) fields.spriteRenderer = GetGameObject().GetComponent<SpriteRenderer>();
}

// A block taken again while its last fade was still running would come back see-through but
// deadly: its colour is set back here, whatever the fade left.
void TrapBlock::Init(Vec3 position, ::BlockType type) {
    SetBlockType(type);
    if (fields.spriteRenderer) fields.spriteRenderer->color = defaultColor;
    if (fields.anim && !fields.appearAnimClip.empty()) fields.anim->Play(fields.appearAnimClip);
    GetTransform().SetPosition(position);
}

void TrapBlock::SetBlockType(::BlockType type) {
    blockType = type;
    if (!fields.spriteRenderer) return;
    const MergeSystem* system = MergeSystem::Instance;
    // Without a merge system or its table the sprite becomes null, so a reused block does not keep
    // the picture of its last element.
    fields.spriteRenderer->sprite = system && system->mergeTable ? system->mergeTable->GetTrapSprite(type) : nullptr;
}

const ::Sprite* TrapBlock::Sprite() const { return fields.spriteRenderer ? fields.spriteRenderer->sprite : nullptr; }

void TrapBlock::DestroySelf() {
    if (fields.spriteRenderer) {
        TweenDef def;
        def.duration = FADE_TIME;
        GetEngine().Tweens().FadeTo(*fields.spriteRenderer, hideColor, std::move(def));
    }
    // Started even without a renderer, so the block still goes back after the wait.
    StartRoutine(WaitDisappearAnim());
}

Routine TrapBlock::WaitDisappearAnim() {
    co_await WaitSeconds{FADE_TIME};
    if (fields.spriteRenderer) fields.spriteRenderer->color = defaultColor;
    ReleaseObject();
}

void TrapBlock::ReleaseObject() {
    if (!pool) {
        Log::Error("trap block '" + GetGameObject().name + "' has no pool to return to");
        return;
    }
    pool->Return(&GetGameObject());
}
