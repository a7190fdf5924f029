// The game's data tables, read from the asset folder once at start-up: a broken or missing
// file stops the start with one error naming the file and the field.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "board/BlockType.h"
#include "core/GameData.h"
#include "lane/WaveTable.h"

struct GameAssets {
    std::filesystem::path root;

    GameData gameData;
    WaveTable waveTable;
    std::vector<BlockType> usingBlocks;  // the elements new board blocks are drawn from
    bool debugButtons = true;            // whether the game scene shows the debug buttons
    std::string startupNextScene;        // the scene the start-up scene leads on to

    // Throws AssetError.
    static GameAssets Load(const std::filesystem::path& root);
};
