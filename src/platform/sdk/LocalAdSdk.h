// The ad SDK of desktop builds: every load succeeds at once with a simulated rewarded ad,
// which shows as a SimulatedAdPanel in the window. The simulated ad earns nothing, so it never
// reports a paid impression. Every call is kept in the outbox.
#pragma once

#include <memory>

#include "platform/sdk/AdSdk.h"

class Engine;
class Outbox;

class LocalAdSdk final : public AdSdk {
public:
    // The outbox is shared with the ads, which may outlive the SDK.
    LocalAdSdk(Engine& engine, std::shared_ptr<Outbox> outbox) : engine(engine), outbox(std::move(outbox)) {}

    void Initialize(std::function<void()> onInitComplete) override;
    void LoadRewardedAd(std::string_view adUnitId, const AdRequest& request, RewardedAdLoadCallback onLoaded) override;

private:
    Engine& engine;
    std::shared_ptr<Outbox> outbox;
    int loads = 0;
};
