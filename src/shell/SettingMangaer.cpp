/*
 * LoadAndApply has an empty body, so calling it changes nothing.
 */
#include "shell/SettingMangaer.h"

void SettingMangaer::LoadAndApply() {}
