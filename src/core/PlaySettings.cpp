/*
 * Builds a player's settings from the stored preferences. Each key is read as an integer with 1 as
 * the fallback, so a missing key leaves its setting on and only a stored 0 turns it off.
 */
#include "core/PlaySettings.h"

#include "platform/Preferences.h"

PlaySettings PlaySettings::FromPreferences(const Preferences& preferences) {
    PlaySettings settings;
    settings.lesson = preferences.GetInt(LESSON_KEY, 1) != 0;
    settings.buffer = preferences.GetInt(BUFFER_KEY, 1) != 0;
    settings.rescue = preferences.GetInt(RESCUE_KEY, 1) != 0;
    settings.aim = preferences.GetInt(AIM_KEY, 1) != 0;
    settings.match = preferences.GetInt(MATCH_KEY, 1) != 0;
    settings.preview = preferences.GetInt(PREVIEW_KEY, 1) != 0;
    settings.curve = preferences.GetInt(CURVE_KEY, 1) != 0;
    settings.keepRun = preferences.GetInt(KEEP_RUN_KEY, 1) != 0;
    settings.points = preferences.GetInt(POINTS_KEY, 1) != 0;
    return settings;
}
