// The ad provider the game may use one day: the operations in slot order and their two
// callback types. Nothing implements or calls it yet.
#pragma once

#include <functional>

using AdResume = std::function<void()>;
using RewardedAdResume = std::function<void(bool finished)>;

class IAdProvider {
public:
    virtual ~IAdProvider() = default;
    virtual void Initialize() = 0;
    virtual bool TryShowInterstitial(AdResume resume) = 0;
    virtual bool RewardedAdLoaded() = 0;
    virtual void TryShowRewarded(RewardedAdResume resume) = 0;
};
