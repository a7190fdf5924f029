// One play-time milestone: the total play time in whole minutes at which it is due, and the
// event it sends to the attribution SDK (by token) and to the social SDK (by name).
#pragma once

#include <cstdint>
#include <string>

struct SessionTimeEventInfo {
    int32_t Minute = 0;
    std::string AttributionToken;
    std::string SocialEventKey;
};
