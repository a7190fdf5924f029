#include "board/BlockType.h"

std::string_view BlockTypeName(BlockType type) {
    switch (type) {
        case BlockType::Water: return "Water";
        case BlockType::Fire: return "Fire";
        case BlockType::Cliff: return "Cliff";
        case BlockType::None: return "None";
    }
    return "None";
}

std::optional<BlockType> BlockTypeFromName(std::string_view name) {
    for (BlockType type : {BlockType::Water, BlockType::Fire, BlockType::Cliff, BlockType::None})
        if (BlockTypeName(type) == name) return type;
    return std::nullopt;
}
