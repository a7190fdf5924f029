// The game's `On...` events: handlers run in subscription order, every time it is raised, for
// as long as their subscription lasts.
#include "platform/Event.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

TEST(EventTest, HandlersRunInSubscriptionOrderOnEveryRaise) {
    Event onGameOver;
    onGameOver.Invoke();  // raising with no handler does nothing
    std::vector<std::string> calls;
    const auto first = onGameOver.Subscribe([&] { calls.push_back("first"); });
    const auto second = onGameOver.Subscribe([&] { calls.push_back("second"); });
    const auto third = onGameOver.Subscribe([&] { calls.push_back("third"); });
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
        std::vector<Event::Subscription> subscriptions;
    } state;
    Event& onWaveEnd = state.onWaveEnd;
    std::vector<std::string>& calls = state.calls;
    // A handler small enough to live inside the list itself, adding enough handlers while it
    // runs that the list must grow under it.
    const auto adder = onWaveEnd.Subscribe([s = &state] {
        for (int i = 0; i < 40; ++i)
            s->subscriptions.push_back(s->onWaveEnd.Subscribe(
                [&calls = s->calls, n = s->added++] { calls.push_back("added " + std::to_string(n)); }));
        s->calls.push_back("adder");
    });
    const auto second = onWaveEnd.Subscribe([&calls] { calls.push_back("second"); });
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

// Every way a subscription ends takes its handler away, captures included, and leaves the
// others running in their order.
TEST(EventTest, AnEndedSubscriptionIsNeverCalledAgainAndReleasesItsHandler) {
    struct Case {
        const char* name;
        std::function<void(Event&, std::optional<Event::Subscription>&)> end;
    };
    const Case cases[] = {
        {"destroyed", [](Event&, std::optional<Event::Subscription>& s) { s.reset(); }},
        {"unsubscribed", [](Event&, std::optional<Event::Subscription>& s) { s->Unsubscribe(); }},
        {"replaced by an empty one", [](Event&, std::optional<Event::Subscription>& s) { *s = Event::Subscription(); }},
        {"replaced by another one",
         [](Event& e, std::optional<Event::Subscription>& s) { *s = e.Subscribe([] {}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Event onRestart;
        std::vector<std::string> calls;
        const auto captured = std::make_shared<int>(0);
        const auto before = onRestart.Subscribe([&] { calls.push_back("before"); });
        std::optional<Event::Subscription> middle =
            onRestart.Subscribe([&calls, captured] { calls.push_back("middle"); });
        const auto after = onRestart.Subscribe([&] { calls.push_back("after"); });
        ASSERT_EQ(captured.use_count(), 2);

        c.end(onRestart, middle);
        onRestart.Invoke();
        EXPECT_EQ(calls, (std::vector<std::string>{"before", "after"}));
        EXPECT_EQ(captured.use_count(), 1);
        const bool holdsAnother = middle && middle->Active();
        EXPECT_EQ(onRestart.Count(), holdsAnother ? 3u : 2u);
        if (!middle) continue;
        middle->Unsubscribe();
        middle->Unsubscribe();  // ending it again does nothing
        EXPECT_FALSE(middle->Active());
        EXPECT_EQ(onRestart.Count(), 2u);
    }
}

TEST(EventTest, ASubscriptionOutlivingItsEventIsInactiveAndEndsHarmlessly) {
    int calls = 0;
    auto onGameOver = std::make_unique<Event>();
    Event::Subscription kept = onGameOver->Subscribe([&] { ++calls; });
    Event::Subscription unsubscribed = onGameOver->Subscribe([&] { ++calls; });
    Event::Subscription cleared;
    {
        Event onRestart;
        cleared = onRestart.Subscribe([&] { ++calls; });
        onRestart.Clear();
        EXPECT_FALSE(cleared.Active());
    }
    onGameOver.reset();
    EXPECT_FALSE(kept.Active());
    unsubscribed.Unsubscribe();
    Event::Subscription moved = std::move(kept);
    EXPECT_FALSE(moved.Active());
    EXPECT_EQ(calls, 0);
}  // every subscription ends here, after its event

TEST(EventTest, AMovedSubscriptionKeepsItsHandlerUntilItsNewHolderEnds) {
    Event onSlimeCountUpdate;
    std::vector<std::string> calls;
    auto first = onSlimeCountUpdate.Subscribe([&] { calls.push_back("first"); });
    const auto second = onSlimeCountUpdate.Subscribe([&] { calls.push_back("second"); });
    std::vector<Event::Subscription> holders;
    holders.push_back(std::move(first));
    EXPECT_FALSE(first.Active());
    EXPECT_TRUE(holders[0].Active());
    first.Unsubscribe();  // the moved-from one no longer holds anything
    for (int i = 0; i < 20; ++i) holders.emplace_back();  // the holder moves as the vector grows
    onSlimeCountUpdate.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));

    Event::Subscription last = std::move(holders[0]);
    holders.clear();
    calls.clear();
    onSlimeCountUpdate.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
    last = Event::Subscription();
    calls.clear();
    onSlimeCountUpdate.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"second"}));
}

// While the event is raised, an ended handler is not called again, later in this raise
// included; the running one finishes with its captures intact; the rest keep their order.
TEST(EventTest, EndingSubscriptionsWhileRaisingTakesEffectAtOnce) {
    struct Case {
        const char* name;
        int ender;                            // the handler (0..3) that ends subscriptions when it runs
        std::vector<int> ended;               // the subscriptions it ends; 4 clears the event
        std::vector<std::string> firstRaise;  // calls of the raise it ends them in
        std::vector<std::string> nextRaise;
    };
    const Case cases[] = {
        {"itself", 1, {1}, {"0", "1", "1 after", "2", "3"}, {"0", "2", "3"}},
        {"a later one", 1, {2}, {"0", "1", "1 after", "3"}, {"0", "1", "1 after", "3"}},
        {"an earlier one", 2, {0}, {"0", "1", "2", "2 after", "3"}, {"1", "2", "2 after", "3"}},
        {"itself and every later one", 1, {1, 2, 3}, {"0", "1", "1 after"}, {"0"}},
        {"the last one, from the last", 3, {3}, {"0", "1", "2", "3", "3 after"}, {"0", "1", "2"}},
        {"all, by clearing", 1, {4}, {"0", "1", "1 after"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Event onMerged;
        std::vector<std::string> calls;
        std::vector<Event::Subscription> subscriptions(4);
        for (int i = 0; i < 4; ++i)
            subscriptions[static_cast<std::size_t>(i)] =
                onMerged.Subscribe([&, i, label = std::to_string(i)] {
                    calls.push_back(label);
                    if (i != c.ender) return;
                    for (const int e : c.ended)
                        e == 4 ? onMerged.Clear() : subscriptions[static_cast<std::size_t>(e)].Unsubscribe();
                    calls.push_back(label + " after");  // its captures are still there
                });
        onMerged.Invoke();
        EXPECT_EQ(calls, c.firstRaise);
        calls.clear();
        onMerged.Invoke();
        EXPECT_EQ(calls, c.nextRaise);
        EXPECT_EQ(onMerged.Count(), c.nextRaise.empty() ? 0u : 4u - c.ended.size());
    }
}

TEST(EventTest, AHandlerMayRaiseItsOwnEventAndEndItselfThere) {
    Event onWaveSkipped;
    std::vector<std::string> calls;
    Event::Subscription outer;
    const auto inner = onWaveSkipped.Subscribe([&] { calls.push_back("inner"); });
    outer = onWaveSkipped.Subscribe([&] {
        calls.push_back("outer");
        outer.Unsubscribe();
        onWaveSkipped.Invoke();  // the outer handler is gone already
    });
    onWaveSkipped.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"inner", "outer", "inner"}));
    calls.clear();
    onWaveSkipped.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"inner"}));
}

}  // namespace
