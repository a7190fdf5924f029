// The social SDK as the game sees it: it is initialised once (with a callback when its
// start-up finished and one when it hides or shows the game), told when the app was
// activated, and given app events by name. Callbacks may come on any thread.
#pragma once

#include <functional>
#include <string_view>

class SocialSdk {
public:
    virtual ~SocialSdk() = default;
    virtual bool IsInitialized() const = 0;
    virtual void Init(std::function<void()> onInitComplete, std::function<void(bool isGameShown)> onHideApp) = 0;
    virtual void ActivateApp() = 0;
    // An app event with no value and no parameters.
    virtual void LogAppEvent(std::string_view name) = 0;
};
