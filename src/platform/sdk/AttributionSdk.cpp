/*
 * Turns the attribution SDK's environment and log level values into fixed lower-case names.
 */
#include "platform/sdk/AttributionSdk.h"

const char* AttributionEnvironmentName(AttributionEnvironment environment) {
    return environment == AttributionEnvironment::Production ? "production" : "sandbox";
}

const char* AttributionLogLevelName(AttributionLogLevel level) {
    switch (level) {
        case AttributionLogLevel::Verbose: return "verbose";
        case AttributionLogLevel::Debug: return "debug";
        case AttributionLogLevel::Info: return "info";
        case AttributionLogLevel::Warn: return "warn";
        case AttributionLogLevel::Error: return "error";
        case AttributionLogLevel::Suppress: return "suppress";
    }
    // Reached only by a value outside the enumerators, such as a cast integer, which then reads as
    // "info".
    return "info";
}
