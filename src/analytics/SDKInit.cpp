/*
 * Brings up two SDKs from Awake by different routes. The social SDK initializes asynchronously and
 * answers through the queue that Update drains, while the attribution SDK gets a configuration of
 * static callbacks and starts without waiting for the social one. The remaining code turns
 * reported data into log lines, leaving out optional fields that have no value. A thread-local
 * flag makes the first copy the one that runs all this, and that copy's removal clears it.
 */
#include "analytics/SDKInit.h"

#include <string>

#include "analytics/AnalyticsServices.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/sdk/CallbackQueue.h"
#include "platform/sdk/SdkRegistry.h"
#include "platform/sdk/SocialSdk.h"

namespace {

// An empty optional writes no line at all, so a missing field differs in the log from one that is
// present but blank.
void LineIfPresent(const char* prefix, const std::optional<std::string>& item) {
    if (item) Log::Info(prefix + *item);
}

// The -1 indent keeps the JSON on one line. The replace handler substitutes invalid UTF-8, on
// which dump would otherwise throw.
void ResponseIfPresent(const std::optional<nlohmann::json>& response) {
    if (response) Log::Info("JsonResponse: " + response->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

// The SDK's own messages, one log line each.
void SdkLogLine(std::string_view message) {
    // Works on a copy because the view is read-only. Each break character becomes its own space,
    // so a "\r\n" turns into two spaces.
    std::string line(message);
    for (char& c : line)
        if (c == '\n' || c == '\r') c = ' ';
    Log::Info(line);
}

}  // namespace

void SDKInit::Awake() {
    // A later copy leaves here with no queue and runsStartUp false, which is why Update and
    // OnDestroy test both before acting.
    if (initialized) return;
    initialized = true;
    runsStartUp = true;
    GetEngine().DontDestroyOnLoad(GetGameObject());
    queue = CallbackQueue::Create();

    SocialSdk& social = SdkRegistry::Social();
    // An SDK that is already up needs only the activation; otherwise InitCallback does it once
    // initialization has reported back.
    if (social.IsInitialized()) {
        social.ActivateApp();
    } else {
        social.Init(queue->Wrap(std::function<void()>([this] { InitCallback(); })),
                    queue->Wrap(std::function<void(bool)>([this](bool shown) { OnHideApp(shown); })));
    }
    AttributionInit();
}

void SDKInit::Update() {
    if (queue) queue->RunPending();
}

void SDKInit::OnDestroy() {
    // The social SDK's callbacks capture this, so the queue is closed before it is released.
    if (queue) queue->Close();
    queue.reset();
    // Only the copy that ran the start-up resets the flag; if an inert copy did, the next SDKInit
    // would start both SDKs again.
    if (runsStartUp) initialized = false;
}

void SDKInit::AttributionInit() {
    Log::Info("Starting the attribution SDK");
    const OperatorSettings& settings = AnalyticsServices::Settings();
    // Checked before the configuration is built, and the message names the rule without printing
    // the token.
    if (!OperatorSettings::IsValidAppToken(settings.appToken)) {
        Log::Error("The attribution SDK is not started: the app token of the operator settings is missing or "
                   "not 12 lowercase letters or digits");
        return;
    }
    AttributionConfig config(settings.appToken, AttributionEnvironment::Production);
    config.logLevel = AttributionLogLevel::Verbose;
    // The delegates are plain static functions that capture no component, so they stay callable
    // after this SDKInit is gone and need no queue.
    config.logDelegate = SdkLogLine;
    config.eventSuccessDelegate = EventSuccessCallback;
    config.eventFailureDelegate = EventFailureCallback;
    config.sessionSuccessDelegate = SessionSuccessCallback;
    config.sessionFailureDelegate = SessionFailureCallback;
    config.deferredDeeplinkDelegate = DeferredDeeplinkCallback;
    config.attributionChangedDelegate = AttributionChangedCallback;
    SdkRegistry::Attribution().Start(std::move(config));
}

void SDKInit::InitCallback() {
    SocialSdk& social = SdkRegistry::Social();
    if (social.IsInitialized())
        social.ActivateApp();
    else
        Log::Warning("Failed to initialize the social SDK");
}

// The argument is true when the game is visible, despite the method's name. Hiding stops scaled
// time, and showing sets the scale to exactly 1, not to the value it had before.
void SDKInit::OnHideApp(bool isGameShown) { GetEngine().SetTimeScale(isGameShown ? 1.0f : 0.0f); }

void SDKInit::AttributionChangedCallback(const AttributionData& attribution) {
    Log::Info("Attribution changed!");
    LineIfPresent("Tracker name: ", attribution.trackerName);
    LineIfPresent("Tracker token: ", attribution.trackerToken);
    LineIfPresent("Network: ", attribution.network);
    LineIfPresent("Campaign: ", attribution.campaign);
    LineIfPresent("Adgroup: ", attribution.adgroup);
    LineIfPresent("Creative: ", attribution.creative);
    LineIfPresent("Click label: ", attribution.clickLabel);
    LineIfPresent("ADID: ", attribution.adid);
}

namespace {

// Serves success and failure alike: EventFailureCallback passes its data through the success
// type's fields, then adds the WillRetry line itself.
void EventLines(const char* heading, const EventSuccessData& data) {
    Log::Info(heading);
    LineIfPresent("Message: ", data.message);
    LineIfPresent("Timestamp: ", data.timestamp);
    LineIfPresent("Adid: ", data.adid);
    LineIfPresent("EventToken: ", data.eventToken);
    LineIfPresent("CallbackId: ", data.callbackId);
    ResponseIfPresent(data.jsonResponse);
}

// The session counterpart, which has no event token or callback id to write.
void SessionLines(const char* heading, const SessionSuccessData& data) {
    Log::Info(heading);
    LineIfPresent("Message: ", data.message);
    LineIfPresent("Timestamp: ", data.timestamp);
    LineIfPresent("Adid: ", data.adid);
    ResponseIfPresent(data.jsonResponse);
}

}  // namespace

void SDKInit::EventSuccessCallback(const EventSuccessData& eventSuccess) {
    EventLines("Event tracked successfully!", eventSuccess);
}

void SDKInit::EventFailureCallback(const EventFailureData& eventFailure) {
    EventLines("Event tracking failed!", eventFailure);
    Log::Info(std::string("WillRetry: ") + (eventFailure.willRetry ? "True" : "False"));
}

void SDKInit::SessionSuccessCallback(const SessionSuccessData& sessionSuccess) {
    SessionLines("Session tracked successfully!", sessionSuccess);
}

void SDKInit::SessionFailureCallback(const SessionFailureData& sessionFailure) {
    SessionLines("Session tracking failed!", sessionFailure);
    Log::Info(std::string("WillRetry: ") + (sessionFailure.willRetry ? "True" : "False"));
}

// Unlike the optional fields above, a missing link still gets a line of its own, so the log shows
// that the callback came without one.
void SDKInit::DeferredDeeplinkCallback(const std::optional<std::string>& deeplinkURL) {
    Log::Info("Deferred deeplink reported!");
    Log::Info(deeplinkURL ? "Deeplink URL: " + *deeplinkURL : std::string("Deeplink URL is null!"));
}
