// The music's pair of check marks in the settings popup; it behaves as its base does.
#pragma once

#include "sound/SettingOnOff.h"

class BgmOnOff : public SettingOnOff {
public:
    using SettingOnOff::SettingOnOff;

    void OnClick() override;
    void OffClick() override;
};
