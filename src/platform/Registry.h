// Reading a class-wide `Instance` at the moment of use: an absent one (never registered, or
// destroyed) makes the caller skip its action with one error line naming what was missing.
#pragma once

#include <string>
#include <string_view>

#include "platform/Log.h"

template <class T>
T* RequireInstance(T* instance, std::string_view what, std::string_view action) {
    if (!instance)
        Log::Error(std::string(what) + " is not registered; skipped " + std::string(action));
    return instance;
}
