// A slime's life on the lane: its depth order, walking only in play, saved at the goal,
// killed by a trap, and back in the pool with nothing left over from that life.
#include "lane/Slime.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "lane/LaneFixture.h"
#include "lane/SortObject.h"
#include "platform/GameObject.h"
#include "platform/audio/AudioDevice.h"
#include "platform/render/SpriteRenderer.h"

namespace {

// The order is the height times -160, cut toward zero: 0.01 gives -1.6 and must come out as -1,
// where rounding would give -2. Lower on the screen means a higher order, so -2.5 gives 400.
TEST(DepthSortTest, OrderFollowsTheHeightOnTheScreen) {
    const struct {
        float y;
        int32_t order;
    } cases[] = {{1.0f, -160}, {-2.5f, 400}, {0.01f, -1}, {-0.01f, 1}, {0.0f, 0}, {13.0f, -2080}};
    for (const auto& c : cases) EXPECT_EQ(ISortable::SortingOrderAt(c.y), c.order) << "y = " << c.y;
}

using SlimeTest = LaneFixture;

TEST_F(SlimeTest, TheGoalHouseIsDepthSortedWhenTheSceneStarts) {
    const GameObject* house = engine->FindObject("GoalHouse");
    ASSERT_NE(house, nullptr);
    EXPECT_EQ(house->GetComponent<SpriteRenderer>()->sortingOrder,
              ISortable::SortingOrderAt(house->transform.Position().y));
}

// The whole way home is walked here, with no call to GoalIn. The reference stays usable after the
// release because the pool only switches the object off.
TEST_F(SlimeTest, ASlimeAtTheGoalIsSavedOnceAndGoesBackToThePool) {
    Slime& slime = Send(GoalPosition() + Vec3{-4, 0, 0}, GoalPosition());
    // The loop stops in the frame that counts the save, and its cap of 720 frames makes a slime
    // that never arrives fail the test, not hang it.
    for (int i = 0; i < 60 * 12 && ThePlayer().SlimeCount() == 0; ++i) Frames(1);
    EXPECT_EQ(ThePlayer().SlimeCount(), 1);
    EXPECT_EQ(ThePlayer().Score(), 1);
    EXPECT_FALSE(slime.GetGameObject().ActiveSelf());
    // The spawner's list holds plain pointers to pooled slimes, so a slime left on it would be
    // counted as still on the lane.
    EXPECT_EQ(std::count(Spawner().slimes.begin(), Spawner().slimes.end(), &slime), 0);
}

TEST_F(SlimeTest, ASlimeOnATrapCostsTheDamageAndLeavesAfterItsDeathClip) {
    LayTraps({".....", ".....", "..X..", ".....", "....."});
    // The pattern has a single X, so the first tile entry is taken as that trap. The path runs
    // from 4 units left of it to 8 units right, which leads the slime straight across.
    const Vec3 trap = CellCentre(Hub().tileDatas.front().position);
    Slime& slime = Send(trap + Vec3{-4, 0, 0}, trap + Vec3{8, 0, 0});
    for (int i = 0; i < 600 && !slime.isDead; ++i) Frames(1);
    ASSERT_TRUE(slime.isDead);
    EXPECT_EQ(ThePlayer().Health(), 100 - Manager().Damage());
    EXPECT_EQ(engine->NullAudio().Records().back().clip, "slime_die");
    // A slime carries several death texts, and each death may show just one of them.
    int shown = 0;
    for (const GameObject* text : slime.GetFields().dieTexts) shown += text->ActiveSelf() ? 1 : 0;
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(slime.GetFields().dieNumber->ActiveSelf());
    const Vec3 where = slime.GetTransform().Position();
    // The two waits add up: at half the clip the slime must still be there, and at one and a half
    // clip lengths it must be gone.
    Seconds(slime.dieAnimTime * 0.5);
    EXPECT_TRUE(slime.GetGameObject().ActiveSelf());  // dying, standing still
    EXPECT_EQ(slime.GetTransform().Position().x, where.x);
    Seconds(slime.dieAnimTime);
    EXPECT_FALSE(slime.GetGameObject().ActiveSelf());
    EXPECT_EQ(ThePlayer().SlimeCount(), 0);
}

TEST_F(SlimeTest, SlimesWalkOnlyWhileTheGameIsPlaying) {
    Slime& slime = Send(GoalPosition() + Vec3{-20, 0, 0}, GoalPosition());
    Seconds(1);
    Manager().PauseGame();
    // The position is read two frames into the pause, once the stop has taken hold, so a last step
    // does not count as walking while paused.
    Frames(2);
    const Vec3 paused = slime.GetTransform().Position();
    Seconds(2);
    EXPECT_EQ(slime.GetTransform().Position().x, paused.x);
    EXPECT_TRUE(slime.Agent()->isStopped);
    Manager().ResumeGame();
    Seconds(1);
    EXPECT_GT(slime.GetTransform().Position().x, paused.x);
}

TEST_F(SlimeTest, ASpawnPointAtXZeroDrawsTheXFromHalfToOne) {
    // Negative zero compares equal to zero, so both signs must lead to the draw.
    for (float zero : {0.0f, -0.0f}) {
        // The position is read before any frame runs, so it is what Init chose and not the result
        // of walking. Only x is drawn; y stays at 3.
        Slime& slime = Send({zero, 3, 0}, {zero, 3, 0});
        const Vec3 at = slime.GetTransform().Position();
        EXPECT_GE(at.x, 0.5f);
        EXPECT_LE(at.x, 1.0f);
        EXPECT_EQ(at.y, 3.0f);
        Spawner().ClearSlimes();
    }
    Slime& other = Send({2, 3, 0}, {2, 3, 0});
    EXPECT_EQ(other.GetTransform().Position().x, 2.0f);
}

// A pooled slime gets no contact and no routine of its earlier life: cleared while dying,
// taken again at once, it is not sent back by the old death routine.
TEST_F(SlimeTest, AClearedDyingSlimeTakenAgainKeepsItsNewLife) {
    LayTraps({".....", ".....", "..X..", ".....", "....."});
    const Vec3 trap = CellCentre(Hub().tileDatas.front().position);
    Slime& slime = Send(trap + Vec3{-4, 0, 0}, trap + Vec3{8, 0, 0});
    for (int i = 0; i < 600 && !slime.isDead; ++i) Frames(1);
    ASSERT_TRUE(slime.isDead);
    Spawner().ClearSlimes();
    // With the trap left in place, the second life could end on it and look like the old death
    // routine at work.
    Hub().ClearTrapTile();
    Slime& again = Send(GoalPosition() + Vec3{-16, 0, 0}, GoalPosition());
    ASSERT_EQ(&again, &slime);  // the pool hands back the slime it got last
    // Two clip lengths outlast whatever remained of the first death, so an old routine still
    // running would have released the slime by now.
    Seconds(slime.dieAnimTime * 2);
    EXPECT_TRUE(again.GetGameObject().ActiveSelf());
    EXPECT_FALSE(again.isDead);
    EXPECT_EQ(Spawner().slimes.size(), 1u);
    for (const GameObject* text : again.GetFields().dieTexts) EXPECT_FALSE(text->ActiveSelf());
}

// Goal and trap begin in the same frame: one way off the lane only, in either order.
TEST_F(SlimeTest, GoalAndTrapInOneFrameCountOnce) {
    LayTraps({".....", ".....", "..X..", ".....", "....."});
    TrapBlock* trap = Hub().tileDatas.front().trapBlock;
    Collider2D* trapCollider = trap->GetGameObject().GetComponent<Collider2D>();
    Collider2D* goalCollider = engine->FindObject("Goal")->GetComponent<Collider2D>();
    Send(GoalPosition() + Vec3{-16, 0, 0}, GoalPosition());  // keeps the wave going
    for (bool goalFirst : {true, false}) {
        Slime& slime = Send(GoalPosition() + Vec3{-8, 0, 0}, GoalPosition());
        // Saves and health carry over from one pass to the next, so each pass measures from its
        // own start.
        const int saved = ThePlayer().SlimeCount();
        const int health = ThePlayer().Health();
        if (goalFirst) {
            // The contacts are handed over directly, which fixes their order; physics would not
            // promise which of the two comes first.
            slime.OnTriggerEnter2D(*goalCollider);
            slime.OnTriggerEnter2D(*trapCollider);
        } else {
            slime.OnTriggerEnter2D(*trapCollider);
            slime.OnTriggerEnter2D(*goalCollider);
        }
        // A save adds 1 to the sum, and a trap hit adds the health lost divided by the damage,
        // also 1. Both together would give 2, and neither 0.
        EXPECT_EQ((ThePlayer().SlimeCount() - saved) + (health - ThePlayer().Health()) / Manager().Damage(), 1)
            << (goalFirst ? "goal first" : "trap first");
    }
}

TEST_F(SlimeTest, AReleasedSlimeReleasedAgainIsNotReturnedTwice) {
    Slime& slime = Send(GoalPosition() + Vec3{-8, 0, 0}, GoalPosition());
    slime.GoalIn();
    // Clearing the log after the regular release leaves only what the two late calls below write.
    log.Clear();
    slime.ReleaseObject();
    slime.DestroySelf();
    EXPECT_EQ(log.Count("already been released", Log::Level::Error), 0);
    EXPECT_EQ(ThePlayer().SlimeCount(), 1);
}

}  // namespace
