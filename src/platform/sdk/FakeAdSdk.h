// A scriptable ad SDK for tests: records initialisations and loads (with the thread each call
// came from); the test completes a load with a FakeRewardedAd or an error, and fires the ad's
// reward, closed, failed and paid notifications, from any thread.
#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/sdk/AdSdk.h"

class FakeRewardedAd final : public RewardedAd {
public:
    bool canShow = true;
    std::optional<ResponseInfo> responseInfo = ResponseInfo{"fake-response", "fake"};

    bool CanShowAd() const override { return canShow && !Destroyed(); }
    void Show(std::function<void()> onUserEarnedReward) override;
    void SetOnAdFullScreenContentClosed(std::function<void()> handler) override;
    void SetOnAdFullScreenContentFailed(std::function<void(const AdError&)> handler) override;
    void SetOnAdPaid(std::function<void(const AdValue&)> handler) override;
    std::optional<ResponseInfo> GetResponseInfo() const override { return responseInfo; }
    void Destroy() override;

    int Shows() const;
    bool Destroyed() const;

    // The notifications, as the SDK would send them (any thread).
    void EarnReward() const;
    void Close() const;
    void FailToShow(const AdError& error) const;
    void Pay(const AdValue& value) const;

private:
    mutable std::mutex mutex;
    std::function<void()> onReward, onClosed;
    std::function<void(const AdError&)> onFailed;
    std::function<void(const AdValue&)> onPaid;
    int shows = 0;
    bool destroyed = false;
};

class FakeAdSdk final : public AdSdk {
public:
    struct Load {
        std::string adUnitId;
        std::thread::id thread;
        RewardedAdLoadCallback onLoaded;
    };

    void Initialize(std::function<void()> onInitComplete) override;
    void LoadRewardedAd(std::string_view adUnitId, const AdRequest& request, RewardedAdLoadCallback onLoaded) override;

    int InitializeCount() const;
    std::vector<Load> Loads() const;
    // Completes the latest load (any thread).
    std::shared_ptr<FakeRewardedAd> CompleteLoad();
    void FailLoad(std::optional<AdError> error);

private:
    mutable std::mutex mutex;
    int initializations = 0;
    std::vector<Load> loads;
};
