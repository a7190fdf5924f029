/*
 * Maps trigger names to clips by a linear search and starts the clip on the sibling ClipPlayer,
 * remembering the matched entry by its address in `triggers`.
 */
#include "platform/anim/Animator.h"

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/anim/ClipPlayer.h"

void Animator::Awake() { player = GetComponent<ClipPlayer>(); }

bool Animator::SetTrigger(std::string_view trigger) {
    if (!player) player = GetComponent<ClipPlayer>();
    for (const AnimatorTrigger& entry : triggers) {
        if (entry.trigger != trigger) continue;
        // The player is asked too, since its clip may have changed without a trigger.
        const bool sameClip = current == &entry && player && player->CurrentClip() &&
                              player->CurrentClip()->name == entry.clip;
        current = &entry;
        if (player && (entry.restart || !sameClip)) player->Play(entry.clip);
        return true;
    }
    Log::Error("Animator on '" + GetGameObject().name + "' has no trigger '" + std::string(trigger) + "'");
    return false;
}
