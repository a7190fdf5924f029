/*
 * Shows the wave banner, with its opening sound if an audio player is present. The text is set
 * before the object is activated, so the banner does not appear with an earlier wave's number.
 */
#include "ui/WaveUI.h"

#include <string>

#include "platform/GameObject.h"
#include "platform/ui/Label.h"
#include "sound/AudioPlayer.h"
#include "sound/OutGameManager.h"

void WaveUI::SetWaveText(int32_t wave) {
    if (waveText) waveText->SetText("WAVE " + std::to_string(wave));
}

void WaveUI::Show(int32_t wave) {
    if (OutGameManager::Instance && OutGameManager::Instance->AudioPlayer())
        OutGameManager::Instance->AudioPlayer()->PlaySFX(AudioClipEnum::WAVE_OPEN_SFX);
    SetWaveText(wave);
    GetGameObject().SetActive(true);
}

void WaveUI::Hide() { GetGameObject().SetActive(false); }
