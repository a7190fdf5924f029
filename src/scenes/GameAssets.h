// The game's data tables and scene layouts, read from the asset folder once at start-up: a
// broken or missing file, or a sound the sound table names that assets/sounds lacks, stops the
// start with one error naming the file and the field.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "board/BlockType.h"
#include "core/GameData.h"
#include "lane/WaveTable.h"
#include "scenes/SceneLayout.h"
#include "shell/SFXTable.h"

// The shell's persistent object: the music track and the volumes of the three sources.
struct ShellData {
    std::string music = "music_loop";
    std::string musicWhere;  // "FILE: /pointer" of the music's name
    float musicVolume = 1;
    float uiVolume = 1;
    float inGameVolume = 1;
};

struct TitleSceneData {
    std::string startSceneName;  // the scene the start button loads
    CameraLayout camera;
    WorldSpriteLayout background;
    CanvasLayout canvas;
};

struct GameSceneData {
    CameraLayout camera;
    WorldSpriteLayout background;
    WorldSpriteLayout boardFrame;  // where the merge board will sit
    TileGridLayout lane;           // where the lane will run
    CanvasLayout canvas;
};

struct GameAssets {
    std::filesystem::path root;

    GameData gameData;
    WaveTable waveTable;
    SFXTable sfxTable;                   // rows with clip names; bound to the engine's clips per scene
    std::vector<BlockType> usingBlocks;  // the elements new board blocks are drawn from
    bool debugButtons = true;            // whether the game scene shows the debug buttons
    std::string startupNextScene;        // the scene the start-up scene leads on to
    ShellData shell;
    TitleSceneData title;
    GameSceneData game;

    // Throws AssetError.
    static GameAssets Load(const std::filesystem::path& root);
};
