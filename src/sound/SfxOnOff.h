// The sound effects' pair of check marks in the settings popup; it behaves as its base does.
#pragma once

#include "sound/SettingOnOff.h"

class SfxOnOff : public SettingOnOff {
public:
    using SettingOnOff::SettingOnOff;

    void OnClick() override;
    void OffClick() override;
};
