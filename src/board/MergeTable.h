// The merge table: for each element, the order in which its blocks climb the merge levels,
// when a merge completes a block, and the sprites of every block type and of each element's
// trap. Authored as data in assets/board/MergeTable.json.
#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "board/BlockType.h"

struct Sprite;
class JsonAsset;
class SpriteLibrary;

struct MergeData {
    BlockType blockType = BlockType::None;
    std::vector<MergeType> mergeOrder;  // the element's types from the lowest to the highest level
};

struct MergeImage {
    MergeType mergeType = MergeType::Clear;
    const Sprite* sprite = nullptr;
};

struct TrapImage {
    BlockType blockType = BlockType::None;
    const Sprite* sprite = nullptr;
};

class MergeTable {
public:
    std::vector<MergeData> blockTypes;
    std::vector<MergeImage> mergeImages;
    std::vector<TrapImage> trapImages;

    int32_t MergeLevel() const { return mergeLevel; }
    void SetMergeLevel(int32_t level) { mergeLevel = level; }

    // The type after a merge of `mergeType`, and whether that merge completes the block. An
    // element without an order, or the last type of an order, has no next type: the result
    // is nullopt and one error line is logged (a well-formed table never gets there).
    std::optional<std::pair<MergeType, bool>> GetNextType(BlockType blockType, MergeType mergeType) const;
    const Sprite* GetSprite(MergeType type) const;
    const Sprite* GetTrapSprite(BlockType type) const;

    // Reads the table; sprites are looked up by name in `sprites`. Throws AssetError naming
    // the file and the field for unknown names, a missing sprite or an empty order.
    static MergeTable FromJson(const JsonAsset& asset, const SpriteLibrary& sprites);

private:
    int32_t mergeLevel = 4;
};
