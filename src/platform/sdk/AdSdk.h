// The ad SDK as the game sees it: initialised once, it loads rewarded video ads for an ad
// unit; a loaded ad can be shown once, reports when its full-screen content closes or fails
// and when its impression was paid, and is destroyed when the game is done with it.
// Every callback may come on the SDK's own thread: callers queue them for their main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// The value of one paid impression: the amount in micro-units of the currency (1,000,000
// micro-units are one unit), as ad networks report it, and the ISO 4217 currency code.
struct AdValue {
    int64_t valueMicros = 0;
    std::string currencyCode;
};

struct AdError {
    int32_t code = 0;
    std::string message;
    std::string ToString() const;
};

// Where a loaded ad came from, for the log.
struct ResponseInfo {
    std::string responseId;
    std::string adSource;
    std::string ToString() const;
};

struct AdRequest {
    std::string keyword;  // empty: a default request
};

class RewardedAd {
public:
    virtual ~RewardedAd() = default;
    virtual bool CanShowAd() const = 0;
    // Shows the ad; `onUserEarnedReward` runs when the viewer watched it to the end.
    virtual void Show(std::function<void()> onUserEarnedReward) = 0;
    virtual void SetOnAdFullScreenContentClosed(std::function<void()> handler) = 0;
    virtual void SetOnAdFullScreenContentFailed(std::function<void(const AdError&)> handler) = 0;
    virtual void SetOnAdPaid(std::function<void(const AdValue&)> handler) = 0;
    virtual std::optional<ResponseInfo> GetResponseInfo() const = 0;
    // Frees the ad; nothing more is reported for it.
    virtual void Destroy() = 0;
};

using RewardedAdLoadCallback = std::function<void(std::shared_ptr<RewardedAd> ad, std::optional<AdError> error)>;

class AdSdk {
public:
    virtual ~AdSdk() = default;
    virtual void Initialize(std::function<void()> onInitComplete) = 0;
    virtual AdRequest BuildRequest() const { return {}; }
    virtual void LoadRewardedAd(std::string_view adUnitId, const AdRequest& request, RewardedAdLoadCallback onLoaded) = 0;
};
