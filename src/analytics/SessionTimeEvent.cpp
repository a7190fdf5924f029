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

    const Preferences& preferences = GetEngine().GetPreferences();
    lastSaved = std::max(0, preferences.GetInt(KeySessionTimeSecond, 0));
    sessionTime = lastSaved;
    lastWhole = lastSaved;
    while (evtIdx < static_cast<int32_t>(Events.size()) && preferences.HasKey(KeyOfIdx(evtIdx))) ++evtIdx;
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
        Log::Detail("Session Time : " + std::to_string(lastSaved));  // one a second: the file only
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
