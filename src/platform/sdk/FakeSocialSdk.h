// A scriptable social SDK for tests: records initialisations, activations and app events;
// the test finishes the start-up (successfully or not) and hides or shows the game, from
// any thread.
#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "platform/sdk/SocialSdk.h"

class FakeSocialSdk final : public SocialSdk {
public:
    std::atomic<bool> initialized{false};  // what IsInitialized reports

    bool IsInitialized() const override { return initialized; }
    void Init(std::function<void()> onInitComplete, std::function<void(bool)> onHideApp) override;
    void ActivateApp() override;
    void LogAppEvent(std::string_view name) override;

    int InitCount() const;
    int Activations() const;
    std::vector<std::string> AppEvents() const;

    // Sets `initialized` to `success` and calls the start-up callback.
    void FinishInit(bool success);
    void HideApp(bool isGameShown);

private:
    mutable std::mutex mutex;
    std::function<void()> onInit;
    std::function<void(bool)> onHide;
    int inits = 0;
    int activations = 0;
    std::vector<std::string> events;
};
