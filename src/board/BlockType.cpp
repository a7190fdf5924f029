/*
 * Turns block types into names and back; names must match exactly, including case. A name not
 * found gives nullopt.
 */
#include "board/BlockType.h"

std::string_view BlockTypeName(BlockType type) {
    switch (type) {
        case BlockType::Water: return "Water";
        case BlockType::Fire: return "Fire";
        case BlockType::Cliff: return "Cliff";
        case BlockType::None: return "None";
    }
    // Reached only by a number outside the enum: 7 cast to BlockType reads "None", which parses
    // back as BlockType::None.
    return "None";
}

std::optional<BlockType> BlockTypeFromName(std::string_view name) {
    // A new element must join this list as well as the switch, or its name could be written but
    // not read back.
    for (BlockType type : {BlockType::Water, BlockType::Fire, BlockType::Cliff, BlockType::None})
        if (BlockTypeName(type) == name) return type;
    return std::nullopt;
}

namespace {

struct MergeTypeNameEntry {
    MergeType type;
    std::string_view name;
};

// Serves both directions. The element called Cliff in BlockType is Ground here:
// FirstMergeType(Cliff) is 2 + 11 = 13, Ground1.
constexpr MergeTypeNameEntry MERGE_TYPE_NAMES[] = {
    {MergeType::Clear, "Clear"},     {MergeType::Water1, "Water1"},   {MergeType::Fire1, "Fire1"},
    {MergeType::Ground1, "Ground1"}, {MergeType::Water2, "Water2"},   {MergeType::Fire2, "Fire2"},
    {MergeType::Ground2, "Ground2"}, {MergeType::Water3, "Water3"},   {MergeType::Fire3, "Fire3"},
    {MergeType::Ground3, "Ground3"}, {MergeType::Water4, "Water4"},   {MergeType::Fire4, "Fire4"},
    {MergeType::Ground4, "Ground4"},
};

}  // namespace

std::string_view MergeTypeName(MergeType type) {
    for (const auto& entry : MERGE_TYPE_NAMES)
        if (entry.type == type) return entry.name;
    // Unlike "None" above, "Unknown" is no entry's name, so it does not parse back.
    return "Unknown";
}

std::optional<MergeType> MergeTypeFromName(std::string_view name) {
    for (const auto& entry : MERGE_TYPE_NAMES)
        if (entry.name == name) return entry.type;
    return std::nullopt;
}
