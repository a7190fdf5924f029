/*
 * Stands in for an ad SDK by storing the handlers it is given and calling them only when the test
 * asks. A load request is kept in `loads` until CompleteLoad or FailLoad answers it; the ad that
 * CompleteLoad returns is the same object the game received, so the test can then drive its
 * notifications. Each class guards its records with its own mutex.
 */
#include "platform/sdk/FakeAdSdk.h"

void FakeRewardedAd::Show(std::function<void()> onUserEarnedReward) {
    const std::lock_guard guard(mutex);
    // Nothing is displayed and CanShowAd is not consulted: each call counts, and a later one
    // replaces the reward handler.
    ++shows;
    onReward = std::move(onUserEarnedReward);
}

void FakeRewardedAd::SetOnAdFullScreenContentClosed(std::function<void()> handler) {
    const std::lock_guard guard(mutex);
    onClosed = std::move(handler);
}

void FakeRewardedAd::SetOnAdFullScreenContentFailed(std::function<void(const AdError&)> handler) {
    const std::lock_guard guard(mutex);
    onFailed = std::move(handler);
}

void FakeRewardedAd::SetOnAdPaid(std::function<void(const AdValue&)> handler) {
    const std::lock_guard guard(mutex);
    onPaid = std::move(handler);
}

void FakeRewardedAd::Destroy() {
    const std::lock_guard guard(mutex);
    destroyed = true;
}

int FakeRewardedAd::Shows() const {
    const std::lock_guard guard(mutex);
    return shows;
}

bool FakeRewardedAd::Destroyed() const {
    const std::lock_guard guard(mutex);
    return destroyed;
}

void FakeRewardedAd::EarnReward() const {
    std::function<void()> handler;
    {
        // The handler is copied under the lock and called after its release, because it may call
        // back into this ad. Destroy, for example, takes the same non-recursive mutex and would
        // deadlock. The other notifications follow the same pattern.
        const std::lock_guard guard(mutex);
        handler = onReward;
    }
    if (handler) handler();
}

void FakeRewardedAd::Close() const {
    std::function<void()> handler;
    {
        const std::lock_guard guard(mutex);
        handler = onClosed;
    }
    if (handler) handler();
}

void FakeRewardedAd::FailToShow(const AdError& error) const {
    std::function<void(const AdError&)> handler;
    {
        const std::lock_guard guard(mutex);
        handler = onFailed;
    }
    if (handler) handler(error);
}

void FakeRewardedAd::Pay(const AdValue& value) const {
    std::function<void(const AdValue&)> handler;
    {
        const std::lock_guard guard(mutex);
        handler = onPaid;
    }
    if (handler) handler(value);
}

void FakeAdSdk::Initialize(std::function<void()> onInitComplete) {
    {
        const std::lock_guard guard(mutex);
        ++initializations;
    }
    // Start-up completes at once, on the caller's thread and before Initialize returns, with the
    // mutex already free.
    if (onInitComplete) onInitComplete();
}

void FakeAdSdk::LoadRewardedAd(std::string_view adUnitId, const AdRequest&, RewardedAdLoadCallback onLoaded) {
    const std::lock_guard guard(mutex);
    loads.push_back({std::string(adUnitId), std::this_thread::get_id(), std::move(onLoaded)});
}

int FakeAdSdk::InitializeCount() const {
    const std::lock_guard guard(mutex);
    return initializations;
}

std::vector<FakeAdSdk::Load> FakeAdSdk::Loads() const {
    const std::lock_guard guard(mutex);
    return loads;
}

std::shared_ptr<FakeRewardedAd> FakeAdSdk::CompleteLoad() {
    RewardedAdLoadCallback callback;
    {
        const std::lock_guard guard(mutex);
        if (loads.empty()) return nullptr;
        // The load stays in the list, so Loads still shows it, and completing again calls the same
        // callback with a new ad. After loads A and B, both calls answer B.
        callback = loads.back().onLoaded;
    }
    auto ad = std::make_shared<FakeRewardedAd>();
    if (callback) callback(ad, std::nullopt);
    return ad;
}

void FakeAdSdk::FailLoad(std::optional<AdError> error) {
    RewardedAdLoadCallback callback;
    {
        const std::lock_guard guard(mutex);
        if (loads.empty()) return;
        callback = loads.back().onLoaded;
    }
    // The error is passed on as given, so nullopt lets a test deliver neither an ad nor an error.
    if (callback) callback(nullptr, std::move(error));
}
