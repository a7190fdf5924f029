// The attribution SDK as the game sees it: it attributes the install and tracks events and
// ad revenue. The game configures it once (app token, environment, log level, a log output
// and six report callbacks), starts it, then hands it events by token and ad-revenue records.
// An implementation may call the callbacks and the log output on any thread.
#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

enum class AttributionEnvironment { Sandbox, Production };
enum class AttributionLogLevel { Verbose, Debug, Info, Warn, Error, Suppress };

const char* AttributionEnvironmentName(AttributionEnvironment environment);
const char* AttributionLogLevelName(AttributionLogLevel level);

// What the SDK knows about where the install came from; every item may be absent.
struct AttributionData {
    std::optional<std::string> trackerName, trackerToken, network, campaign, adgroup, creative, clickLabel, adid;
};

// A report on one tracked (or not tracked) event.
struct EventSuccessData {
    std::optional<std::string> message, timestamp, adid, eventToken, callbackId;
    std::optional<nlohmann::json> jsonResponse;
};
struct EventFailureData : EventSuccessData {
    bool willRetry = false;
};

// A report on one tracked (or not tracked) period of app use.
struct SessionSuccessData {
    std::optional<std::string> message, timestamp, adid;
    std::optional<nlohmann::json> jsonResponse;
};
struct SessionFailureData : SessionSuccessData {
    bool willRetry = false;
};

struct AttributionConfig {
    AttributionConfig(std::string appToken, AttributionEnvironment environment)
        : appToken(std::move(appToken)), environment(environment) {}

    std::string appToken;
    AttributionEnvironment environment;
    AttributionLogLevel logLevel = AttributionLogLevel::Info;
    std::function<void(std::string_view message)> logDelegate;
    std::function<void(const AttributionData&)> attributionChangedDelegate;
    std::function<void(const EventSuccessData&)> eventSuccessDelegate;
    std::function<void(const EventFailureData&)> eventFailureDelegate;
    std::function<void(const SessionSuccessData&)> sessionSuccessDelegate;
    std::function<void(const SessionFailureData&)> sessionFailureDelegate;
    std::function<void(const std::optional<std::string>& deeplinkURL)> deferredDeeplinkDelegate;
};

struct AttributionEvent {
    explicit AttributionEvent(std::string eventToken) : eventToken(std::move(eventToken)) {}
    std::string eventToken;
};

// The revenue source the attribution SDK names the ad SDK's impressions by.
inline constexpr const char* AD_REVENUE_SOURCE_AD_SDK = "ad_sdk";

struct AdRevenueRecord {
    explicit AdRevenueRecord(std::string source) : source(std::move(source)) {}
    void SetRevenue(double amount, std::string currencyCode) {
        revenue = amount;
        currency = std::move(currencyCode);
    }
    std::string source;
    std::optional<double> revenue;
    std::string currency;
};

class AttributionSdk {
public:
    virtual ~AttributionSdk() = default;
    // Starts the SDK with its configuration; a second start is ignored.
    virtual void Start(AttributionConfig config) = 0;
    virtual bool IsStarted() const = 0;
    // Events and revenue handed over before the SDK started are dropped.
    virtual void TrackEvent(const AttributionEvent& event) = 0;
    virtual void TrackAdRevenue(const AdRevenueRecord& record) = 0;
};
