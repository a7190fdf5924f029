/*
 * Both clicks go straight to the SettingOnOff base and add nothing.
 */
#include "shell/BGMOnOff.h"

void BGMOnOff::OnClick() { SettingOnOff::OnClick(); }

void BGMOnOff::OffClick() { SettingOnOff::OffClick(); }
