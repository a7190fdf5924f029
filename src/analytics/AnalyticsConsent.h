// The player's choice about analytics, kept in the preferences under "AnalyticsOptOut"
// (1: opted out; absent or 0: analytics on). While opted out the local SDKs write nothing to
// the outbox. The settings popup's switch calls SetOptedOut. The switch fails closed: a value
// the preferences could not read (a bad member, a file that could not be read at all) counts
// as opted out, and is stored as such when the analytics start.
#pragma once

class Engine;
class Preferences;

class AnalyticsConsent {
public:
    static constexpr const char* KEY = "AnalyticsOptOut";

    static bool IsOptedOut(const Preferences& preferences);
    // Stores an unreadable choice as opted out (logged), so it stays so after the file is
    // written again without it. Nothing else changes.
    static void KeepUnreadableAsOptedOut(Preferences& preferences);
    // Stores the choice (flushed at once) and applies it to the running SDKs.
    static void SetOptedOut(Engine& engine, bool optedOut);
};
