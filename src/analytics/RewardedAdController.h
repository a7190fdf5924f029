// Keeps one rewarded video ad of the ad SDK loaded, shows it on request, loads the next one
// when the shown one closes or fails to show, and reports every paid impression to the
// attribution SDK as ad revenue in the ad value's own currency. Watching to the end only
// raises the reward flag, which the next frame clears. The ad SDK may call back on its own
// thread: every callback is queued and runs on the main thread in this component's frame,
// and is dropped once the component is gone; the flag is only touched under the lock.
#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/Component.h"
#include "platform/sdk/AdSdk.h"

class CallbackQueue;

class RewardedAdController : public Component {
public:
    // The operator's ad account settings, set from the operator settings when a copy wakes.
    static inline thread_local std::string APP_ID;
    static inline thread_local std::string REWARDED_AD_UNIT_ID;

    std::shared_ptr<RewardedAd> rewarded;  // the ad ready to show, if any

    void LoadRewardedAd();
    // Shows the loaded ad when it can be shown; otherwise does nothing.
    void ShowRewardedAd();

    bool AdClosed() const;          // the reward flag
    bool AdShowing() const { return showing; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnLoaded(std::shared_ptr<RewardedAd> ad, const std::optional<AdError>& error);
    void RegisterReloadHandler(const std::shared_ptr<RewardedAd>& ad);
    void OnPaid(const AdValue& value);

    mutable std::mutex lock;
    bool adClosed = false;  // guarded by `lock`
    bool showing = false;
    std::shared_ptr<CallbackQueue> queue;
};
