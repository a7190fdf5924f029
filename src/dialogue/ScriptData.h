// One line of a scripted dialogue: the speaker's shown name, the line and who speaks.
#pragma once

#include <string>

#include "dialogue/Character.h"

struct ScriptData {
    std::string name;
    std::string talk;
    Character character = Character::NONE;
};
