// The scripted dialogues of the game. Stored by name in assets/dialogue: never renumber.
#pragma once

#include <cstdint>

enum class DialogueType : int32_t { Prologue = 0 };
