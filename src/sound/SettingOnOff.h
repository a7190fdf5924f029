// A pair of check marks for a settings popup: pressing "on" shows the on mark and hides the
// off mark, and the other way round. It only changes what it shows; the stored sound settings
// and the audio player are the sound switch's business.
#pragma once

#include "platform/Component.h"

class Button;
class GameObject;

class SettingOnOff : public Component {
public:
    struct Fields {
        Button* On = nullptr;
        Button* Off = nullptr;
        GameObject* OnCheck = nullptr;
        GameObject* OffCheck = nullptr;
    };
    explicit SettingOnOff(Fields fields) : fields(fields) {}

    void Awake() override;

    virtual void OnClick();
    virtual void OffClick();

protected:
    Fields fields;
};
