/*
 * Awake looks up each player's hide clip once and keeps the names and one common duration.
 * PlayAnim then starts the clips together by name and waits that duration, so Awake must have run
 * first.
 */
#include "ui/HideAnimator.h"

#include "platform/anim/ClipPlayer.h"
#include "ui/ClipPick.h"

void HideAnimator::Awake() {
    hideAnimationName.clear();
    hideAnimationName.reserve(anims.size());
    GetClips();
    // The first player's hide clip times the hide; if it has none, the first that has one.
    duration = 0;
    for (std::size_t i = 0; i < anims.size(); ++i)
        if (const Clip* clip = ClipPick::ByIndex(anims[i], elementIndex)) {
            duration = clip->length;
            break;
        }
}

void HideAnimator::GetClips() {
    for (ClipPlayer* player : anims) {
        const Clip* clip = ClipPick::ByIndex(player, elementIndex);
        // A missing clip still adds an empty name, which keeps the names at the same indexes as
        // their players.
        hideAnimationName.push_back(clip ? clip->name : std::string());
    }
}

void HideAnimator::PlayClips() {
    for (std::size_t i = 0; i < anims.size() && i < hideAnimationName.size(); ++i)
        if (anims[i] && !hideAnimationName[i].empty()) anims[i]->Play(hideAnimationName[i]);
}

Routine HideAnimator::PlayAnim() {
    PlayClips();
    co_await WaitSeconds{duration};
}
