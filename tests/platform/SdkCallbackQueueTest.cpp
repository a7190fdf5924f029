// The callback queue: what another thread posts runs on the thread that runs the queue, in
// order, and nothing runs once the owner closed or dropped it.
#include "platform/sdk/CallbackQueue.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

TEST(SdkCallbackQueueTest, PostsFromAnotherThreadRunWhereTheQueueRuns) {
    auto queue = CallbackQueue::Create();
    std::vector<int> seen;
    std::vector<std::thread::id> threads;
    const auto record = queue->Wrap(std::function<void(int)>([&](int value) {
        seen.push_back(value);
        threads.push_back(std::this_thread::get_id());
    }));
    std::thread sdk([&] {
        for (int i = 0; i < 1000; ++i) record(i);
    });
    std::size_t ran = 0;
    while (ran < 1000) ran += queue->RunPending();  // the main thread runs while posts arrive
    sdk.join();
    ASSERT_EQ(seen.size(), 1000u);
    for (int i = 0; i < 1000; ++i) EXPECT_EQ(seen[static_cast<std::size_t>(i)], i);
    for (const auto& id : threads) EXPECT_EQ(id, std::this_thread::get_id());
}

TEST(SdkCallbackQueueTest, CallbacksPostedWhileRunningWaitForTheNextRun) {
    auto queue = CallbackQueue::Create();
    int runs = 0;
    queue->Post([&] {
        ++runs;
        queue->Post([&] { ++runs; });
    });
    EXPECT_EQ(queue->RunPending(), 1u);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(queue->RunPending(), 1u);
    EXPECT_EQ(runs, 2);
}

TEST(SdkCallbackQueueTest, AClosedOrDroppedQueueDropsWhatComes) {
    int runs = 0;
    auto queue = CallbackQueue::Create();
    const auto wrapped = queue->Wrap(std::function<void()>([&] { ++runs; }));
    wrapped();
    queue->Close();
    wrapped();
    EXPECT_EQ(queue->RunPending(), 0u);
    queue.reset();
    std::thread([&] { wrapped(); }).join();
    EXPECT_EQ(runs, 0);
}

}  // namespace
