/*
 * Reduces the stored integer to a yes or no, where every nonzero value, not just 1, means opted
 * out.
 */
#include "analytics/AnalyticsConsent.h"

#include "analytics/AnalyticsServices.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Preferences.h"

bool AnalyticsConsent::IsOptedOut(const Preferences& preferences) {
    return preferences.IsUnreadable(KEY) || preferences.GetInt(KEY, 0) != 0;
}

void AnalyticsConsent::KeepUnreadableAsOptedOut(Preferences& preferences) {
    if (!preferences.IsUnreadable(KEY)) return;
    Log::Warning(std::string("the analytics choice (") + KEY +
                 ") could not be read from the preferences; analytics stay off until the player turns them on");
    preferences.SetInt(KEY, 1);
}

void AnalyticsConsent::SetOptedOut(Engine& engine, bool optedOut) {
    Preferences& preferences = engine.GetPreferences();
    preferences.SetInt(KEY, optedOut ? 1 : 0);
    preferences.Flush();
    // ApplyConsent takes no argument and reads the preference back, so the choice must be stored
    // before this call. Without a registered instance only the preference changes.
    if (AnalyticsServices* services = AnalyticsServices::Instance) services->ApplyConsent();
}
