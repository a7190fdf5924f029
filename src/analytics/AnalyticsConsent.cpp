#include "analytics/AnalyticsConsent.h"

#include "analytics/AnalyticsServices.h"
#include "platform/Engine.h"

bool AnalyticsConsent::IsOptedOut(const Preferences& preferences) { return preferences.GetInt(KEY, 0) != 0; }

void AnalyticsConsent::SetOptedOut(Engine& engine, bool optedOut) {
    Preferences& preferences = engine.GetPreferences();
    preferences.SetInt(KEY, optedOut ? 1 : 0);
    preferences.Flush();
    if (AnalyticsServices* services = AnalyticsServices::Instance) services->ApplyConsent();
}
