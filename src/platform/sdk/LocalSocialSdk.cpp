/*
 * Writes each social call to the outbox, whether or not Init came first, and drops the hide
 * callback.
 */
#include "platform/sdk/LocalSocialSdk.h"

#include <string>

#include "platform/sdk/Outbox.h"

void LocalSocialSdk::Init(std::function<void()> onInitComplete, std::function<void(bool)>) {
    outbox.Append("social", "init");
    // Set before the callback runs, so IsInitialized is already true inside it.
    initialized = true;
    if (onInitComplete) onInitComplete();
}

void LocalSocialSdk::ActivateApp() { outbox.Append("social", "activateApp"); }

void LocalSocialSdk::LogAppEvent(std::string_view name) {
    outbox.Append("social", "logAppEvent", {{"eventName", std::string(name)}});
}
