// The run's numbers: health and its ceiling, saved slimes with the best count, and the
// events the UI redraws from.
#include "core/Player.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameManager.h"
#include "save/DataManager.h"
#include "support/GameFixture.h"

namespace {

// Runs each test in a real scene and records the subscribed events as text in call order, so one
// vector comparison checks which events came, in what order and with what value. SetUp loads the
// scene first, because Player::Instance and GameManager::Instance must exist before anything can
// subscribe to them. Each numbered callback reads its value from Player when it is called, so an
// event raised before its number changed would record the old one. Tests that prepare a state
// first clear the list afterwards, leaving just the step under test.
class PlayerTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        StartScene();
        Player& p = *Player::Instance;
        subscriptions.push_back(p.OnHealthDecreased.Subscribe(
            [this] { events.push_back("decreased:" + std::to_string(Player::Instance->Health())); }));
        subscriptions.push_back(p.OnHealthRecovered.Subscribe(
            [this] { events.push_back("recovered:" + std::to_string(Player::Instance->Health())); }));
        subscriptions.push_back(p.OnScoreUpdate.Subscribe(
            [this] { events.push_back("score:" + std::to_string(Player::Instance->Score())); }));
        subscriptions.push_back(p.OnSlimeCountUpdate.Subscribe(
            [this] { events.push_back("saved:" + std::to_string(Player::Instance->SlimeCount())); }));
        subscriptions.push_back(GameManager::Instance->OnGameOver.Subscribe([this] { events.push_back("gameover"); }));
    }
    Player& P() { return *Player::Instance; }
    std::vector<std::string> events;
    // Declared after events, so at the end these are destroyed before the list their callbacks
    // write to.
    std::vector<Event::Subscription> subscriptions;
};

TEST_F(PlayerTest, InitStartsTheNumbersAfreshWithoutEvents) {
    P().ScoreUpdate(7);
    P().SlimeCountUpdate(7);
    // The flag has to be true before Init, so that the false below can only come from the reset.
    ASSERT_TRUE(P().IsHighScore());
    events.clear();
    P().Init(100);
    EXPECT_EQ(P().Health(), 100);
    EXPECT_EQ(P().MaxHealth(), 100);
    EXPECT_EQ(P().Score(), 0);
    EXPECT_EQ(P().SlimeCount(), 0);
    EXPECT_FALSE(P().IsHighScore());
    EXPECT_TRUE(events.empty());
}

TEST_F(PlayerTest, HealthChanges) {
    struct Case {
        int health, change;
        bool heal;
        int expected;
        bool ends;
    };
    const Case cases[] = {
        {5, 10, false, 0, true},      // below 0 stops at 0
        {10, 10, false, 0, true},     // exactly 0 ends the run
        {3, 1, false, 2, false},
        {90, 30, true, 100, false},   // healing stops at the maximum
        {60, 30, true, 90, false},
        {100, 30, true, 100, false},  // an event even when nothing changed
    };
    for (const Case& c : cases) {
        P().Init(100);
        // Init leaves health at 100, so a starting value is reached by one hit: for 5 the hit is
        // 95. A start of 100 needs none.
        if (c.health < 100) P().DecreaseHealth(100 - c.health);
        events.clear();
        if (c.heal)
            P().RecoverHealth(c.change);
        else
            P().DecreaseHealth(c.change);
        const std::string expectedEvent = (c.heal ? "recovered:" : "decreased:") + std::to_string(c.expected);
        std::vector<std::string> expected = {expectedEvent};
        if (c.ends) expected.insert(expected.begin(), "gameover");  // game over before the gauge hears of it
        EXPECT_EQ(P().Health(), c.expected) << c.health << (c.heal ? " + " : " - ") << c.change;
        EXPECT_EQ(events, expected) << c.health << (c.heal ? " + " : " - ") << c.change;
        // The first two cases end the run; the restart keeps that from reaching the next case.
        GameManager::Instance->RestartGame();
    }
}

TEST_F(PlayerTest, EveryHitAtZeroCallsGameOverAgain) {
    P().DecreaseHealth(100);
    events.clear();
    P().DecreaseHealth(10);
    EXPECT_EQ(P().Health(), 0);
    EXPECT_EQ(events, (std::vector<std::string>{"gameover", "decreased:0"}));
}

TEST_F(PlayerTest, TheBestFollowsTheCountOnceItIsPassed) {
    // From a best of 20, counts of 19 and 20 change nothing, 21 sets the flag and is stored at
    // once, and 22 is stored again.
    DataManager::Instance->SaveHighScore(20);
    P().SlimeCountUpdate(19);
    P().SlimeCountUpdate(1);  // equal: no new best
    EXPECT_FALSE(P().IsHighScore());
    EXPECT_EQ(DataManager::Instance->SaveData().highSlimeSaveCount, 20);
    P().SlimeCountUpdate(1);
    EXPECT_TRUE(P().IsHighScore());
    EXPECT_EQ(DataManager::Instance->SaveData().highSlimeSaveCount, 21);
    P().SlimeCountUpdate(1);
    EXPECT_EQ(DataManager::Instance->SaveData().highSlimeSaveCount, 22);
}

TEST_F(PlayerTest, ASkippedWaveCreditsItsSlimesWithOneEventAndNoScore) {
    P().SlimeCountUpdate(4);
    EXPECT_EQ(P().SlimeCount(), 4);
    EXPECT_EQ(P().Score(), 0);
    EXPECT_EQ(events, (std::vector<std::string>{"saved:4"}));
}

TEST_F(PlayerTest, ASlimeAtTheGoalCountsAsSavedThenScores) {
    P().SlimeCountUpdate(1);
    P().ScoreUpdate(1);
    // The order comes from the two calls above; the comparison also shows that neither method
    // raises the other's event.
    EXPECT_EQ(events, (std::vector<std::string>{"saved:1", "score:1"}));
}

TEST_F(PlayerTest, SavedCountsWithoutASaveManagerStillCount) {
    engine->Destroy(DataManager::Instance->GetGameObject());
    // The frame lets the destruction take effect, and the assert makes sure of it before the count
    // is changed.
    Frames(1);
    ASSERT_EQ(DataManager::Instance, nullptr);
    log.Clear();
    P().SlimeCountUpdate(2);
    EXPECT_EQ(P().SlimeCount(), 2);
    EXPECT_FALSE(P().IsHighScore());
    // The text is matched exactly as the message spells it, so both have to change together.
    EXPECT_EQ(log.Count("DataManger is not registered", Log::Level::Error), 1);
}

}  // namespace
