// What a player hears at each moment of a run: the clips the game scene plays (through the
// sound table and the audio player, on the recording device) for merges of each level, a
// saved slime, a slime on a trap, a repair, the heal between waves and game over; nothing
// with the effects switched off; and a crowd of slimes dying at once held to a few voices.
#include "sound/GameSound.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "board/MergeBlock.h"
#include "board/MergeBoard.h"
#include "core/DebugManager.h"
#include "lane/LaneFixture.h"
#include "platform/GameObject.h"
#include "platform/audio/AudioDevice.h"
#include "sound/AudioPlayer.h"
#include "sound/OutGameManager.h"
#include "traps/FlexibleTrapFixer.h"

namespace {

using Strings = std::vector<std::string>;

class GameSoundTest : public LaneFixture {
public:
    using GameFixture::Frames;
    using GameFixture::Seconds;
    using LaneFixture::Manager;
    using LaneFixture::ThePlayer;

    // The clips played since the last call, oldest first.
    Strings Heard() {
        Strings heard;
        for (const AudioRecord& record : engine->NullAudio().Records())
            if (record.kind == AudioRecord::Kind::Play) heard.push_back(record.clip);
        engine->NullAudio().ClearRecords();
        return heard;
    }
    // Two equal blocks at the left of the top row, merged by the move a swipe to the left
    // makes (without the pad's swipe sound); waits out the board's pause and the completion.
    void Merge(MergeType type) {
        std::array<std::optional<MergeType>, 16> types;
        types[0] = type;
        types[1] = type;
        MergeBoard::Instance->LayBoard(types);
        MergeBoard::Instance->Move({-1, 0}, 1, 1, 0, 1);
        Seconds(MergeBoard::WAIT_TIME + MergeBlock::COMPLETE_DELAY + 0.05);
    }
    // A slime walking onto the trap laid in the middle of the lane, until it has died.
    void SlimeOnATrap() {
        LayTraps({".....", ".....", "..X..", ".....", "....."});
        const Vec3 trap = CellCentre(Hub().tileDatas.front().position);
        Slime& slime = Send(trap + Vec3{-4, 0, 0}, trap + Vec3{8, 0, 0});
        for (int i = 0; i < 600 && !slime.isDead; ++i) Frames(1);
    }
    void SlimeAtTheGoal() {
        Send(GoalPosition() + Vec3{-4, 0, 0}, GoalPosition());
        for (int i = 0; i < 60 * 12 && ThePlayer().SlimeCount() == 0; ++i) Frames(1);
    }
    // A completed block flies to the first of two traps, which fades as it is repaired.
    void RepairATrap() {
        LayTraps({".....", ".....", "X...X", ".....", "....."});
        std::array<std::optional<MergeType>, 16> types;
        types[0] = MergeType::Clear;
        MergeBoard::Instance->LayBoard(types);
        Frames(1);
        Seconds(FlexibleTrapFixer::FIX_DELAY + 0.05);
    }
    void NextWaveAfterTheBanner() {
        Manager().GoNextWave();
        Seconds(GameManager::WAVE_DELAY + 0.05);
    }
};

struct Moment {
    const char* what;
    void (*act)(GameSoundTest&);
    Strings heard;
};

const Moment MOMENTS[] = {
    {"a merge that makes level 2", [](GameSoundTest& t) { t.Merge(MergeType::Water1); }, {"merge_2"}},
    {"a merge that makes level 3", [](GameSoundTest& t) { t.Merge(MergeType::Fire2); }, {"merge_3"}},
    {"a merge that completes a block", [](GameSoundTest& t) { t.Merge(MergeType::Ground3); }, {"merge_complete"}},
    {"the last slime saved ends the wave", [](GameSoundTest& t) { t.SlimeAtTheGoal(); }, {"slime_saved", "wave_open"}},
    {"a slime on a trap", [](GameSoundTest& t) { t.SlimeOnATrap(); }, {"hit_alarm", "slime_die"}},
    {"a completed block flies off and repairs a trap", [](GameSoundTest& t) { t.RepairATrap(); },
     {"merge", "trap_repair"}},
    {"the heal between waves",
     [](GameSoundTest& t) {
         t.ThePlayer().DecreaseHealth(50);
         t.Seconds(0.5);  // the alarm has sounded and its marker is down
         t.Heard();
         t.NextWaveAfterTheBanner();
     },
     {"wave_open", "heal"}},
    {"at full health the next wave heals nothing", [](GameSoundTest& t) { t.NextWaveAfterTheBanner(); },
     {"wave_open"}},
    {"a hit", [](GameSoundTest& t) { t.ThePlayer().DecreaseHealth(10); }, {"hit_alarm"}},
    {"a second hit while the alarm shows",
     [](GameSoundTest& t) {
         t.ThePlayer().DecreaseHealth(10);
         t.Frames(3);
         t.ThePlayer().DecreaseHealth(10);
     },
     {"hit_alarm"}},
    {"the hit that ends the run", [](GameSoundTest& t) { t.ThePlayer().DecreaseHealth(100); }, {"game_over"}},
    {"a hit after the run has ended",
     [](GameSoundTest& t) {
         t.ThePlayer().DecreaseHealth(100);
         t.Heard();
         t.ThePlayer().DecreaseHealth(10);
     },
     {}},
    {"a hit to 0 in god mode",
     [](GameSoundTest& t) {
         DebugManager::GodModeOn = true;
         t.ThePlayer().DecreaseHealth(100);
     },
     {"hit_alarm"}},
};

TEST_F(GameSoundTest, EachMomentPlaysItsClip) {
    for (const Moment& moment : MOMENTS) {
        SCOPED_TRACE(moment.what);
        DebugManager::GodModeOn = false;
        StartScene();
        DrainSpawns();
        Frames(1);
        Heard();
        moment.act(*this);
        EXPECT_EQ(Heard(), moment.heard);
    }
}

TEST_F(GameSoundTest, NothingPlaysWithTheEffectsOff) {
    for (const Moment& moment : MOMENTS) {
        SCOPED_TRACE(moment.what);
        DebugManager::GodModeOn = false;
        StartScene();
        DrainSpawns();
        OutGameManager::Instance->AudioPlayer()->sfxOn = false;
        Frames(1);
        Heard();
        moment.act(*this);
        EXPECT_EQ(Heard(), Strings{});
    }
}

// Twenty slimes on the walk touch a trap in the same frame, as the contacts of one physics
// step are delivered.
TEST_F(GameSoundTest, TwentySlimesDyingInOneFrameSoundAsAFewVoices) {
    DebugManager::GodModeOn = true;  // 20 hits of 10 would end the run
    LayTraps({".....", ".....", "..X..", ".....", "....."});
    Collider2D& trap = *Hub().tileDatas.front().trapBlock->GetGameObject().GetComponent<Collider2D>();
    std::vector<Slime*> slimes;
    for (int i = 0; i < 20; ++i) slimes.push_back(&Send(GoalPosition() + Vec3{-16, 0, 0}, GoalPosition()));
    Frames(1);
    Heard();
    for (Slime* slime : slimes) slime->OnTriggerEnter2D(trap);
    const Strings heard = Heard();
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "slime_die"), AudioDevice::VOICES_PER_CLIP);
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "hit_alarm"), 1);
    EXPECT_EQ(ThePlayer().Health(), 0);  // every one of them cost its damage
}

}  // namespace
