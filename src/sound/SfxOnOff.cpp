/*
 * Adds nothing to the base: both presses end in SettingOnOff's mark swap.
 */
#include "sound/SfxOnOff.h"

void SfxOnOff::OnClick() { SettingOnOff::OnClick(); }

void SfxOnOff::OffClick() { SettingOnOff::OffClick(); }
