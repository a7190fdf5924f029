/*
 * Loads the stored settings and carries out the popup's switches on Current, the settings of this
 * thread's game. FromPreferences only returns values; the drawing sees them once Present copies
 * them to the engine. Each setter changes Current first and stores last, and those that affect the
 * drawing call Present in between.
 */
#include "core/ComfortSettings.h"

#include <algorithm>

#include "core/FastForward.h"
#include "platform/Engine.h"
#include "platform/Preferences.h"

ComfortSettings ComfortSettings::FromPreferences(const Preferences& preferences) {
    ComfortSettings settings;
    settings.reduceMotion = preferences.GetInt(REDUCE_MOTION_KEY, 0) == 1;
    const int32_t size = preferences.GetInt(TEXT_SIZE_KEY, 100);
    // A stored number that is not in the list, such as 120, counts as 100.
    settings.textSize = IsTextSize(size) ? size : 100;
    settings.keepFast = preferences.GetInt(KEEP_FAST_KEY, 1) != 0;
    return settings;
}

bool ComfortSettings::IsTextSize(int32_t percent) {
    return std::find(TEXT_SIZES.begin(), TEXT_SIZES.end(), percent) != TEXT_SIZES.end();
}

int32_t ComfortSettings::NextTextSize(int32_t percent) {
    const auto at = std::find(TEXT_SIZES.begin(), TEXT_SIZES.end(), percent);
    // The first test must come first, since at + 1 may not be formed from end(). So 100 gives 115,
    // while 130 and an unlisted 120 both give 100.
    if (at == TEXT_SIZES.end() || at + 1 == TEXT_SIZES.end()) return TEXT_SIZES.front();
    return *(at + 1);
}

void ComfortSettings::Present(Engine& engine) const {
    Presentation& presentation = engine.GetPresentation();
    presentation.reduceMotion = reduceMotion;
    presentation.textScale = static_cast<float>(textSize) / 100.0f;
}

namespace {

void Store(Engine& engine, const char* key, int32_t value) {
    Preferences& preferences = engine.GetPreferences();
    preferences.SetInt(key, value);
    preferences.Flush();
}

}  // namespace

void ComfortSettings::SetReduceMotion(Engine& engine, bool on) {
    Current.reduceMotion = on;
    Current.Present(engine);
    Store(engine, REDUCE_MOTION_KEY, on ? 1 : 0);
}

void ComfortSettings::SetTextSize(Engine& engine, int32_t percent) {
    Current.textSize = IsTextSize(percent) ? percent : 100;
    Current.Present(engine);
    // Stores the checked size, not the argument, so the preference matches what is on screen.
    Store(engine, TEXT_SIZE_KEY, Current.textSize);
}

// Keeping starts from the ×2 as it is now: it is what the next run and session will find.
void ComfortSettings::SetKeepFast(Engine& engine, bool on) {
    Current.keepFast = on;
    Store(engine, KEEP_FAST_KEY, on ? 1 : 0);
    // FastForward::Set writes this key only while keepFast is on, so the stored value may be out
    // of date by now. Without a FastForward, 0 is stored.
    if (on) Store(engine, FAST_KEY, FastForward::Instance && FastForward::Instance->IsOn() ? 1 : 0);
}
