// The scene flow start-up → title → game → "Title": the shell object survives every load,
// one shell manager and one preference manager stay registered, the music is never
// restarted, and a copy brought by a later title switches itself off and goes.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/JsonAsset.h"
#include "platform/Scene.h"
#include "platform/anim/Clip.h"
#include "platform/anim/ClipLibrary.h"
#include "platform/audio/AudioLibrary.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Button.h"
#include "scenes/GameAssets.h"
#include "scenes/Scenes.h"
#include "sound/AudioPlayer.h"
#include "sound/OutGameManager.h"
#include "sound/PlayerPrefManager.h"
#include "sound/SFXTable.h"
#include "support/GameFixture.h"

namespace {

// The helpers read the current engine, so a test must first make one, through StartScene or by
// hand.
class SceneFlowTest : public GameFixture {
protected:
    // Unlike the fixture's Press, this also steps the engine, so a scene change the button asks
    // for is complete on return. A failed ASSERT leaves only this helper; the calling test goes
    // on.
    void Click(const char* name) {
        GameObject* object = engine->FindObject(name);
        ASSERT_NE(object, nullptr) << name;
        ASSERT_TRUE(object->GetComponent<Button>()->Press()) << name;
        Frames(2);  // loaded at the end of the first frame, started in the second
    }
    std::string Scene() const { return engine->ActiveScene()->Name(); }
    // An object marked for destruction stays in the engine's list until it goes, so it is left
    // out: a shell and its outgoing copy count as 1.
    int Count(const char* objectName) const {
        int count = 0;
        for (const auto& object : engine->Objects())
            if (object->name == objectName && !object->IsDestroyPending()) ++count;
        return count;
    }
    // Counts from the last ClearRecords, or from the making of the engine when a test never
    // clears.
    int MusicRecords(AudioRecord::Kind kind) const {
        int count = 0;
        for (const AudioRecord& r : engine->NullAudio().Records())
            if (r.kind == kind && r.clip == "music_loop") ++count;
        return count;
    }
};

TEST_F(SceneFlowTest, TheShellSurvivesStartupTitleGameAndHome) {
    StartScene("Startup");
    // StartScene has already run one frame; this second one completes the change from the start-up
    // scene to the title.
    Frames(1);
    ASSERT_EQ(Scene(), "Title");
    // Kept for comparison by address: a replacement would be non-null too, so only the same
    // pointer shows that the first object survived.
    OutGameManager* shell = OutGameManager::Instance;
    PlayerPrefManager* prefs = PlayerPrefManager::Instance;
    ASSERT_NE(shell, nullptr);
    ASSERT_NE(prefs, nullptr);
    EXPECT_TRUE(shell->GetGameObject().GetScene()->IsPersistent());
    EXPECT_EQ(engine->TargetFrameRate(), 60);
    EXPECT_TRUE(shell->AudioPlayer()->BGM_Audio->IsPlaying());

    // Two rounds, so the title comes back twice while the shell lives, and each return brings a
    // copy that has to give way.
    for (const char* button : {"StartButton", "HomeButton", "StartButton", "HomeButton"}) {
        SCOPED_TRACE(button);
        Click(button);
        // The std::string makes this a comparison of text; two const char pointers would compare
        // addresses.
        EXPECT_EQ(Scene(), std::string(button) == "StartButton" ? "Game" : "Title");
        EXPECT_EQ(OutGameManager::Instance, shell);
        EXPECT_EQ(PlayerPrefManager::Instance, prefs);
        EXPECT_EQ(Count("OutGameManager"), 1);
        EXPECT_TRUE(shell->AudioPlayer()->BGM_Audio->IsPlaying());
    }
    // Nothing clears the records in this test, so the counts span the first title and the four
    // loads after it.
    EXPECT_EQ(MusicRecords(AudioRecord::Kind::Play), 1);
    EXPECT_EQ(MusicRecords(AudioRecord::Kind::Stop), 0);
    EXPECT_EQ(log.ErrorCount(), 0);
}

// Mend: the copy goes at the end of the frame, and until then it does nothing: it is switched
// off at once, so nothing on it wakes or starts (no second music, no second set-up).
TEST_F(SceneFlowTest, ASecondShellSwitchesItselfOffAndGoes) {
    StartScene("Title");
    OutGameManager* shell = OutGameManager::Instance;
    // Drops the first title's own music start, so whatever is recorded from here on comes from the
    // second load.
    engine->NullAudio().ClearRecords();
    // Loads without stepping a frame, which leaves the copy still there to be looked at, already
    // switched off but not yet gone.
    ASSERT_TRUE(engine->LoadSceneNow("Title"));
    GameObject* copy = nullptr;
    // Both shells carry the same name, so the copy is told apart by its address.
    for (const auto& object : engine->Objects())
        if (object->name == "OutGameManager" && object.get() != &shell->GetGameObject()) copy = object.get();
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->ActiveSelf());
    EXPECT_TRUE(copy->IsDestroyPending());
    EXPECT_EQ(copy->GetComponent<AudioPlayer>()->IsActiveAndEnabled(), false);
    EXPECT_EQ(OutGameManager::Instance, shell);
    // The copy goes in this step, so its pointer must not be used below.
    engine->StepFixed();
    EXPECT_EQ(Count("OutGameManager"), 1);
    EXPECT_EQ(OutGameManager::Instance, shell);
    EXPECT_TRUE(engine->NullAudio().Records().empty());
    EXPECT_TRUE(shell->AudioPlayer()->BGM_Audio->IsPlaying());
}

TEST_F(SceneFlowTest, TheGameSceneOnItsOwnBringsAShellWithoutSwitches) {
    StartScene("Game");
    ASSERT_NE(OutGameManager::Instance, nullptr);
    EXPECT_TRUE(OutGameManager::Instance->AudioPlayer()->BGM_Audio->IsPlaying());
    EXPECT_NE(engine->FindObject("HomeButton"), nullptr);
    // The title loaded here brings its own shell, so the counts below also show that a shell first
    // made by the game scene is the one that stays.
    Click("HomeButton");
    EXPECT_EQ(Scene(), "Title");
    EXPECT_EQ(Count("OutGameManager"), 1);
    EXPECT_EQ(MusicRecords(AudioRecord::Kind::Play), 1);
}

TEST_F(SceneFlowTest, AMissingSpriteWarnsOnceAndTheSceneStillBuilds) {
    // Made by hand because StartScene would call LoadMedia. The sounds and clips are added one by
    // one below, before the scene is built.
    engine = std::make_unique<Engine>(EngineDef{0, dataDir.Path(), {}, 1.0 / 60, false});
    // Every clip the sound table names, and the music; no sprites at all.
    for (const std::string& name : assets.sfxTable.ClipNames()) engine->Sounds().Add(AudioClip{name, {}, 0.5, 0});
    engine->Sounds().Add(AudioClip{assets.shell.music, {}, 0.5, 0});
    // The title's drifting decorations need their clips; they hold no sprite.
    for (const std::string& key : {assets.effects.birds.clip, assets.effects.clouds.clip}) {
        Clip clip;
        clip.key = key;
        // The name is what follows the first slash, so "a/b" gives "b". A key without a slash
        // gives npos + 1, which wraps to 0, and the whole key is the name.
        clip.name = key.substr(key.find('/') + 1);
        clip.length = 1;
        engine->Animations().Add(std::move(clip));
    }
    Scenes::RegisterAll(*engine, assets);
    ASSERT_TRUE(engine->LoadSceneNow("Title"));
    engine->StepFixed();
    EXPECT_EQ(log.Count("no sprite named 'ui/Logo'", Log::Level::Warning), 1);
    EXPECT_EQ(log.Count("no sprite named 'ui/SwitchOn'", Log::Level::Warning), 2);  // the two switches
    ASSERT_NE(engine->FindObject("StartButton"), nullptr);
    EXPECT_TRUE(engine->FindObject("StartButton")->GetComponent<Button>()->Press());
}

TEST(SFXTableTest, BrokenRowsAndMissingClipsNameTheFileAndTheField) {
    struct Case {
        const char* text;
        const char* error;
    };
    // Each text breaks one thing. The first names an absent clip too, yet the unknown sound is
    // what gets reported; the third has a good row 0, so its error must point to row 1.
    const Case cases[] = {
        {R"({"Table":[{"audioClipEnum":"BUTTON_CLICK","audioClip":"button_click"}]})",
         "SFXTable.json: /Table/0/audioClipEnum: unknown sound 'BUTTON_CLICK'"},
        {R"({"Table":[{"audioClipEnum":"GAEMOVER"}]})", "SFXTable.json: /Table/0/audioClip"},
        {R"({"Table":[{"audioClipEnum":"GAEMOVER","audioClip":"game_over"},{"audioClipEnum":"Merge_SFX","audioClip":"nope"}]})",
         "SFXTable.json: /Table/1/audioClip: no sound named 'nope' in assets/sounds"},
    };
    AudioLibrary sounds;
    sounds.Add(AudioClip{"game_over", {}, 1, 0});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            // Parsing and binding share one statement because either may throw: the first two
            // cases fail on the rows themselves, the third on the lookup in the library.
            SFXTable::FromJson(JsonAsset::Parse(c.text, "SFXTable.json")).Bind(sounds);
            ADD_FAILURE() << "accepted";
        } catch (const AssetError& e) {
            // A substring is enough, so the message may say more than the case lists, as with the
            // second one, which gives only the file and field.
            EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
        }
    }
}

TEST(SFXTableTest, AStartWithASoundMissingFromTheFolderStops) {
    TempDir copy;
    const std::filesystem::path from = SLIMELANE_TEST_ASSETS;
    // Works on a copy so that the removal below leaves the shared assets whole for the other
    // tests.
    for (const char* folder : {"game", "scenes", "sounds"})
        std::filesystem::copy(from / folder, copy / folder, std::filesystem::copy_options::recursive);
    std::filesystem::remove(copy / "sounds" / "merge.wav");
    try {
        GameAssets::Load(copy.Path());
        ADD_FAILURE() << "started without merge.wav";
    } catch (const AssetError& e) {
        // Rows count from 0, so this expects merge in the third row of the real table; reordering
        // that file means changing the number here.
        EXPECT_NE(std::string(e.what()).find("SFXTable.json: /Table/2/audioClip: no sound named 'merge'"),
                  std::string::npos)
            << e.what();
    }
}

}  // namespace

namespace {

// The title's way out asks first; its QUIT quits through the engine, so every quit hook runs
// (the best reaches the save file).
TEST_F(SceneFlowTest, TheTitlesQuitAsksFirstAndQuitsThroughTheEnginesQuit) {
    StartScene("Title");
    // Looks the popup up on each call, and relies on FindObject returning it while it is switched
    // off.
    const auto open = [this] { return engine->FindObject("QuitPopup")->ActiveSelf(); };
    Click("QuitButton");
    EXPECT_TRUE(open());
    Click("QuitStayButton");
    EXPECT_FALSE(open());
    EXPECT_FALSE(engine->QuitRequested());
    // Staying closed the popup, so it has to be opened again before its other button is pressed.
    Click("QuitButton");
    // Plants a text the game would not write, so the last check passes only if quitting rewrites
    // the file. No slime was saved, hence the 0.
    dataDir.Write("CliffSaveFile", "gone");
    Click("QuitGoButton");
    EXPECT_TRUE(engine->QuitRequested());
    EXPECT_EQ(dataDir.Read("CliffSaveFile"), "{\"highSlimeSaveCount\":0}");
}

}  // namespace
