/*
 * Links a pair of buttons to a stored sound setting and to the audio player. A press stores the
 * new value first, then tells the player through the shell, then swaps the buttons; the swap
 * happens even when no shell or player is found. Init only reads the value in memory and changes
 * no sound.
 */
#include "sound/SoundOnOffButton.h"

#include "platform/GameObject.h"
#include "platform/Registry.h"
#include "platform/ui/Button.h"
#include "sound/AudioPlayer.h"
#include "sound/OutGameManager.h"
#include "sound/PlayerPrefManager.h"

namespace {

// The audio player through the shell manager; a switch without one is a set-up fault.
AudioPlayer* ShellAudio(const char* action) {
    OutGameManager* shell = RequireInstance(OutGameManager::Instance, "OutGameManager", action);
    return shell ? shell->AudioPlayer() : nullptr;
}

}  // namespace

void SoundOnOffButton::Awake() {
    if (OnButton) Listen(OnButton->onClick, [this] { OffSound(); });
    if (OffButton) Listen(OffButton->onClick, [this] { OnSound(); });
}

void SoundOnOffButton::Start() { Init(); }

// Runs from Start and again from the shell manager's Start once the values are loaded; before that
// load both read 0 and the switch shows off.
void SoundOnOffButton::Init() {
    const PlayerPrefManager* prefs = PlayerPrefManager::Instance;
    if (!prefs) return;
    int32_t value = 0;
    if (audioType == AudioType::SFX)
        value = prefs->EffectSound();
    else if (audioType == AudioType::BGM)
        value = prefs->BGSound();
    else
        return;
    // A stored 1 shows OnButton; 0 or 7 shows OffButton.
    Show(value == static_cast<int32_t>(OnOff::ON));
}

void SoundOnOffButton::OnSound() {
    if (audioType == AudioType::SFX) {
        PlayerPrefManager::SetEffectSound(OnOff::ON);
        // Effects need only the flag, whereas music has to be started, so it goes through
        // PlayBGMSound.
        if (AudioPlayer* audio = ShellAudio("turning the sound effects on")) audio->sfxOn = true;
    } else if (audioType == AudioType::BGM) {
        PlayerPrefManager::SetBGSound(OnOff::ON);
        if (AudioPlayer* audio = ShellAudio("turning the music on")) audio->PlayBGMSound();
    }
    Show(true);
}

void SoundOnOffButton::OffSound() {
    if (audioType == AudioType::SFX) {
        PlayerPrefManager::SetEffectSound(OnOff::OFF);
        if (AudioPlayer* audio = ShellAudio("turning the sound effects off")) audio->sfxOn = false;
    } else if (audioType == AudioType::BGM) {
        PlayerPrefManager::SetBGSound(OnOff::OFF);
        if (AudioPlayer* audio = ShellAudio("turning the music off")) audio->StopBGMSound();
    }
    Show(false);
}

void SoundOnOffButton::Show(bool on) {
    if (OnButton) OnButton->GetGameObject().SetActive(on);
    if (OffButton) OffButton->GetGameObject().SetActive(!on);
}
