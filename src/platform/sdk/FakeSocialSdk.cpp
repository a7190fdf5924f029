/*
 * Counts calls and stores the two callbacks from Init, which run only when the test calls
 * FinishInit or HideApp. A later Init replaces both callbacks.
 */
#include "platform/sdk/FakeSocialSdk.h"

void FakeSocialSdk::Init(std::function<void()> onInitComplete, std::function<void(bool)> onHideApp) {
    const std::lock_guard guard(mutex);
    ++inits;
    onInit = std::move(onInitComplete);
    onHide = std::move(onHideApp);
}

void FakeSocialSdk::ActivateApp() {
    const std::lock_guard guard(mutex);
    ++activations;
}

void FakeSocialSdk::LogAppEvent(std::string_view name) {
    const std::lock_guard guard(mutex);
    events.emplace_back(name);
}

int FakeSocialSdk::InitCount() const {
    const std::lock_guard guard(mutex);
    return inits;
}

int FakeSocialSdk::Activations() const {
    const std::lock_guard guard(mutex);
    return activations;
}

std::vector<std::string> FakeSocialSdk::AppEvents() const {
    const std::lock_guard guard(mutex);
    return events;
}

void FakeSocialSdk::FinishInit(bool success) {
    // Set before the callback, so that code asking IsInitialized inside it sees the outcome. A
    // failed start-up calls it too.
    initialized = success;
    if (onInit) onInit();
}

void FakeSocialSdk::HideApp(bool isGameShown) {
    if (onHide) onHide(isGameShown);
}
