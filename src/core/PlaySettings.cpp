#include "core/PlaySettings.h"

#include "platform/Preferences.h"

PlaySettings PlaySettings::FromPreferences(const Preferences& preferences) {
    PlaySettings settings;
    settings.lesson = preferences.GetInt(LESSON_KEY, 1) != 0;
    settings.buffer = preferences.GetInt(BUFFER_KEY, 1) != 0;
    settings.rescue = preferences.GetInt(RESCUE_KEY, 1) != 0;
    settings.points = preferences.GetInt(POINTS_KEY, 1) != 0;
    return settings;
}
