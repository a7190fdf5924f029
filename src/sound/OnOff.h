// The stored value of a sound switch. Anything stored other than 1 counts as off.
#pragma once

#include <cstdint>

enum class OnOff : int32_t {
    OFF = 0,
    ON = 1,
};
