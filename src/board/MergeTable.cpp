/*
 * Loads the merge table from JSON and answers lookups on it. FromJson reads the orders and
 * pictures, checks each order's length against the merge level and reports a bad entry by its path
 * in the asset. GetNextType then goes one step along an element's order, and the two sprite
 * getters search the picture lists, where the first match wins. The table keeps plain pointers to
 * the sprites, so they must outlive it.
 */
#include "board/MergeTable.h"

#include <string>

#include "platform/JsonAsset.h"
#include "platform/Log.h"
#include "platform/render/SpriteLibrary.h"

std::optional<std::pair<MergeType, bool>> MergeTable::GetNextType(BlockType blockType, MergeType mergeType) const {
    for (const MergeData& data : blockTypes) {
        if (data.blockType != blockType) continue;
        int32_t index = -1;
        for (std::size_t i = 0; i < data.mergeOrder.size(); ++i)
            if (data.mergeOrder[i] == mergeType) {
                index = static_cast<int32_t>(i);
                break;
            }
        const auto next = static_cast<std::size_t>(index + 1);
        // The last type of an order has nothing to turn into; on nullopt MergeTiles leaves both
        // blocks alone.
        if (next >= data.mergeOrder.size()) {
            Log::Error("the merge table has no type after " + std::string(MergeTypeName(mergeType)) + " for " +
                       std::string(BlockTypeName(blockType)) + "; the merge is left undone");
            return std::nullopt;
        }
        // The flag tells whether the new type completes the block. With mergeLevel 4, merging two
        // blocks of the third type finds index 2, and 2 + 1 == 4 - 1 makes the fourth type the
        // completing one.
        return std::pair{data.mergeOrder[next], index + 1 == mergeLevel - 1};
    }
    Log::Error("the merge table has no order for " + std::string(BlockTypeName(blockType)) +
               "; the merge is left undone");
    return std::nullopt;
}

const Sprite* MergeTable::GetSprite(MergeType type) const {
    for (const MergeImage& image : mergeImages)
        if (image.mergeType == type) return image.sprite;
    // MergeBlock::SetType then leaves the block's image without a sprite.
    return nullptr;
}

const Sprite* MergeTable::GetTrapSprite(BlockType type) const {
    for (const TrapImage& image : trapImages)
        if (image.blockType == type) return image.sprite;
    return nullptr;
}

namespace {

BlockType ReadBlockType(const JsonAsset& asset, const std::string& at) {
    const std::string name = asset.String(at);
    const auto type = BlockTypeFromName(name);
    // None is refused as well, since an order or a trap picture must belong to a real element. The
    // dereference below relies on Fail not returning.
    if (!type || *type == BlockType::None) asset.Fail(at, "unknown element '" + name + "' (Water, Fire, Cliff)");
    return *type;
}

MergeType ReadMergeType(const JsonAsset& asset, const std::string& at) {
    const std::string name = asset.String(at);
    const auto type = MergeTypeFromName(name);
    if (!type) asset.Fail(at, "unknown block type '" + name + "'");
    return *type;
}

const Sprite* ReadSprite(const JsonAsset& asset, const std::string& at, const SpriteLibrary& sprites) {
    const std::string name = asset.String(at);
    const Sprite* sprite = sprites.Find(name);
    if (!sprite) asset.Fail(at, "no sprite named '" + name + "' in assets/sprites");
    return sprite;
}

}  // namespace

MergeTable MergeTable::FromJson(const JsonAsset& asset, const SpriteLibrary& sprites) {
    MergeTable table;
    // Without the key the table keeps its default merge level.
    if (asset.Has("/MergeLevel")) table.mergeLevel = asset.Int("/MergeLevel", 1, 100);
    const auto& orders = asset.Array("/blockTypes");
    for (std::size_t i = 0; i < orders.size(); ++i) {
        // The path leads to the exact entry, such as /blockTypes/1/mergeOrder/2, in a message from
        // Fail.
        const std::string at = "/blockTypes/" + std::to_string(i);
        MergeData data;
        data.blockType = ReadBlockType(asset, at + "/blockType");
        const auto& order = asset.Array(at + "/mergeOrder");
        if (order.empty()) asset.Fail(at + "/mergeOrder", "expected at least one block type");
        for (std::size_t k = 0; k < order.size(); ++k)
            data.mergeOrder.push_back(ReadMergeType(asset, at + "/mergeOrder/" + std::to_string(k)));
        table.blockTypes.push_back(std::move(data));
    }
    const auto& images = asset.Array("/mergeImages");
    for (std::size_t i = 0; i < images.size(); ++i) {
        const std::string at = "/mergeImages/" + std::to_string(i);
        table.mergeImages.push_back({ReadMergeType(asset, at + "/mergeType"), ReadSprite(asset, at + "/sprite", sprites)});
    }
    const auto& traps = asset.Array("/trapImages");
    for (std::size_t i = 0; i < traps.size(); ++i) {
        const std::string at = "/trapImages/" + std::to_string(i);
        table.trapImages.push_back({ReadBlockType(asset, at + "/blockType"), ReadSprite(asset, at + "/sprite", sprites)});
    }
    // A table with no pictures draws every block blank; an order shorter than the merge level
    // never completes a block.
    if (images.empty()) asset.Fail("/mergeImages", "expected at least one block picture");
    // Checked once the level and the orders are both known. With merge level 4 and an order of 3
    // types, completion needs the entry at index 3, but GetNextType finds nothing after index 2.
    for (std::size_t i = 0; i < table.blockTypes.size(); ++i) {
        const std::size_t length = table.blockTypes[i].mergeOrder.size();
        if (length < static_cast<std::size_t>(table.mergeLevel))
            asset.Fail(asset.Has("/MergeLevel") ? "/MergeLevel" : "/blockTypes/" + std::to_string(i) + "/mergeOrder",
                       "a block completes at level " + std::to_string(table.mergeLevel) + ", but /blockTypes/" +
                           std::to_string(i) + "/mergeOrder has " + std::to_string(length) +
                           " types: no block of it could complete");
    }
    return table;
}
