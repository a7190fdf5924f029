// The end popup's "Watch": plays the run that just ended again in the window. It is there only
// while the application has set a way to do that (onWatch); without one (QA scripts, the
// simulator, tests) the popup looks and behaves as it does without the button.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/Component.h"

class Button;
class Image;
class Label;

class WatchButton : public Component {
public:
    struct Fields {
        Button* button = nullptr;
        Image* image = nullptr;
        Label* caption = nullptr;
    };

    // Set by the application to start watching the run. It is called inside a frame (the
    // click's), so it should only note the request and act once the frame is over. One per
    // thread, like the managers' Instance, so engines on other threads never see it.
    static inline thread_local std::function<void()> onWatch;
    // Presses that reached a hook on this thread (the QA dump's watchPresses).
    static inline thread_local uint64_t presses = 0;

    explicit WatchButton(Fields fields) : fields(fields) {}

    void Awake() override;
    // Each time the popup shows: shown when a hook is set, hidden (not drawn, not pressable)
    // otherwise.
    void OnEnable() override;
    // A hook set or cleared while the popup shows takes effect in the next frame.
    void Update() override;

    bool Shown() const { return shown; }
    // Calls the hook, when the button is shown and one is set.
    void Watch();

private:
    void SetShown(bool value);

    Fields fields;
    bool shown = true;
};
