// A scriptable attribution SDK for tests: records the configuration it was started with and
// every event and revenue record, and delivers any report through the configured callbacks,
// from the calling thread (a test may call from a thread of its own).
#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/sdk/AttributionSdk.h"

class FakeAttributionSdk final : public AttributionSdk {
public:
    void Start(AttributionConfig config) override;
    bool IsStarted() const override;
    void TrackEvent(const AttributionEvent& event) override;
    void TrackAdRevenue(const AdRevenueRecord& record) override;

    int StartCount() const;
    // The configuration of the first start (check IsStarted first).
    const AttributionConfig& Config() const { return *config; }
    std::vector<std::string> EventTokens() const;
    std::vector<AdRevenueRecord> AdRevenue() const;

    void DeliverLog(std::string_view message) const;
    void DeliverAttributionChanged(const AttributionData& data) const;
    void DeliverEventSuccess(const EventSuccessData& data) const;
    void DeliverEventFailure(const EventFailureData& data) const;
    void DeliverSessionSuccess(const SessionSuccessData& data) const;
    void DeliverSessionFailure(const SessionFailureData& data) const;
    void DeliverDeferredDeeplink(const std::optional<std::string>& url) const;

private:
    mutable std::mutex mutex;
    std::optional<AttributionConfig> config;
    int starts = 0;
    std::vector<std::string> events;
    std::vector<AdRevenueRecord> revenue;
};
