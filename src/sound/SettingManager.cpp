/*
 * LoadAndApply is empty, so calling it changes no setting.
 */
#include "sound/SettingManager.h"

void SettingManager::LoadAndApply() {}
