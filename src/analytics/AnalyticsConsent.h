// The player's choice about analytics, kept in the preferences under "AnalyticsOptOut"
// (1: opted out; absent or 0: analytics on). While opted out the local SDKs write nothing to
// the outbox. The settings popup's switch calls SetOptedOut.
#pragma once

class Engine;
class Preferences;

class AnalyticsConsent {
public:
    static constexpr const char* KEY = "AnalyticsOptOut";

    static bool IsOptedOut(const Preferences& preferences);
    // Stores the choice (flushed at once) and applies it to the running SDKs.
    static void SetOptedOut(Engine& engine, bool optedOut);
};
