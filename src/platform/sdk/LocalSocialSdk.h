// The social SDK of desktop builds: initialises at once and keeps every call in the outbox.
#pragma once

#include <atomic>

#include "platform/sdk/SocialSdk.h"

class Outbox;

class LocalSocialSdk final : public SocialSdk {
public:
    explicit LocalSocialSdk(Outbox& outbox) : outbox(outbox) {}

    bool IsInitialized() const override { return initialized; }
    // Reports the start-up as finished before it returns; never hides the game.
    void Init(std::function<void()> onInitComplete, std::function<void(bool)> onHideApp) override;
    void ActivateApp() override;
    void LogAppEvent(std::string_view name) override;

private:
    Outbox& outbox;
    std::atomic<bool> initialized{false};
};
