// The game's data tables and scene layouts, read from the asset folder once at start-up: a
// broken or missing file, a sound, clip or state-showing sprite that a table, a layout or a
// scene builder names and the asset folder lacks, stops the start with one error naming the
// file and the field.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "board/BlockType.h"
#include "core/GameData.h"
#include "core/PointsTable.h"
#include "lane/WaveTable.h"
#include "platform/JsonAsset.h"
#include "scenes/EffectsBuilder.h"
#include "scenes/LessonLayout.h"
#include "scenes/PointsTextLayout.h"
#include "scenes/SceneLayout.h"
#include "scenes/StatsLayout.h"
#include "sound/SFXTable.h"
#include "traps/TrapPattern.h"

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
    StatsLayout stats;  // the stats screen over the title
};

// The merge board inside the game canvas: the frame element the slots are laid on (top-left
// origin, canvas units), and the block pool.
struct BoardLayout {
    std::string frame = "BoardFrame";  // UI element of the canvas; the pad covers it
    std::string blocks = "Blocks";     // UI element under the frame that holds the blocks
    std::string fullHint;              // UI element under the frame shown while the board is frozen
    std::string rescueOffer;           // UI element under the frame shown while the rescue is offered
    std::string rescueButton;          // the button in it that uses the rescue
    float rescueTapTravel = 24;        // a press moving farther (canvas units) is a swipe: no shake
    Vec2 slotFirst{82, 82};            // centre of slot (0, 0) from the frame's top-left corner
    float slotPitch = 132;             // from one slot centre to the next
    float slotSize = 128;
    int32_t poolCapacity = 20;
    int32_t poolMaxSize = 32;
};

// The lane: its Tiled map (relative to the asset folder) placed with its bottom-left corner
// at `origin`, the names of its layers, the slimes' look and walk, and the two pools.
struct LaneLayout {
    std::string map = "maps/Lane.tmj";
    std::string where;                       // "FILE: /lane" for errors
    Vec3 origin{-9, -15, 0};
    std::string backgroundLayer = "Background";  // walkable; traps anchor at its lowest-left cell
    std::string decorationLayer = "Decoration";  // drawn under the background; may be absent
    std::string trapLayer = "Traps";             // the grid traps are laid on (no tiles)
    std::string markerLayer = "Markers";         // "lane/Spawn" and "lane/Goal" tiles
    std::vector<std::string> slimeSprites{"slime/SlimeWalk0"};
    float slimeScale = 0.8f;
    float slimeSpeedMin = 0.5f;
    float slimeSpeedMax = 2.0f;
    float slimeRadius = 0.8f;      // contact circle, before the scale
    float agentRadius = 0.7f;      // crowd spacing, world units
    float trapSize = 3.2f;         // side of a trap's contact box, world units (a cell is 4)
    int32_t slimePoolCapacity = 60;
    int32_t slimePoolMaxSize = 256;
    int32_t trapPoolCapacity = 25;
    int32_t trapPoolMaxSize = 40;
};

struct GameSceneData {
    CameraLayout camera;
    WorldSpriteLayout background;
    LaneLayout lane;
    CanvasLayout canvas;
    BoardLayout board;
    LessonLayout lesson;  // the first-run lesson over the canvas
    PointsTextLayout points;  // the run's points on the HUD, the end popup and floating over the play
};

struct GameAssets {
    std::filesystem::path root;

    GameData gameData;
    PointsTable points;  // game/Points.json: what a run's merges and repairs earn
    WaveTable waveTable;
    SFXTable sfxTable;
    TrapPatternTable trapPatterns;       // traps/TrapPatterns.json
    std::vector<TileData> trapTiles;     // the elements a trap is drawn from                   // rows with clip names; bound to the engine's clips per scene
    std::optional<JsonAsset> mergeTable; // board/MergeTable.json, checked; read per scene with its sprites
    std::vector<BlockType> usingBlocks;  // the elements new board blocks are drawn from
    bool debugButtons = true;            // whether the game scene shows the debug buttons
    std::string startupNextScene;        // the scene the start-up scene leads on to
    ShellData shell;
    TitleSceneData title;
    GameSceneData game;
    EffectsData effects;  // scenery and effects; its templates outlive every scene

    // Throws AssetError.
    static GameAssets Load(const std::filesystem::path& root);
};
