// Pools of reusable objects: the four callbacks at the right moments, filling in advance,
// the maximum size, the collection check and what the pool leaves alone when it goes.
#include "platform/ObjectPool.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Log.h"

namespace {

// The number is the thing's place in creation order, starting at 0, so a line in the call log can
// be matched to a pointer in a test.
struct Thing {
    int number;
};

// Owns every thing the pool makes (so nothing leaks whatever the pool does) and writes each
// callback as "<callback> <number>".
struct Callbacks {
    std::vector<std::unique_ptr<Thing>> made;
    std::vector<std::string> calls;

    PoolDef<Thing> Def(int32_t maxSize = 10000, bool collectionCheck = true) {
        PoolDef<Thing> def;
        // The callbacks capture this, so the Callbacks object must stay at its address and outlive
        // the pool. The tests declare it before the pool, which makes it the later of the two to
        // be destroyed.
        def.create = [this] {
            // The argument is built before push_back adds it, so size() still gives the old count:
            // the first thing gets 0, the second 1.
            made.push_back(std::make_unique<Thing>(Thing{static_cast<int>(made.size())}));
            calls.push_back("create " + std::to_string(made.back()->number));
            // The pointer stays good when the vector grows, because only the unique_ptr moves and
            // not the thing it owns.
            return made.back().get();
        };
        def.onTake = [this](Thing* t) { calls.push_back("take " + std::to_string(t->number)); };
        def.onReturn = [this](Thing* t) { calls.push_back("return " + std::to_string(t->number)); };
        // This only writes the call down. The thing lives on in made, so a test may still use its
        // pointer after the pool has destroyed it.
        def.onDestroy = [this](Thing* t) { calls.push_back("destroy " + std::to_string(t->number)); };
        def.collectionCheck = collectionCheck;
        def.maxSize = maxSize;
        return def;
    }
};

using Calls = std::vector<std::string>;

TEST(ObjectPoolTest, FilledInAdvanceTheIdleObjectsAreTakenLastReturnedFirst) {
    Callbacks cb;
    ObjectPool<Thing> pool(cb.Def());
    std::vector<Thing*> filled;
    // Create runs no take callback, yet the object counts as out until it is returned.
    for (int i = 0; i < 3; ++i) filled.push_back(pool.Create());
    EXPECT_EQ(pool.CountAll(), 3);
    EXPECT_EQ(pool.CountInactive(), 0);  // made, not yet handed back
    for (Thing* t : filled) pool.Return(t);
    EXPECT_EQ(cb.calls, (Calls{"create 0", "create 1", "create 2", "return 0", "return 1", "return 2"}));
    EXPECT_EQ(pool.CountInactive(), 3);
    cb.calls.clear();

    EXPECT_EQ(pool.Take(), filled[2]);
    EXPECT_EQ(pool.Take(), filled[1]);
    EXPECT_EQ(pool.Take(), filled[0]);
    Thing* fresh = pool.Take();  // the pool is empty now: a new one is made
    EXPECT_EQ(cb.calls, (Calls{"take 2", "take 1", "take 0", "create 3", "take 3"}));
    EXPECT_EQ(fresh->number, 3);
    EXPECT_EQ(pool.CountAll(), 4);
    EXPECT_EQ(pool.CountActive(), 4);
    EXPECT_EQ(pool.CountInactive(), 0);
}

TEST(ObjectPoolTest, ReturnsBeyondTheMaximumSizeAreDestroyed) {
    Callbacks cb;
    ObjectPool<Thing> pool(cb.Def(2));
    // A braced list is evaluated left to right, so taken[i] is thing i. The maximum of 2 does not
    // limit how many can be out: all three takes succeed.
    Thing* taken[3] = {pool.Take(), pool.Take(), pool.Take()};
    cb.calls.clear();
    for (Thing* t : taken) EXPECT_TRUE(pool.Return(t));
    // The third return finds two idle objects already. Its return callback still runs first, then
    // the destroy callback, and CountAll drops from 3 to 2.
    EXPECT_EQ(cb.calls, (Calls{"return 0", "return 1", "return 2", "destroy 2"}));
    EXPECT_EQ(pool.CountInactive(), 2);
    EXPECT_EQ(pool.CountAll(), 2);
    EXPECT_FALSE(pool.IsIdle(taken[2]));
}

TEST(ObjectPoolTest, ReturningAnIdleObjectIsAnError) {
    struct Case {
        const char* what;
        bool collectionCheck;
        bool secondReturnAccepted;
        int errorLines;
    };
    const std::vector<Case> cases = {
        {"with the collection check the second return is refused", true, false, 1},
        {"without it the pool takes the caller's word", false, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture log;
        Callbacks cb;
        ObjectPool<Thing> pool(cb.Def(10000, c.collectionCheck));
        Thing* thing = pool.Take();
        EXPECT_TRUE(pool.Return(thing));
        cb.calls.clear();
        EXPECT_EQ(pool.Return(thing), c.secondReturnAccepted);
        EXPECT_EQ(log.Count("Trying to release an object that has already been released to the pool.",
                            Log::Level::Error),
                  c.errorLines);
        // The total equals the count of the one expected message, so no other error may be logged.
        EXPECT_EQ(log.ErrorCount(), c.errorLines);
        // A refused return runs no callback.
        EXPECT_EQ(cb.calls.empty(), !c.secondReturnAccepted);
    }
}

TEST(ObjectPoolTest, ClearDestroysTheIdleObjectsOnly) {
    Callbacks cb;
    ObjectPool<Thing> pool(cb.Def());
    Thing* kept = pool.Take();
    Thing* idle[2] = {pool.Take(), pool.Take()};
    for (Thing* t : idle) pool.Return(t);
    cb.calls.clear();
    pool.Clear();
    // Clear goes in the order of return, 1 before 2, while Take hands out the last returned first.
    EXPECT_EQ(cb.calls, (Calls{"destroy 1", "destroy 2"}));
    EXPECT_EQ(pool.CountAll(), 1);
    EXPECT_EQ(pool.CountActive(), 1);
    // The one still out comes back as usual.
    EXPECT_TRUE(pool.Return(kept));
    EXPECT_EQ(pool.Take(), kept);
}

TEST(ObjectPoolTest, APoolThatGoesLeavesItsObjectsToTheirOwner) {
    Callbacks cb;
    {
        ObjectPool<Thing> pool(cb.Def());
        Thing* out = pool.Take();
        // This leaves one object idle and one out, so the pool goes with both kinds.
        pool.Return(pool.Take());
        (void)out;
        // Emptied just before the scope ends, so anything found in the log afterwards comes from
        // the pool's destructor.
        cb.calls.clear();
    }
    // The idle objects belong to their scene, which destroys them: the pool runs no callback.
    EXPECT_TRUE(cb.calls.empty());
}

TEST(ObjectPoolTest, APoolThatCannotMakeObjectsHandsOutNothing) {
    struct Case {
        const char* what;
        std::function<Thing*()> create;
    };
    // A null create becomes an empty std::function, which throws when called, so the pool has to
    // test for it first. The second case can be called but yields null.
    const std::vector<Case> cases = {{"no create callback", nullptr}, {"a create callback that fails", [] {
                                                                           return static_cast<Thing*>(nullptr);
                                                                       }}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int takes = 0;
        PoolDef<Thing> def;
        def.create = c.create;
        def.onTake = [&](Thing*) { ++takes; };
        ObjectPool<Thing> pool(def);
        EXPECT_EQ(pool.Take(), nullptr);
        EXPECT_EQ(pool.Create(), nullptr);
        EXPECT_FALSE(pool.Return(nullptr));
        // The take callback must not see a null object, since callbacks such as those above
        // dereference their argument.
        EXPECT_EQ(takes, 0);
        EXPECT_EQ(pool.CountAll(), 0);
    }
}

}  // namespace
