#include "sound/OutGameManager.h"

#include "platform/GameObject.h"
#include "sound/AudioPlayer.h"
#include "sound/PlayerPrefManager.h"
#include "sound/SoundOnOffButton.h"

void OutGameManager::SetReferences(Fields fields) {
    audioPlayer = fields.audioPlayer;
    playerPrefManager = fields.playerPrefManager;
    SFX = ObjectRef<SoundOnOffButton>(fields.SFX);
    BGM = ObjectRef<SoundOnOffButton>(fields.BGM);
}

void OutGameManager::Awake() {
    awakeFrame = GetEngine().GetTime().frameCount;
    GetEngine().SetTargetFrameRate(TARGET_FRAME_RATE);
    const OutGameManager* registered = Instance;
    const bool duplicate = registered && registered != this && !registered->GetGameObject().IsDestroyPending();
    if (!duplicate) RegisterInstance(Instance);
    else GetEngine().Destroy(GetGameObject());
    GetEngine().DontDestroyOnLoad(GetGameObject());
    // A copy goes at the end of the frame; until then it is switched off, so nothing on its
    // object wakes or starts: no second music, no second set-up, no second manager.
    if (duplicate) GetGameObject().SetActive(false);
}

void OutGameManager::Start() {
    if (!playerPrefManager) return;
    playerPrefManager->SetInitVolume();
    if (!audioPlayer) return;
    audioPlayer->Initialize();
    SoundOnOffButton* sfx = SFX.Get();
    if (!sfx) return;
    sfx->Init();
    SoundOnOffButton* bgm = BGM.Get();
    if (!bgm) return;
    bgm->Init();
}
