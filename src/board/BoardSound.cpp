/*
 * Routes board sounds to the shell's player and picks a merge's clip from its type code.
 */
#include "board/BoardSound.h"

#include "sound/AudioPlayer.h"
#include "sound/OutGameManager.h"

void BoardSound::PlaySFX(AudioClipEnum clip) {
    const OutGameManager* shell = OutGameManager::Instance;
    if (!shell || !shell->AudioPlayer()) return;
    shell->AudioPlayer()->PlaySFX(clip);
}

AudioClipEnum BoardSound::MergeSound(MergeType made, bool completes) {
    if (completes) return AudioClipEnum::MERGE_COMPLETE_SFX;
    // The tens digit is the level: code 23 gives 2, code 31 gives 3. Level 1 would sound as level
    // 2.
    const int32_t level = static_cast<int32_t>(made) / 10;
    return level <= 2 ? AudioClipEnum::MERGE_LEVEL2_SFX : AudioClipEnum::MERGE_LEVEL3_SFX;
}

void BoardSound::PlayMerge(MergeType made, bool completes) { PlaySFX(MergeSound(made, completes)); }
