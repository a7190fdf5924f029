#include "analytics/AttributionEventManager.h"

#include "analytics/AnalyticsServices.h"
#include "platform/Engine.h"
#include "platform/sdk/AttributionSdk.h"
#include "platform/sdk/SdkRegistry.h"

void AttributionEventManager::Awake() {
    if (Instance) {
        GetEngine().Destroy(GetGameObject());
        GetGameObject().SetActive(false);
        return;
    }
    RegisterInstance(Instance);
    GetEngine().DontDestroyOnLoad(GetGameObject());
}

void AttributionEventManager::Start() { TrackRunEvent(); }

void AttributionEventManager::TrackRunEvent() {
    SdkRegistry::Attribution().TrackEvent(AttributionEvent(AnalyticsServices::Settings().runEventToken));
}
