// A broken or missing asset. The game refuses to start with its message.
#pragma once

#include <stdexcept>

class AssetError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
