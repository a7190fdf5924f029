// The audio player's switches and sound table: what each play call makes the device play,
// and how starting with the stored settings leaves the music.
#include "sound/AudioPlayer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/JsonAsset.h"
#include "platform/Preferences.h"
#include "platform/SceneManager.h"
#include "platform/audio/AudioLibrary.h"
#include "platform/audio/AudioSource.h"
#include "sound/DoubleCoinSound.h"
#include "sound/PlayerPrefManager.h"
#include "sound/PopUpSound.h"
#include "support/TempDir.h"

namespace {

// Builds a small sound scene in an engine of its own and reads the silent device's records to
// learn what was played. The player, manager and sources belong to the engine, so the pointers
// held here are good only until it is reset or replaced.
class AudioPlayerTest : public ::testing::Test {
protected:
    // A player on a shell-like object with its three sources; `prefs` adds a preference
    // manager loaded from `stored` ("BGVolume", "EffectVolume"; absent keys: not stored).
    void Start(bool prefs = false, std::vector<std::pair<const char*, int>> stored = {}, bool musicOnAwake = false) {
        engine = std::make_unique<Engine>(EngineDef{0, dir.Path(), {}, 1.0 / 60, false});
        for (const char* name : {"button_click", "merge", "slime_die", "game_over", "music_loop"})
            engine->Sounds().Add(AudioClip{name, {}, 0.5, 0});
        // Stored before the scene is loaded, so the preference manager finds the values as a
        // previous run would have left them.
        for (const auto& [key, value] : stored) engine->GetPreferences().SetInt(key, value);
        // Runs inside LoadSceneNow and fills in `player` and `manager`. The flags are captured by
        // value; `manager` is left untouched when no preference manager is wanted.
        engine->Scenes().Register("Sound", [this, prefs, musicOnAwake](Engine& e) {
            GameObject& shell = e.CreateObject("Shell");
            if (prefs) manager = &shell.AddComponent<PlayerPrefManager>();
            player = &shell.AddComponent<AudioPlayer>();
            // BUTTON_CLICK_SFX has two rows with different clips, so a test can tell which one is
            // used, and GAMEOVER has none, for the call that finds no sound.
            const JsonAsset rows = JsonAsset::Parse(
                R"({"Table":[{"audioClipEnum":"BUTTON_CLICK_SFX","audioClip":"button_click"},
                             {"audioClipEnum":"Merge_SFX","audioClip":"merge"},
                             {"audioClipEnum":"BUTTON_CLICK_SFX","audioClip":"game_over"},
                             {"audioClipEnum":"SLIME_DIE_SFX","audioClip":"slime_die"}]})",
                "SFXTable.json");
            player->table = SFXTable::FromJson(rows).Bind(e.Sounds());
            // Each source gets a child object of its own, whose name is what the device's records
            // show as the source.
            const auto source = [&](const char* name) { return &e.CreateObject(name, &shell.transform).AddComponent<AudioSource>(); };
            player->BGM_Audio = source("BGM_Audio");
            player->BGM_Audio->clip = e.Sounds().Find("music_loop");
            player->BGM_Audio->loop = true;
            // Set while the scene is being built, before the first step, so the source can act on
            // it when it wakes.
            player->BGM_Audio->playOnAwake = musicOnAwake;
            player->UIAudio = source("UIAudio");
            player->InGameAudio = source("InGameAudio");
        });
        ASSERT_TRUE(engine->LoadSceneNow("Sound"));
        engine->StepFixed();
        // Comes after the step, so the manager has been through its first frame. Initialize is
        // left to the tests, which want to see the state before and after it.
        if (manager) manager->SetInitVolume();
    }
    void TearDown() override { engine.reset(); }

    // "Play source clip" / "Stop source clip" since the last call.
    std::vector<std::string> Heard() {
        std::vector<std::string> heard;
        for (const AudioRecord& r : engine->NullAudio().Records())
            heard.push_back(std::string(r.kind == AudioRecord::Kind::Play ? "Play " : "Stop ") + r.source + " " + r.clip);
        engine->NullAudio().ClearRecords();
        return heard;
    }

    // Declared before the engine and so destroyed after it: the folder outlives the engine that
    // keeps its data there.
    TempDir dir;
    std::unique_ptr<Engine> engine;
    AudioPlayer* player = nullptr;
    PlayerPrefManager* manager = nullptr;
};

using Strings = std::vector<std::string>;

TEST_F(AudioPlayerTest, EachCallFollowsItsSwitch) {
    struct Case {
        const char* name;
        bool sfxOn, bgmOn;
        // A plain function pointer is enough, as the lambdas below capture nothing.
        void (*call)(AudioPlayer&);
        Strings heard;
        // Compared with bgmOn after the call; sfxOn has no such field because no call may change
        // it.
        bool bfxAfter;
    };
    // The music source is already playing when each call is made. That is why starting the music
    // is heard as a stop followed by a play, and why silence from "music off: stopping does
    // nothing" means that the switch, not an idle source, held the call back.
    const Case cases[] = {
        {"effects on: interface sound", true, true, [](AudioPlayer& p) { p.PlaySFX(AudioClipEnum::Merge_SFX); },
         {"Play UIAudio merge"}, true},
        {"effects on: in-game sound", true, true,
         [](AudioPlayer& p) { p.PlayInGameSound(AudioClipEnum::SLIME_DIE_SFX); }, {"Play InGameAudio slime_die"}, true},
        {"effects off: interface sound is silent", false, true,
         [](AudioPlayer& p) { p.PlaySFX(AudioClipEnum::Merge_SFX); }, {}, true},
        {"effects off: in-game sound is silent", false, true,
         [](AudioPlayer& p) { p.PlayInGameSound(AudioClipEnum::SLIME_DIE_SFX); }, {}, true},
        {"effects off: a sound over the music still plays", false, true,
         [](AudioPlayer& p) { p.PlaySUB_BGMSound(AudioClipEnum::Merge_SFX); }, {"Play BGM_Audio merge"}, true},
        {"music off: a sound over the music is silent", true, false,
         [](AudioPlayer& p) { p.PlaySUB_BGMSound(AudioClipEnum::Merge_SFX); }, {}, false},
        {"music off: stopping does nothing", true, false, [](AudioPlayer& p) { p.StopBGMSound(); }, {}, false},
        {"music on: stopping stops", true, true, [](AudioPlayer& p) { p.StopBGMSound(); },
         {"Stop BGM_Audio music_loop"}, false},
        {"starting the music always starts it", true, false, [](AudioPlayer& p) { p.PlayBGMSound(); },
         {"Stop BGM_Audio music_loop", "Play BGM_Audio music_loop"}, true},
        {"a key with two rows plays the first", true, true,
         [](AudioPlayer& p) { p.PlaySFX(AudioClipEnum::BUTTON_CLICK_SFX); }, {"Play UIAudio button_click"}, true},
        {"a key with no row plays nothing", true, true, [](AudioPlayer& p) { p.PlaySFX(AudioClipEnum::GAMEOVER); }, {},
         true},
    };
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One player serves all the cases, and this brings it back to playing after a case that
        // stopped it. It must come before the switches are set, because it turns bgmOn on itself
        // and would undo a false.
        player->PlayBGMSound();  // the music source plays, as after a start with music on
        player->sfxOn = c.sfxOn;
        player->bgmOn = c.bgmOn;
        // Discards the start just made, so the comparison sees the tested call alone.
        Heard();
        c.call(*player);
        EXPECT_EQ(Heard(), c.heard);
        EXPECT_EQ(player->bgmOn, c.bfxAfter);
        EXPECT_EQ(player->sfxOn, c.sfxOn);
    }
}

TEST_F(AudioPlayerTest, OneShotsOverlapAndNeverCutTheMusic) {
    Start();
    player->PlayBGMSound();
    player->PlaySFX(AudioClipEnum::Merge_SFX);
    player->PlaySFX(AudioClipEnum::Merge_SFX);
    player->PlaySUB_BGMSound(AudioClipEnum::Merge_SFX);
    // The music source was idle, so its start is a single play here. No stop appears between the
    // two merges or before the sound laid over the music: a sound that replaced another would have
    // left one.
    EXPECT_EQ(Heard(), (Strings{"Play BGM_Audio music_loop", "Play UIAudio merge", "Play UIAudio merge",
                                "Play BGM_Audio merge"}));
    EXPECT_TRUE(player->BGM_Audio->IsPlaying());
}

TEST_F(AudioPlayerTest, InitializeTakesTheStoredSwitches) {
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, int>> stored;
        bool sfxOn, bgmOn, playing;
    };
    // A key that was never stored means on. The stored 2 switches off just as 0 does, so a test
    // for "not zero" would be wrong. The third case expects the music on although the second
    // stored it as off: nothing may pass from one engine to the next.
    const Case cases[] = {
        {"first launch: both on", {}, true, true, true},
        {"music off", {{"BGVolume", 0}}, true, false, false},
        {"effects off", {{"EffectVolume", 0}}, false, true, true},
        {"a stored 2 counts as off", {{"BGVolume", 2}, {"EffectVolume", 2}}, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The old pointer belongs to the engine of the case before, which is gone.
        manager = nullptr;
        Start(true, c.stored);
        player->Initialize();
        EXPECT_EQ(player->sfxOn, c.sfxOn);
        EXPECT_EQ(player->bgmOn, c.bgmOn);
        EXPECT_EQ(player->BGM_Audio->IsPlaying(), c.playing);
        // Start creates its new engine before it lets go of the one it replaces; resetting here
        // keeps two from being alive together.
        engine.reset();
    }
}

TEST_F(AudioPlayerTest, StartingWithTheMusicOffStopsAMusicSourceThatStartedByItself) {
    // The stored setting says off, yet the source starts by itself on waking, so the two disagree
    // until Initialize runs.
    Start(true, {{"BGVolume", 0}}, true);
    ASSERT_TRUE(player->BGM_Audio->IsPlaying());
    player->Initialize();
    // Not starting the music is not enough here; Initialize has to stop it. StopBGMSound does
    // nothing once bgmOn is false, so clearing the switch first and then calling it would leave
    // the loop sounding.
    EXPECT_FALSE(player->BGM_Audio->IsPlaying());
    EXPECT_FALSE(player->bgmOn);
}

TEST_F(AudioPlayerTest, WithoutAPreferenceManagerInitializeChangesNothing) {
    Start(false);
    // Moved away from its starting value, so an Initialize that fell back to "both on" would be
    // caught. bgmOn is left as it was and must stay on.
    player->sfxOn = false;
    player->Initialize();
    EXPECT_FALSE(player->sfxOn);
    EXPECT_TRUE(player->bgmOn);
    // Nothing has been cleared since Start, so this covers the building of the scene as well as
    // the call.
    EXPECT_TRUE(Heard().empty());
}

// The two sound marks a layout may put on its objects: shown, hidden and shown again, with
// the effects on, neither plays anything or touches a switch.
TEST_F(AudioPlayerTest, ObjectsCarryingTheSoundMarksStaySilent) {
    Start(false);
    Heard();
    GameObject& popup = engine->CreateObject("Popup");
    const PopUpSound& mark = popup.AddComponent<PopUpSound>(AudioClipEnum::WAVE_OPEN_SFX);
    popup.AddComponent<DoubleCoinSound>();
    engine->StepFixed();
    // Hides and shows the popup twice, since a sound tied to being shown might come only on a
    // repeat. The step after each change gives the components a frame in which to react.
    for (const bool shown : {false, true, false, true}) {
        popup.SetActive(shown);
        engine->StepFixed();
    }
    // The mark keeps the sound it was given, although nothing plays it.
    EXPECT_EQ(mark.AudioClip(), AudioClipEnum::WAVE_OPEN_SFX);
    EXPECT_TRUE(Heard().empty());
    // With both switches still on, the silence comes from the marks themselves and not from a
    // muted player.
    EXPECT_TRUE(player->sfxOn);
    EXPECT_TRUE(player->bgmOn);
}

}  // namespace

// A run re-simulated on the silent device and handed to a real one keeps its music: the loop
// goes on on the new device, and a one-shot that was sounding is let go.
TEST_F(AudioPlayerTest, TheMusicMovesToANewSoundDeviceAndOneShotsStayBehind) {
    Start();
    player->PlayBGMSound();
    player->PlaySFX(AudioClipEnum::Merge_SFX);
    Heard();
    // A second silent device stands in for the real one, because its records show what it was
    // handed.
    NullAudioDevice speakers;
    engine->SetAudioDevice(&speakers);
    // Heard reads the engine's own device, the one being left. Only the loop is stopped there; the
    // merge sound gets no stop of its own.
    EXPECT_EQ(Heard(), (Strings{"Stop BGM_Audio music_loop"}));
    // Exactly one record: the music starts on the new device, and the merge sound is not played a
    // second time.
    ASSERT_EQ(speakers.Records().size(), 1u);
    EXPECT_EQ(speakers.Records()[0].clip, "music_loop");
    EXPECT_TRUE(speakers.Records()[0].loop);
    EXPECT_TRUE(player->BGM_Audio->IsPlaying());
    engine->SetAudioDevice(nullptr);  // back to the engine's own before `speakers` goes
}
