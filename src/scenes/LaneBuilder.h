// Builds the lane into the game scene from its Tiled map: the drawn tile layers, the trap
// grid given to the trap registry, the navigation mesh of the walkable cells, the spawn
// points and the goal (a collider tagged "Goal" under the goal's house), the slime pool and
// its slime template, the trap pool and its trap template, the trap spawner with its
// patterns, and the trap fixer.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/math/Math.h"
#include "platform/nav/NavGrid.h"

class Engine;
class FlexibleTrapFixer;
class MergeBoard;
class SlimeSpawner;
class TileMapAsset;
class TrapSpawner;
struct GameAssets;
struct LaneLayout;

// What the map says about walking: the walkable cells (the background layer's painted
// cells), the spawn cells and the goal cell (marker tiles "lane/Spawn" and "lane/Goal").
struct LaneCells {
    NavGrid grid;
    std::vector<Vec2i> spawns;  // top row first, left to right, as in the file
    Vec2i goal{};
};

namespace LaneBuilder {

// The clips of assets/anim every slime and every trap plays; the start-up check asks for each.
inline constexpr const char* SLIME_CLIPS[] = {"slime/Idle", "slime/Walk", "slime/Die", "slime/DieText"};
inline constexpr const char* TRAP_CLIPS[] = {"trap/Idle", "trap/Appear", "trap/Fix"};
// The pictures of a slime's death texts (splash, smoke, star) and of the heart that says what
// the death cost; one missing is drawn without, with one warning at start-up.
inline constexpr const char* DEATH_TEXT_SPRITES[] = {"fx/Splash", "fx/Smoke", "fx/Star"};
inline constexpr const char* HEART_SPRITE = "ui/Heart";

// Reads the walking cells of `map` placed at `origin`. Throws AssetError naming the map
// (`name`) and the cell when a layer is missing, the background has no painted cell, there
// is no spawn point or not exactly one goal, a marker lies off the walkable cells, or a spawn
// point has no path to the goal.
LaneCells ReadCells(const TileMapAsset& map, const LaneLayout& layout, const std::string& name);

struct Built {
    SlimeSpawner* slimeSpawner = nullptr;
    TrapSpawner* trapSpawner = nullptr;
};

// The spawner is made first, before the trap registry and the pools, so it is registered
// when the slime pool hands back its pre-made slimes. Throws AssetError for a broken map.
Built BuildLane(Engine& engine, const GameAssets& assets);
// The trap fixer, once the board exists.
FlexibleTrapFixer& BuildFixer(Engine& engine, const GameAssets& assets, MergeBoard* board);

// The aim marks' pictures (a ring over an aimed trap, a disc under its number, the key
// cursor's arrow), and how many
// aims are marked at once.
inline constexpr const char* AIM_RING_SPRITE = "ui/HintRing";
inline constexpr const char* AIM_BADGE_SPRITE = "ui/ButtonRound";
inline constexpr const char* AIM_CURSOR_ARROW_SPRITE = "ui/HintArrowDown";
inline constexpr int AIM_MARKS = 8;
// The player's aim on the game layout's canvas, once the canvas and the fixer exist: the tap
// catcher `LaneTapArea` with the aim's input, the rings under `AimMarkers` and the matched
// repair's texts under `RepairTexts` (each skipped where the layout lacks its object).
void BuildAim(Engine& engine, const GameAssets& assets, FlexibleTrapFixer& fixer, MergeBoard* board);

}  // namespace LaneBuilder
