// The sound switches of the title screen and the stored settings behind them: what a first
// launch shows and stores, how stored values read, what a press changes, and how the shell
// keeps one live preference manager however often the title comes back.
#include "sound/PlayerPrefManager.h"

#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Preferences.h"
#include "platform/SceneManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Button.h"
#include "sound/AudioPlayer.h"
#include "sound/OutGameManager.h"
#include "sound/SoundOnOffButton.h"
#include "support/GameFixture.h"

namespace {

class PlayerPrefManagerTest : public GameFixture {
protected:
    bool Shown(const char* name) const {
        GameObject* object = engine->FindObject(name);
        return object && object->ActiveInHierarchy();
    }
    AudioPlayer& Audio() const { return *OutGameManager::Instance->AudioPlayer(); }
    const Preferences& Store() const { return engine->GetPreferences(); }
};

TEST_F(PlayerPrefManagerTest, FirstLaunchShowsBothOnAndStoresNothingUntilAPress) {
    StartScene("Title");
    ASSERT_NE(PlayerPrefManager::Instance, nullptr);
    EXPECT_EQ(PlayerPrefManager::Instance->BGSound(), 1);
    EXPECT_EQ(PlayerPrefManager::Instance->EffectSound(), 1);
    EXPECT_TRUE(Shown("MusicOnButton"));
    EXPECT_FALSE(Shown("MusicOffButton"));
    EXPECT_TRUE(Shown("SoundOnButton"));
    EXPECT_FALSE(Shown("SoundOffButton"));
    EXPECT_TRUE(Audio().BGM_Audio->IsPlaying());
    EXPECT_FALSE(Store().HasKey("BGVolume"));
    EXPECT_FALSE(Store().HasKey("EffectVolume"));
    EXPECT_FALSE(dataDir.Exists("preferences.json"));

    Press("SoundOnButton");
    EXPECT_EQ(Store().GetInt("EffectVolume", -1), 0);
    EXPECT_FALSE(Store().HasKey("BGVolume"));
    EXPECT_TRUE(dataDir.Exists("preferences.json"));  // written at once, not at quit
}

TEST_F(PlayerPrefManagerTest, StoredValuesOtherThanOneCountAsOff) {
    struct Case {
        const char* file;
        bool musicOn, effectsOn;
    };
    const Case cases[] = {
        {R"({"BGVolume":0,"EffectVolume":1})", false, true},
        {R"({"BGVolume":2,"EffectVolume":2})", false, false},
        {R"({"BGVolume":1,"EffectVolume":-1})", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        dataDir.Write("preferences.json", c.file);
        StartScene("Title");
        EXPECT_EQ(Shown("MusicOnButton"), c.musicOn);
        EXPECT_EQ(Shown("MusicOffButton"), !c.musicOn);
        EXPECT_EQ(Shown("SoundOnButton"), c.effectsOn);
        EXPECT_EQ(Shown("SoundOffButton"), !c.effectsOn);
        EXPECT_EQ(Audio().bgmOn, c.musicOn);
        EXPECT_EQ(Audio().BGM_Audio->IsPlaying(), c.musicOn);
        EXPECT_EQ(Audio().sfxOn, c.effectsOn);
        engine.reset();
    }
}

TEST_F(PlayerPrefManagerTest, PressesSwitchTheSoundStoreItAndSwapTheControls) {
    StartScene("Title");
    Press("MusicOnButton");
    EXPECT_FALSE(Audio().BGM_Audio->IsPlaying());
    EXPECT_FALSE(Audio().bgmOn);
    EXPECT_EQ(Store().GetInt("BGVolume", -1), 0);
    EXPECT_TRUE(Shown("MusicOffButton"));
    EXPECT_FALSE(Shown("MusicOnButton"));
    Press("MusicOffButton");
    EXPECT_TRUE(Audio().BGM_Audio->IsPlaying());
    EXPECT_EQ(Store().GetInt("BGVolume", -1), 1);
    EXPECT_TRUE(Shown("MusicOnButton"));

    Press("SoundOnButton");
    EXPECT_FALSE(Audio().sfxOn);
    EXPECT_EQ(PlayerPrefManager::Instance->EffectSound(), 0);
    Press("SoundOffButton");
    EXPECT_TRUE(Audio().sfxOn);
    EXPECT_EQ(Store().GetInt("EffectVolume", -1), 1);
    EXPECT_EQ(log.ErrorCount(), 0);
}

// A scene with the shell manager and its audio player but no preference manager, and a music
// switch (or one whose sound kind is neither).
class SwitchWithoutPreferencesTest : public GameFixture {
protected:
    void Start(AudioType type) {
        StartScene("Startup");  // any engine; the scene below replaces it
        engine->Scenes().Register("Bare", [this, type](Engine& e) {
            GameObject& shell = e.CreateObject("Shell");
            auto& manager = shell.AddComponent<OutGameManager>();
            audio = &shell.AddComponent<AudioPlayer>();
            GameObject& holder = e.CreateObject("Switch");
            on = &e.CreateObject("On", &holder.transform).AddComponent<Button>();
            off = &e.CreateObject("Off", &holder.transform).AddComponent<Button>();
            off->GetGameObject().SetActive(false);
            manager.SetReferences({audio, nullptr, nullptr, nullptr});
            holder.AddComponent<SoundOnOffButton>(on, off, type);
        });
        // Leave the title's shell behind: this scene's shell must be the registered one.
        for (const auto& object : engine->Objects())
            if (object->GetComponent<OutGameManager>()) engine->Destroy(*object);
        engine->StepFixed();
        ASSERT_TRUE(engine->LoadSceneNow("Bare"));
        engine->StepFixed();
        ASSERT_EQ(PlayerPrefManager::Instance, nullptr);
        ASSERT_NE(OutGameManager::Instance, nullptr);
    }
    AudioPlayer* audio = nullptr;
    Button* on = nullptr;
    Button* off = nullptr;
};

TEST_F(SwitchWithoutPreferencesTest, APressChangesTheAudioAndTheControlButStoresNothing) {
    Start(AudioType::BGM);
    EXPECT_TRUE(on->GetGameObject().ActiveSelf());  // Init found no manager: the scene's state stays
    ASSERT_TRUE(on->Press());
    EXPECT_FALSE(audio->bgmOn);
    EXPECT_FALSE(on->GetGameObject().ActiveSelf());
    EXPECT_TRUE(off->GetGameObject().ActiveSelf());
    EXPECT_TRUE(engine->GetPreferences().Values().empty());
    engine->Quit();
    EXPECT_FALSE(dataDir.Exists("preferences.json"));
}

TEST_F(SwitchWithoutPreferencesTest, ASwitchOfNeitherKindOnlySwapsItsControls) {
    Start(static_cast<AudioType>(7));
    audio->sfxOn = true;
    ASSERT_TRUE(on->Press());
    EXPECT_TRUE(audio->sfxOn);
    EXPECT_TRUE(audio->bgmOn);
    EXPECT_TRUE(off->GetGameObject().ActiveSelf());
    ASSERT_TRUE(off->Press());
    EXPECT_TRUE(on->GetGameObject().ActiveSelf());
    EXPECT_TRUE(engine->GetPreferences().Values().empty());
}

// Mend: a preference manager that a later scene brings does not take the place of the live
// one; without the guard the copy would hold 0/0 and its scene's end would leave none at all.
TEST_F(PlayerPrefManagerTest, ALaterCopyNeverReplacesTheLiveManager) {
    dataDir.Write("preferences.json", R"({"BGVolume":1,"EffectVolume":0})");
    StartScene("Title");
    PlayerPrefManager* first = PlayerPrefManager::Instance;
    ASSERT_NE(first, nullptr);
    engine->Scenes().Register("Extra", [](Engine& e) { e.CreateObject("Copy").AddComponent<PlayerPrefManager>(); });
    ASSERT_TRUE(engine->LoadSceneNow("Extra"));
    engine->StepFixed();
    EXPECT_EQ(PlayerPrefManager::Instance, first);
    ASSERT_TRUE(engine->LoadSceneNow("Title"));  // the copy goes with its scene
    engine->StepFixed();
    ASSERT_EQ(PlayerPrefManager::Instance, first);
    EXPECT_EQ(first->BGSound(), 1);
    EXPECT_EQ(first->EffectSound(), 0);
    EXPECT_TRUE(Shown("SoundOffButton"));  // the new title's switch reads the live values
}

// Mend: every registration reads as absent once its object is destroyed; a switch pressed then
// still swaps its control, stores nothing, and says once what was missing.
TEST_F(PlayerPrefManagerTest, ADestroyedShellReadsAsAbsentAndSwitchesSkipTheSound) {
    StartScene("Title");
    engine->Destroy(OutGameManager::Instance->GetGameObject());
    engine->StepFixed();
    EXPECT_EQ(OutGameManager::Instance, nullptr);
    EXPECT_EQ(PlayerPrefManager::Instance, nullptr);
    log.Clear();
    Press("MusicOnButton");
    EXPECT_TRUE(Shown("MusicOffButton"));
    EXPECT_EQ(log.Count("OutGameManager is not registered; skipped turning the music off", Log::Level::Error), 1);
    EXPECT_TRUE(engine->GetPreferences().Values().empty());
    PlayerPrefManager::SetBGSound(OnOff::OFF);  // no manager: nothing at all
    EXPECT_TRUE(engine->GetPreferences().Values().empty());
}

}  // namespace
