// Who speaks a line of a scripted dialogue. Stored by name in assets/dialogue.
#pragma once

#include <cstdint>

enum class Character : int32_t { NONE = 0, Cat = 1, Girl = 2 };
