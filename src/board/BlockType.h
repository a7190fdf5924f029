// The elements of the merge board and the block types of their four merge levels.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

enum class BlockType : int32_t {
    Water = 0,
    Fire = 1,
    Cliff = 2,
    None = -999,
};

// The tens digit is the merge level (1 to 4), the units digit the element's number plus 1.
enum class MergeType : int32_t {
    Clear = 0,
    Water1 = 11, Fire1 = 12, Ground1 = 13,
    Water2 = 21, Fire2 = 22, Ground2 = 23,
    Water3 = 31, Fire3 = 32, Ground3 = 33,
    Water4 = 41, Fire4 = 42, Ground4 = 43,
};

std::string_view BlockTypeName(BlockType type);
std::optional<BlockType> BlockTypeFromName(std::string_view name);
std::string_view MergeTypeName(MergeType type);
std::optional<MergeType> MergeTypeFromName(std::string_view name);
// The level-1 type of an element (Water1, Fire1, Ground1): the element's number + 11.
constexpr MergeType FirstMergeType(BlockType type) { return static_cast<MergeType>(static_cast<int32_t>(type) + 11); }
