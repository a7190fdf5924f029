// The game's `On...` events: handlers run in subscription order, every time it is raised.
#include "platform/Event.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(EventTest, HandlersRunInSubscriptionOrderOnEveryRaise) {
    Event onGameOver;
    onGameOver.Invoke();  // raising with no handler does nothing
    std::vector<std::string> calls;
    onGameOver.Subscribe([&] { calls.push_back("first"); });
    onGameOver += [&] { calls.push_back("second"); };
    onGameOver += [&] { calls.push_back("third"); };
    onGameOver.Invoke();
    onGameOver.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "third", "first", "second", "third"}));
    EXPECT_EQ(onGameOver.Count(), 3u);

    onGameOver.Clear();
    calls.clear();
    onGameOver.Invoke();
    EXPECT_TRUE(calls.empty());
}

TEST(EventTest, AHandlerSubscribedWhileRaisingRunsFromTheNextRaise) {
    struct State {
        Event onWaveEnd;
        std::vector<std::string> calls;
        int added = 0;
    } state;
    Event& onWaveEnd = state.onWaveEnd;
    std::vector<std::string>& calls = state.calls;
    // A handler small enough to live inside the list itself, adding enough handlers while it
    // runs that the list must grow under it.
    onWaveEnd += [s = &state] {
        for (int i = 0; i < 40; ++i)
            s->onWaveEnd += [&calls = s->calls, n = s->added++] { calls.push_back("added " + std::to_string(n)); };
        s->calls.push_back("adder");
    };
    onWaveEnd += [&calls] { calls.push_back("second"); };
    onWaveEnd.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"adder", "second"}));
    calls.clear();
    onWaveEnd.Invoke();
    // The adder adds 40 more again; those wait for the raise after this one.
    ASSERT_EQ(calls.size(), 2u + 40u);
    EXPECT_EQ(calls[0], "adder");
    EXPECT_EQ(calls[1], "second");
    EXPECT_EQ(calls[2], "added 0");
    EXPECT_EQ(calls[41], "added 39");
    EXPECT_EQ(onWaveEnd.Count(), 2u + 80u);
}

}  // namespace
