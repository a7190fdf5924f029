/*
 * Keeps the first configuration it is started with and uses its presence as the started flag.
 * Tracking calls append to lists that tests read back as copies, while the Deliver methods go the
 * other way and call the delegates held in that configuration.
 */
#include "platform/sdk/FakeAttributionSdk.h"

void FakeAttributionSdk::Start(AttributionConfig value) {
    const std::lock_guard guard(mutex);
    ++starts;
    // Only the first configuration is kept, though every call counts: after two starts StartCount
    // gives 2 and Config still returns the first.
    if (!config) config = std::move(value);
}

bool FakeAttributionSdk::IsStarted() const {
    const std::lock_guard guard(mutex);
    return config.has_value();
}

void FakeAttributionSdk::TrackEvent(const AttributionEvent& event) {
    const std::lock_guard guard(mutex);
    // Before the first start an event leaves no trace, as the interface demands; TrackAdRevenue
    // applies the same rule.
    if (config) events.push_back(event.eventToken);
}

void FakeAttributionSdk::TrackAdRevenue(const AdRevenueRecord& record) {
    const std::lock_guard guard(mutex);
    if (config) revenue.push_back(record);
}

int FakeAttributionSdk::StartCount() const {
    const std::lock_guard guard(mutex);
    return starts;
}

std::vector<std::string> FakeAttributionSdk::EventTokens() const {
    const std::lock_guard guard(mutex);
    return events;
}

std::vector<AdRevenueRecord> FakeAttributionSdk::AdRevenue() const {
    const std::lock_guard guard(mutex);
    return revenue;
}

void FakeAttributionSdk::DeliverLog(std::string_view message) const {
    // Does nothing before a start or when the delegate was left empty, since calling an empty
    // std::function would throw. The mutex is not held here, so a delegate may itself call
    // TrackEvent or another locking method. The other Deliver methods work alike.
    if (config && config->logDelegate) config->logDelegate(message);
}
void FakeAttributionSdk::DeliverAttributionChanged(const AttributionData& data) const {
    if (config && config->attributionChangedDelegate) config->attributionChangedDelegate(data);
}
void FakeAttributionSdk::DeliverEventSuccess(const EventSuccessData& data) const {
    if (config && config->eventSuccessDelegate) config->eventSuccessDelegate(data);
}
void FakeAttributionSdk::DeliverEventFailure(const EventFailureData& data) const {
    if (config && config->eventFailureDelegate) config->eventFailureDelegate(data);
}
void FakeAttributionSdk::DeliverSessionSuccess(const SessionSuccessData& data) const {
    if (config && config->sessionSuccessDelegate) config->sessionSuccessDelegate(data);
}
void FakeAttributionSdk::DeliverSessionFailure(const SessionFailureData& data) const {
    if (config && config->sessionFailureDelegate) config->sessionFailureDelegate(data);
}
void FakeAttributionSdk::DeliverDeferredDeeplink(const std::optional<std::string>& url) const {
    if (config && config->deferredDeeplinkDelegate) config->deferredDeeplinkDelegate(url);
}
