// Which sound a switch controls: the music or the sound effects.
#pragma once

#include <cstdint>

enum class AudioType : int32_t {
    BGM = 0,
    SFX = 1,
};
