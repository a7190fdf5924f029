#include "analytics/SessionTimeEvent.h"

#include <cmath>
#include <limits>

#include "analytics/AnalyticsServices.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/sdk/AttributionSdk.h"
#include "platform/sdk/SdkRegistry.h"
#include "platform/sdk/SocialSdk.h"

std::string SessionTimeEvent::KeyOfIdx(int idx) {
    return std::string(KeyPrefix) + std::to_string(Events[static_cast<std::size_t>(idx)].Minute) + "_Send";
}

void SessionTimeEvent::Awake() {
    if (!KeepFirstInstance(Instance)) return;
    const OperatorSettings& settings = AnalyticsServices::Settings();
    for (SessionTimeEventInfo& info : Events)
        info.AttributionToken = settings.SessionTimeToken(info.Minute, info.AttributionToken);

    Preferences& preferences = GetEngine().GetPreferences();
    // The last milestone whose mark was read: the total was at least that long.
    int32_t markedMinute = 0;
    for (std::size_t i = 0; i < Events.size(); ++i)
        if (preferences.HasKey(KeyOfIdx(static_cast<int>(i)))) markedMinute = Events[i].Minute;
    KeepUnreadableMarksAsSent(preferences);

    lastSaved = std::max(0, preferences.GetInt(KeySessionTimeSecond, 0));
    if (preferences.IsUnreadable(KeySessionTimeSecond)) {
        lastSaved = markedMinute * 60;
        Log::Warning("the play time (" + KeySessionTimeSecond + ") could not be read from the preferences; it goes on from " +
                     std::to_string(lastSaved) + " s, the last milestone marked as sent, and no milestone is sent twice");
    }
    sessionTime = lastSaved;
    lastWhole = lastSaved;
    while (evtIdx < static_cast<int32_t>(Events.size()) && preferences.HasKey(KeyOfIdx(evtIdx))) ++evtIdx;
}

void SessionTimeEvent::KeepUnreadableMarksAsSent(Preferences& preferences) {
    // A mark that cannot be read may stand for a milestone already sent: sending it again
    // would count the player twice, so it counts as sent and is stored so.
    std::string keys;
    for (std::size_t i = 0; i < Events.size(); ++i) {
        const std::string key = KeyOfIdx(static_cast<int>(i));
        if (!preferences.IsUnreadable(key)) continue;
        keys += (keys.empty() ? "" : ", ") + key;
        preferences.SetInt(key, 1);
    }
    if (keys.empty()) return;
    Log::Warning("the play-time milestone marks " + keys +
                 " could not be read from the preferences; they count as sent, so those milestones are not sent again");
    preferences.Flush();
}

void SessionTimeEvent::Update() {
    sessionTime += GetEngine().GetTime().unscaledDeltaTime;
    // The whole seconds, without cutting the fraction off the total itself.
    // A new whole second of play happens once a second, even past the largest stored count.
    const double whole = std::floor(sessionTime);
    if (whole <= lastWhole) return;
    lastWhole = whole;
    // The stored count saturates at the integer's top; it is written and logged only when it
    // grows, so a saturated total is not written again every second.
    constexpr int32_t most = std::numeric_limits<int32_t>::max();
    const int32_t count = whole >= static_cast<double>(most) ? most : static_cast<int32_t>(whole);
    if (count > lastSaved) {
        lastSaved = count;
        GetEngine().GetPreferences().SetInt(KeySessionTimeSecond, lastSaved);
        Log::Trace("Session Time : " + std::to_string(lastSaved));  // one a second: verbose logs only
    }
    if (evtIdx >= static_cast<int32_t>(Events.size())) return;
    if (whole / 60 >= Events[static_cast<std::size_t>(evtIdx)].Minute) {
        SendEvent(evtIdx);
        ++evtIdx;
    }
}

void SessionTimeEvent::SendEvent(int idx) {
    const SessionTimeEventInfo& info = Events[static_cast<std::size_t>(idx)];
    Log::Info("Send Session Time Event : " + std::to_string(idx));
    SdkRegistry::Attribution().TrackEvent(AttributionEvent(info.AttributionToken));
    SdkRegistry::Social().LogAppEvent(info.SocialEventKey);
    Preferences& preferences = GetEngine().GetPreferences();
    preferences.SetInt(KeyOfIdx(idx), 1);
    preferences.Flush();  // the mark reaches the disk before anything can kill the game
}

void SessionTimeEvent::OnApplicationPause(bool paused) {
    if (paused) GetEngine().GetPreferences().Flush();
}

void SessionTimeEvent::OnApplicationQuit() { GetEngine().GetPreferences().Flush(); }
