// Starts the social SDK and the attribution SDK once per application run, and writes what the
// attribution SDK reports to the log. Lives in the start-up scene and survives scene loads; a
// later copy stays inert. The social SDK's callbacks are queued and run on the main thread in
// this component's frame; the attribution callbacks only write to the log, from any thread.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/Component.h"
#include "platform/sdk/AttributionSdk.h"

class CallbackQueue;

class SDKInit : public Component {
public:
    // True once a SDKInit has run its start-up in this run; cleared when that SDKInit goes
    // with its engine, so the next engine of the thread is a new run.
    static inline thread_local bool initialized = false;

    // Configures and starts the attribution SDK. An app token that is missing or not 12
    // lowercase letters or digits logs one error and the SDK is not started.
    static void AttributionInit();

    void InitCallback();
    void OnHideApp(bool isGameShown);

    static void AttributionChangedCallback(const AttributionData& attribution);
    static void EventSuccessCallback(const EventSuccessData& eventSuccess);
    static void EventFailureCallback(const EventFailureData& eventFailure);
    static void SessionSuccessCallback(const SessionSuccessData& sessionSuccess);
    static void SessionFailureCallback(const SessionFailureData& sessionFailure);
    static void DeferredDeeplinkCallback(const std::optional<std::string>& deeplinkURL);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    std::shared_ptr<CallbackQueue> queue;
    bool runsStartUp = false;
};
