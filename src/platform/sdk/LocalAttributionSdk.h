// The attribution SDK of desktop builds: no network; every call becomes a line of the
// outbox, and the SDK's own messages go to the configured log output (never a token).
#pragma once

#include <mutex>
#include <optional>

#include "platform/sdk/AttributionSdk.h"

class Outbox;

class LocalAttributionSdk final : public AttributionSdk {
public:
    explicit LocalAttributionSdk(Outbox& outbox) : outbox(outbox) {}

    void Start(AttributionConfig config) override;
    bool IsStarted() const override;
    void TrackEvent(const AttributionEvent& event) override;
    void TrackAdRevenue(const AdRevenueRecord& record) override;

private:
    void Say(AttributionLogLevel level, std::string_view message) const;

    Outbox& outbox;
    mutable std::mutex mutex;
    std::optional<AttributionConfig> config;
};
