// Adds up the player's real play time over every application run (time scale ignored), keeps
// the whole seconds in the preferences, and sends the play-time milestones (2, 5, 10, 20 and
// 30 minutes) once per installation, in order, at most one per whole second. The total is a
// double and keeps its fraction between frames; the store is flushed right after a milestone
// is marked as sent and when the application pauses or quits, so a killed game never sends a
// milestone twice. A total at the stored integer's top stays there: it is not written again,
// and due milestones still go one per whole second of play. A sent-mark the preferences
// could not read counts as sent; an unreadable total goes on from the last marked milestone.
// Lives in the start-up scene and survives scene loads; a later copy removes itself (a second
// one would count the time twice).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "analytics/SessionTimeEventInfo.h"
#include "platform/Component.h"
#include "platform/Preferences.h"

class SessionTimeEvent : public Component {
public:
    static inline thread_local SessionTimeEvent* Instance = nullptr;

    static constexpr const char* KeyPrefix = "SessionTime_";
    static inline const std::string KeySessionTimeSecond = std::string(KeyPrefix) + "TimeSecond";
    // The milestones in the order they are sent; the tokens come from the operator settings.
    static inline thread_local std::vector<SessionTimeEventInfo> Events{
        {2, "b2qmxa", "SESSION_TIME_2_MIN"},   {5, "z5wyjc", "SESSION_TIME_5_MIN"},
        {10, "m0rfq4", "SESSION_TIME_10_MIN"}, {20, "h9cxnp", "SESSION_TIME_20_MIN"},
        {30, "e4tgzv", "SESSION_TIME_30_MIN"}};

    // The sent-mark key of milestone `idx`: "SessionTime_{Minute}_Send".
    static std::string KeyOfIdx(int idx);
    // Sends milestone `idx` to both SDKs and marks it sent (flushed at once).
    void SendEvent(int idx);

    double SessionTime() const { return sessionTime; }
    int32_t LastSaved() const { return lastSaved; }
    int32_t EventIndex() const { return evtIdx; }

    void Awake() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    // Stores every sent-mark the preferences could not read as sent (one warning, flushed).
    static void KeepUnreadableMarksAsSent(Preferences& preferences);

    double sessionTime = 0;
    double lastWhole = 0;    // the whole seconds of sessionTime when a second last began
    int32_t lastSaved = 0;   // the whole seconds stored, at most INT32_MAX
    int32_t evtIdx = 0;
};
