/*
 * Awake only settles which copy stays; the event goes out from Start, with the token that the
 * settings hold at that moment.
 */
#include "analytics/AttributionEventManager.h"

#include "analytics/AnalyticsServices.h"
#include "platform/Engine.h"
#include "platform/sdk/AttributionSdk.h"
#include "platform/sdk/SdkRegistry.h"

void AttributionEventManager::Awake() {
    if (!KeepFirstInstance(Instance)) return;
}

void AttributionEventManager::Start() { TrackRunEvent(); }

void AttributionEventManager::TrackRunEvent() {
    SdkRegistry::Attribution().TrackEvent(AttributionEvent(AnalyticsServices::Settings().runEventToken));
}
