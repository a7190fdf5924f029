// The keys of the UI objects other code looks up. Stored in scene data: never renumber.
#pragma once

#include <cstdint>

enum class UIObjectKey : int32_t {
    None = 0,
    CLEAN_TRASH_BUTTON_IN_WORLD = 1,
    CLEAN_TRASH_BUTTON_IN_UI = 2,
    FIX_FURNITURE_BUTTON_IN_WORLD = 3,
    FIX_FURNITURE_CLOSE_BUTTON = 4,
    STORE_BUTTON = 5,
    STORE_BUY_WOOD_BUTTON = 6,
    STORE_CLOSE_BUTTON = 7,
    CRAFT_BUTTON = 8,
    CRAFT_CLOSE_BUTTON = 9,
    QUEST_BUTTON = 10,
    QUEST_CLOSE_BUTTON = 11,
    FIX_FURNITURE_FIX_BUTTON = 12,
};

// The largest value of UIObjectKey: layouts may name the keys 0 to this.
inline constexpr int32_t UI_OBJECT_KEY_LAST = static_cast<int32_t>(UIObjectKey::FIX_FURNITURE_FIX_BUTTON);
