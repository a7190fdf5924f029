// A stored date and time that is not in the game's fixed format ("YYYY-MM-DD HH:MM:SS").
#pragma once

#include <stdexcept>
#include <string>

class TimeFormatError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};
