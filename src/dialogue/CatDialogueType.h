// The occasions on which the cat speaks. Stored by name in assets/dialogue: never renumber.
#pragma once

#include <cstdint>

enum class CatDialogueType : int32_t { GetCoin = 0 };
