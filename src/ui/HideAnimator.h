// Hides a panel made of several clip players at once: each plays its hide clip, and the
// routine lasts as long as the first player's hide clip. A player whose list has no clip at
// the index is left alone; with no hide clip at all the routine lasts no time.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Component.h"

class ClipPlayer;

class HideAnimator : public Component {
public:
    explicit HideAnimator(std::vector<ClipPlayer*> anims = {}, int32_t elementIndex = 0)
        : elementIndex(elementIndex), anims(std::move(anims)) {}

    void Awake() override;
    // Plays the hide clips and waits their time (scaled game time). Start it with
    // StartRoutine, or wait Duration() inside a routine of the caller.
    Routine PlayAnim();

    float Duration() const { return duration; }
    // One name per player, in player order; empty where the player has no hide clip.
    const std::vector<std::string>& HideAnimationNames() const { return hideAnimationName; }

private:
    void GetClips();
    void PlayClips();

    int32_t elementIndex;
    std::vector<ClipPlayer*> anims;
    std::vector<std::string> hideAnimationName;
    float duration = 0;
};
