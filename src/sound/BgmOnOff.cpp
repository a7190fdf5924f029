/*
 * Both presses pass straight to the base, which swaps the marks.
 */
#include "sound/BgmOnOff.h"

void BgmOnOff::OnClick() { SettingOnOff::OnClick(); }

void BgmOnOff::OffClick() { SettingOnOff::OffClick(); }
