/*
 * Both clicks run the SettingOnOff base's handling and nothing more.
 */
#include "shell/SFXOnOFF.h"

void SFXOnOFF::OnClick() { SettingOnOff::OnClick(); }

void SFXOnOFF::OffClick() { SettingOnOff::OffClick(); }
