#include "board/BoardSound.h"

#include "shell/AudioPlayer.h"
#include "shell/OutGameManager.h"

void BoardSound::PlaySFX(AudioClipEnum clip) {
    const OutGameManager* shell = OutGameManager::Instance;
    if (!shell || !shell->AudioPlayer()) return;
    shell->AudioPlayer()->PlaySFX(clip);
}
