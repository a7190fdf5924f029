#include "scenes/GameAssets.h"

#include "platform/JsonAsset.h"

namespace {
JsonAsset LoadAsset(const std::filesystem::path& root, const std::string& relative) {
    return JsonAsset::Load(root / relative, (root / relative).string());
}
}  // namespace

GameAssets GameAssets::Load(const std::filesystem::path& root) {
    GameAssets assets;
    assets.root = root;
    assets.gameData = GameData::FromJson(LoadAsset(root, "game/GameData.json"));
    assets.waveTable = WaveTable::FromJson(LoadAsset(root, "game/WaveTable.json"));

    const JsonAsset game = LoadAsset(root, "scenes/Game.json");
    const auto& blocks = game.Array("/usingBlocks");
    if (blocks.empty()) game.Fail("/usingBlocks", "expected at least one element");
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const std::string at = "/usingBlocks/" + std::to_string(i);
        const auto type = BlockTypeFromName(game.String(at));
        if (!type || *type == BlockType::None) game.Fail(at, "expected Water, Fire or Cliff");
        assets.usingBlocks.push_back(*type);
    }
    assets.debugButtons = game.Has("/debugButtons") ? game.Bool("/debugButtons") : false;

    const JsonAsset startup = LoadAsset(root, "scenes/Startup.json");
    assets.startupNextScene = startup.String("/LoadSceneName");
    return assets;
}
