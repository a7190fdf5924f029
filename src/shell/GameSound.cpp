/*
 * Passes a clip to the shell's audio player; without a shell or player, nothing plays.
 */
#include "shell/GameSound.h"

#include "shell/AudioPlayer.h"
#include "shell/OutGameManager.h"

void GameSound::Play(AudioClipEnum clip) {
    const OutGameManager* shell = OutGameManager::Instance;
    if (!shell || !shell->AudioPlayer()) return;
    shell->AudioPlayer()->PlayInGameSound(clip);
}
