// A switch of the settings popup for one of the player's comfort settings (reduced motion,
// keeping the ×2): it shows the control of the setting's state, and pressing it flips the
// setting, which stores it.
#pragma once

#include "platform/Component.h"

class Button;
class Engine;

class ComfortSwitch : public Component {
public:
    using Read = bool (*)();
    using Write = void (*)(Engine& engine, bool on);

    struct Fields {
        Button* onButton = nullptr;   // shown while the setting is on; pressing it turns it off
        Button* offButton = nullptr;  // shown while it is off; pressing it turns it on
        Read read = nullptr;
        Write write = nullptr;
    };
    explicit ComfortSwitch(Fields fields) : fields(fields) {}

    void Awake() override;
    void OnEnable() override;

private:
    void Set(bool on);
    void Show(bool on);

    Fields fields;
};
