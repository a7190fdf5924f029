// The sound effects' pair of check marks in the settings popup; it behaves as its base does.
#pragma once

#include "shell/SettingOnOff.h"

class SFXOnOFF : public SettingOnOff {
public:
    using SettingOnOff::SettingOnOff;

    void OnClick() override;
    void OffClick() override;
};
