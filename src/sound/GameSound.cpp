/*
 * Each call looks the shell up afresh, so a missing shell or player means silence.
 */
#include "sound/GameSound.h"

#include "sound/AudioPlayer.h"
#include "sound/OutGameManager.h"

void GameSound::Play(AudioClipEnum clip) {
    const OutGameManager* shell = OutGameManager::Instance;
    if (!shell || !shell->AudioPlayer()) return;
    shell->AudioPlayer()->PlayInGameSound(clip);
}
