/*
 * Turns attribution calls into outbox lines and log messages once Start has stored a
 * configuration. The stored configuration doubles as the started flag: until it exists, tracking
 * calls are dropped, not queued for later. Each public method locks the mutex first, and the
 * private logging step relies on that lock.
 */
#include "platform/sdk/LocalAttributionSdk.h"

#include "platform/sdk/Outbox.h"

// Call with the mutex held. The log delegate therefore runs under the lock too and must not call
// back into this object, since the mutex is not recursive.
void LocalAttributionSdk::Say(AttributionLogLevel level, std::string_view message) const {
    if (!config || !config->logDelegate || config->logLevel == AttributionLogLevel::Suppress) return;
    // Levels compare by numeric value; a message below the configured level is dropped.
    if (static_cast<int>(level) < static_cast<int>(config->logLevel)) return;
    config->logDelegate(message);
}

void LocalAttributionSdk::Start(AttributionConfig value) {
    const std::lock_guard guard(mutex);
    if (config) {
        // The first configuration stays in force, so this warning goes to the first log delegate.
        Say(AttributionLogLevel::Warn, "attribution SDK: already started; the second start is ignored");
        return;
    }
    config = std::move(value);
    outbox.Append("attribution", "start",
                  {{"appToken", config->appToken},
                   {"environment", AttributionEnvironmentName(config->environment)},
                   {"logLevel", AttributionLogLevelName(config->logLevel)}});
    Say(AttributionLogLevel::Info, std::string("attribution SDK: started in the ") +
                                       AttributionEnvironmentName(config->environment) +
                                       " environment; calls are kept in the local outbox");
}

bool LocalAttributionSdk::IsStarted() const {
    const std::lock_guard guard(mutex);
    return config.has_value();
}

void LocalAttributionSdk::TrackEvent(const AttributionEvent& event) {
    const std::lock_guard guard(mutex);
    if (!config) return;  // nothing to say it with: not started
    outbox.Append("attribution", "trackEvent", {{"eventToken", event.eventToken}});
    Say(AttributionLogLevel::Verbose, "attribution SDK: event kept in the local outbox");
}

void LocalAttributionSdk::TrackAdRevenue(const AdRevenueRecord& record) {
    const std::lock_guard guard(mutex);
    if (!config) return;
    nlohmann::ordered_json fields{{"source", record.source}};
    // A missing revenue is written as null, so the field is still present in the line.
    fields["revenue"] = record.revenue ? nlohmann::ordered_json(*record.revenue) : nlohmann::ordered_json(nullptr);
    fields["currency"] = record.currency;
    outbox.Append("attribution", "trackAdRevenue", fields);
    Say(AttributionLogLevel::Verbose, "attribution SDK: ad revenue kept in the local outbox");
}
