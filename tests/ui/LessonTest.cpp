// The first-run lesson in the game scene: when it shows, that the player's own swipes,
// merges, completions, repairs and skipped waves move it on through the real board and lane,
// that its hints let swipes through to the board, and that skipping, finishing and the
// replay in the settings behave and are stored as a player expects.
#include "ui/Lesson.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <utility>

#include "app/BoardBot.h"
#include "app/QaActions.h"
#include "app/StateDump.h"
#include "board/MergeBoard.h"
#include "core/GameManager.h"
#include "core/Player.h"
#include "core/PlaySettings.h"
#include "lane/WaveController.h"
#include "platform/GameObject.h"
#include "platform/Preferences.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "support/GameFixture.h"
#include "traps/FlexibleTrapFixer.h"
#include "traps/TrapTileHub.h"

namespace {

using Cells = std::initializer_list<std::pair<int, MergeType>>;  // slot index (row * 4 + column, row 0 on top)

class LessonTest : public GameFixture {
protected:
    void StartFirstRun() {
        PlaySettings::Current.lesson = true;
        StartScene();
    }
    Lesson& TheLesson() { return *Lesson::Instance; }
    void Lay(Cells cells) {
        std::array<std::optional<MergeType>, 16> types{};
        for (const auto& [slot, type] : cells) types[static_cast<std::size_t>(slot)] = type;
        MergeBoard::Instance->LayBoard(types);
    }
    void Swipe(QaActions::SwipeDirection direction) { ASSERT_TRUE(QaActions::Swipe(*engine, direction)); }
    // Long enough for a step to have shown its least time and the board's wait to end.
    void Settle() { Seconds(assets.game.lesson.minimumSeconds + 0.2); }
    int StoredDone() {
        Preferences stored(dataDir / "preferences.json");
        stored.Load();
        return stored.GetInt(PlaySettings::LESSON_DONE_KEY, 0);
    }
    bool RootShown() { return engine->FindObject("Lesson")->ActiveSelf(); }
};

// The strip stands where the pause and end popups are: it hides under them, its step kept,
// and shows again when the pause ends.
TEST_F(LessonTest, TheStripHidesUnderThePauseAndEndPopups) {
    StartFirstRun();
    ASSERT_TRUE(RootShown());
    const auto back = [this] {
        engine->GetInput().QueueKey(Key::Escape, true);
        Frames(1);
        engine->GetInput().QueueKey(Key::Escape, false);
        Frames(1);
    };
    back();
    EXPECT_FALSE(RootShown());
    EXPECT_TRUE(TheLesson().Showing());
    back();
    EXPECT_TRUE(RootShown());
    Player::Instance->DecreaseHealth(Player::Instance->Health());
    Frames(2);
    EXPECT_FALSE(RootShown());
    EXPECT_TRUE(TheLesson().Showing());
}

TEST_F(LessonTest, AClassicGameShowsNoLesson) {
    StartScene();
    ASSERT_NE(Lesson::Instance, nullptr);
    EXPECT_FALSE(TheLesson().Showing());
    EXPECT_FALSE(RootShown());
    EXPECT_EQ(StateDump::Capture(*engine)["lesson"], nullptr);
}

TEST_F(LessonTest, AFirstRunShowsTheFirstStepWithoutHoldingTheRun) {
    StartFirstRun();
    EXPECT_TRUE(TheLesson().Showing());
    EXPECT_TRUE(RootShown());
    EXPECT_EQ(StateDump::Capture(*engine)["lesson"], "swipe");
    EXPECT_EQ(GameManager::Instance->GameState(), GameState::Playing);
    EXPECT_TRUE(engine->FindObject("LessonRingBoard")->ActiveSelf());
    EXPECT_FALSE(engine->FindObject("LessonArrowTraps")->ActiveSelf());
}

// While the lesson shows in a run's first wave a slime on a trap still costs health, but never
// takes more than 30 of the 100: the run's first wave is calm. A classic run, a later wave and
// a lesson skipped are the classic cost.
TEST_F(LessonTest, TheFirstWaveCostsLittleHealthWhileTheLessonShows) {
    struct Case {
        const char* what;
        bool lesson;
        int wave;
        bool skip;
        std::vector<int> healthAfterHits;  // after each hit of 10, from 100
    };
    const Case cases[] = {
        {"the lesson in wave 1", true, 1, false, {90, 80, 70, 70, 70}},
        {"a classic run", false, 1, false, {90, 80, 70, 60, 50}},
        {"the lesson in wave 2", true, 2, false, {90, 80, 70, 60, 50}},
        {"the lesson skipped", true, 1, true, {90, 80, 70, 60, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlaySettings::Current.lesson = c.lesson;
        StartScene();
        ASSERT_EQ(TheLesson().Showing(), c.lesson);
        if (c.wave > 1) GameManager::Instance->GetWaveController()->StartWave(c.wave);
        if (c.skip) Press("LessonSkipButton");
        Frames(1);
        Player& player = *Player::Instance;
        ASSERT_EQ(player.Health(), 100);
        std::vector<int> seen;
        for (std::size_t i = 0; i < c.healthAfterHits.size(); ++i) {
            player.TakeTrapDamage(GameManager::Instance->Damage());
            seen.push_back(player.Health());
        }
        EXPECT_EQ(seen, c.healthAfterHits);
        engine.reset();
    }
}

TEST_F(LessonTest, ASwipeGoesThroughTheHintsToTheBoardAndOnlyOneThatMovesItEndsTheFirstStep) {
    struct Case {
        const char* what;
        QaActions::SwipeDirection direction;
        bool moves;
    };
    for (const Case& c : {Case{"against the wall", QaActions::SwipeDirection::Left, false},
                          Case{"across the board", QaActions::SwipeDirection::Right, true}}) {
        SCOPED_TRACE(c.what);
        StartFirstRun();
        Lay({{0, MergeType::Water1}});
        Swipe(c.direction);
        EXPECT_EQ(MergeBoard::Instance->waiting, c.moves);  // the board took the swipe
        Settle();
        EXPECT_EQ(TheLesson().Step(), c.moves ? LessonStep::Merge : LessonStep::Swipe);
    }
}

TEST_F(LessonTest, ThePlayersOwnActionsTakeItThroughEveryStepToTheEnd) {
    StartFirstRun();
    Lay({{0, MergeType::Water1}});
    Swipe(QaActions::SwipeDirection::Down);
    Settle();
    ASSERT_EQ(TheLesson().Step(), LessonStep::Merge);

    Lay({{0, MergeType::Fire1}, {3, MergeType::Fire1}});
    Swipe(QaActions::SwipeDirection::Right);
    Settle();
    ASSERT_EQ(TheLesson().Step(), LessonStep::Complete);

    // Two level-3 blocks make a level-4 block, completed, which flies off to the first trap at once.
    const std::size_t traps = TrapTileHub::Instance->tileDatas.size();
    ASSERT_GE(traps, 2u);
    Lay({{12, MergeType::Ground3}, {13, MergeType::Ground3}});
    Swipe(QaActions::SwipeDirection::Left);
    Settle();
    EXPECT_EQ(TrapTileHub::Instance->tileDatas.size(), traps - 1);
    EXPECT_EQ(TheLesson().Step(), LessonStep::Repair);  // shown, though its repair came at once
    Settle();
    ASSERT_EQ(TheLesson().Step(), LessonStep::Skip);

    // Completed blocks for every trap left: the last repair skips the wave and ends the lesson.
    std::array<std::optional<MergeType>, 16> clear{};
    for (std::size_t i = 0; i < traps - 1; ++i) clear[i] = MergeType::Clear;
    MergeBoard::Instance->LayBoard(clear);
    Seconds(FlexibleTrapFixer::FIX_DELAY + 0.3);
    EXPECT_FALSE(TheLesson().Showing());
    EXPECT_FALSE(RootShown());
    EXPECT_EQ(StoredDone(), 1);
}

TEST_F(LessonTest, SkippingOrTappingToTheEndIsStoredAndTheNextRunShowsNone) {
    struct Case {
        const char* what;
        const char* button;
        int presses;
    };
    for (const Case& c : {Case{"skip", "LessonSkipButton", 1}, Case{"the hint", "LessonBubble", LESSON_STEP_COUNT},
                          Case{"next", "LessonNextButton", LESSON_STEP_COUNT}}) {
        SCOPED_TRACE(c.what);
        dataDir.Write("preferences.json", "{}");
        StartFirstRun();
        for (int i = 0; i < c.presses; ++i) {
            EXPECT_EQ(StoredDone(), 0);
            Press(c.button);
        }
        EXPECT_FALSE(TheLesson().Showing());
        EXPECT_EQ(StoredDone(), 1);  // flushed at once, not only at quit
        engine->LoadScene("Game");
        Frames(2);
        EXPECT_FALSE(TheLesson().Showing());
    }
}

TEST_F(LessonTest, TheReplayInTheSettingsClosesThemResumesAndStartsFromTheFirstStep) {
    dataDir.Write("preferences.json", "{\"LessonDone\":1}");
    StartFirstRun();
    ASSERT_FALSE(TheLesson().Showing());
    Press("SettingsButton");
    ASSERT_EQ(GameManager::Instance->GameState(), GameState::Pause);
    Press("LessonReplayButton");
    EXPECT_FALSE(engine->FindObject("SettingsPopup")->ActiveSelf());
    EXPECT_EQ(GameManager::Instance->GameState(), GameState::Playing);
    EXPECT_TRUE(TheLesson().Showing());
    EXPECT_EQ(TheLesson().Step(), LessonStep::Swipe);
}

// The bot and the simulator play with the player's settings, so the lesson shows in their
// games: what they reach must not change.
TEST_F(LessonTest, TheBotsGameIsTheSameWithTheLessonShowing) {
    nlohmann::ordered_json reached[2];
    for (int lesson = 0; lesson < 2; ++lesson) {
        PlaySettings::Current.lesson = lesson == 1;
        StartScene();
        ASSERT_EQ(TheLesson().Showing(), lesson == 1);
        BoardBot bot;
        bot.Play(*engine, 20 * 60);
        const auto dump = StateDump::Capture(*engine);
        for (const char* field : {"state", "health", "saved", "wave", "board", "traps", "slimeCount"})
            reached[lesson][field] = dump[field];
        engine.reset();
    }
    EXPECT_EQ(reached[0], reached[1]);
    EXPECT_NE(reached[0]["board"], nlohmann::ordered_json());
}

}  // namespace
