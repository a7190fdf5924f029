/*
 * Turns a Tiled map into the objects of the lane and, in later calls, adds the trap fixer and the
 * aim marks on the game canvas. ReadCells checks the map and reduces it to a grid, spawn cells and
 * a goal; BuildLane runs it before making the tilemaps, then uses that same grid for navigation
 * and for placing objects. The pools hold pointers to templates kept in a component of the "Lane"
 * object, so the templates are filled before the pools receive them. BuildAim needs the fixer that
 * BuildFixer returns and hands it to the tap input, the marks and the repair texts. A broken map
 * throws AssetError, while a canvas object that is not found just leaves its part out.
 */
#include "scenes/LaneBuilder.h"

#include <memory>
#include <string>

#include "core/ObjectPoolMaker.h"
#include "lane/Slime.h"
#include "lane/SlimeSpawner.h"
#include "lane/SortObject.h"
#include "platform/Engine.h"
#include "platform/JsonAsset.h"
#include "platform/Prefab.h"
#include "platform/anim/Animator.h"
#include "platform/anim/ClipLibrary.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavMesh.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/tilemap/TileMapAsset.h"
#include "platform/tilemap/Tilemap.h"
#include "platform/tilemap/TilemapRenderer.h"
#include "scenes/GameAssets.h"
#include "scenes/SceneBuild.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "traps/FlexibleTrapFixer.h"
#include "traps/TrapAim.h"
#include "ui/AimMarkers.h"
#include "ui/RepairRewardText.h"
#include "traps/TrapBlock.h"
#include "traps/TrapSpawner.h"
#include "traps/TrapTileHub.h"

namespace {

// Sorting layers of the lane: the ground and its tiles, the traps on it, the slimes and the
// goal's house (depth-sorted among themselves), and the death texts over everything.
constexpr int32_t GROUND_LAYER = 0;
constexpr int32_t TRAP_LAYER = 1;
constexpr int32_t WALKER_LAYER = 2;
constexpr int32_t TEXT_LAYER = 3;

const char* const SPAWN_SPRITE = "lane/Spawn";
const char* const GOAL_SPRITE = "lane/Goal";

// Keeps what the lane's objects point into for the life of the scene: the loaded map (its
// tiles' sprites) and the two templates the pools copy.
class LaneData : public Component {
public:
    // Null until BuildLane has loaded the file. BuildLane works through a reference to the map
    // held here, so the pointer must not be reset while the lane stands.
    std::unique_ptr<TileMapAsset> map;
    // The slime pool is given the address of this member, and the trap pool that of the next one.
    // Both are assigned in place and must stay where they are for as long as the pools may copy
    // from them.
    Prefab slimeTemplate;
    Prefab trapTemplate;
};

// Cells are shown in grid coordinates, counted from the bottom row: "(3, 0)" in a message is the
// fourth column of the map's lowest row, not of the first row in the file.
std::string CellText(Vec2i cell) { return "(" + std::to_string(cell.x) + ", " + std::to_string(cell.y) + ")"; }

// Turns a failed lookup into an AssetError, so the caller can use the layer without a null check.
// ReadCells also calls it for the trap layer just for that check and drops the result.
const TileLayer& RequireLayer(const TileMapAsset& map, const std::string& layer, const std::string& name) {
    const TileLayer* found = map.FindLayer(layer);
    if (!found) throw AssetError(name + ": no tile layer named '" + layer + "'");
    return *found;
}

// With `drawn` false the object gets its tile data but no renderer, and `order` has no effect. The
// trap grid is made that way: it can be asked about its cells without being seen.
GameObject& MakeTilemap(Engine& engine, const TileMapAsset& map, const std::string& layer, const char* name,
                        Transform& parent, int32_t order, bool drawn) {
    GameObject& object = engine.CreateObject(name, &parent);
    object.AddComponent<Tilemap>().LoadLayer(map, layer);
    if (drawn) {
        auto& renderer = object.AddComponent<TilemapRenderer>();
        renderer.sortingLayer = GROUND_LAYER;
        renderer.sortingOrder = order;
    }
    return object;
}

// The child is built complete and then switched off, so it stays hidden until the holder of the
// returned reference activates it. A null `clip` leaves it without a player; otherwise the one
// clip is also the starting one, under its own name.
GameObject& MakeChildSprite(Engine& engine, GameObject& parent, const char* name, const char* sprite, Vec3 at,
                            float scale, const Clip* clip) {
    GameObject& child = engine.CreateObject(name, &parent.transform);
    child.transform.localPosition = at;
    child.transform.localScale = {scale, scale, 1};
    auto& renderer = child.AddComponent<SpriteRenderer>(engine.Sprites().Find(sprite));
    renderer.sortingLayer = TEXT_LAYER;
    if (clip) child.AddComponent<ClipPlayer>(std::vector<const Clip*>{clip}, clip->name);
    child.SetActive(false);
    return child;
}

// Returns a recipe whose `build` runs later, on the root object it is given. The lambda copies the
// whole layout, so the recipe does not depend on `lane` still being alive by then.
Prefab SlimeTemplate(const LaneLayout& lane) {
    Prefab prefab{"Slime", {}, 0, {lane.slimeScale, lane.slimeScale, 1}, true, {}};
    prefab.build = [lane](GameObject& root) {
        Engine& engine = root.GetEngine();
        const char* where = "the slime template";
        // front() requires at least one name in slimeSprites. The full list of looks goes to the
        // spawner in BuildLane.
        auto& sprite = root.AddComponent<SpriteRenderer>(engine.Sprites().Find(lane.slimeSprites.front()));
        sprite.sortingLayer = WALKER_LAYER;
        sprite.sizeStep = 0.02f;  // a crowd at a few sizes, each drawn from a ready copy
        // Kept as a named reference because the same clip is needed twice: in the player's list,
        // and in the fields where Slime gets it by pointer.
        const Clip& die = engine.Animations().Require("slime/Die", where);
        std::vector<const Clip*> clips{&engine.Animations().Require("slime/Idle", where),
                                       &engine.Animations().Require("slime/Walk", where), &die};
        // Clips are requested by their full key, "slime/Idle", but the starting clip is named by
        // the short form, "Idle".
        auto& anim = root.AddComponent<ClipPlayer>(std::move(clips), "Idle");
        // Idle and Walk have triggers here. Die is in the player's list without one; Slime
        // receives the player and the die clip directly instead.
        auto& animator = root.AddComponent<Animator>(std::vector<AnimatorTrigger>{{"Idle", "Idle"}, {"Walk", "Walk"}});
        AgentDef def;
        def.radius = lane.agentRadius;
        def.avoidanceQuality = 1;
        auto& agent = root.AddComponent<NavAgent>(def);
        // The collider takes slimeRadius while the navigation agent above takes agentRadius, so
        // changing what a slime touches does not change the room it keeps while walking.
        root.AddComponent<CircleCollider2D>(lane.slimeRadius, Vec2{0, 0}, true);

        // Death texts float up over the slime; the heart says what the death cost.
        const Clip* text = &engine.Animations().Require("slime/DieText", where);
        Slime::Fields fields;
        fields.spriteRenderer = &sprite;
        fields.anim = &anim;
        fields.dieAnimationClip = &die;
        fields.agent = &agent;
        fields.animator = &animator;
        const auto& texts = LaneBuilder::DEATH_TEXT_SPRITES;
        // The texts follow the order of DEATH_TEXT_SPRITES and share one spot over the slime.
        // Offsets and scales are local to the root, so slimeScale applies on top: with slimeScale
        // 0.5 the 1.6 becomes 0.8 above the slime and the 1.2 scale becomes 0.6.
        fields.dieTexts = {&MakeChildSprite(engine, root, "DieSplash", texts[0], {0, 1.6f, 0}, 1.2f, text),
                           &MakeChildSprite(engine, root, "DieSmoke", texts[1], {0, 1.6f, 0}, 1.2f, text),
                           &MakeChildSprite(engine, root, "DieStar", texts[2], {0, 1.6f, 0}, 1.2f, text)};
        fields.dieNumber =
            &MakeChildSprite(engine, root, "DieNumber", LaneBuilder::HEART_SPRITE, {1.4f, 2.4f, 0}, 0.5f, text);
        fields.speedMin = lane.slimeSpeedMin;
        fields.speedMax = lane.slimeSpeedMax;
        // Added last because its fields point to the components and children made above, which
        // must exist first.
        root.AddComponent<Slime>(std::move(fields));
    };
    return prefab;
}

// Works like SlimeTemplate, but the lambda copies just the trap size, the one layout value a trap
// needs.
Prefab TrapTemplate(const LaneLayout& lane) {
    Prefab prefab{"TrapBlock", {}, 0, {1, 1, 1}, true, {}};
    prefab.build = [size = lane.trapSize](GameObject& root) {
        Engine& engine = root.GetEngine();
        root.tag = "Trap";
        // Made without a sprite, unlike the slime's renderer: the template itself has no look of
        // its own.
        auto& sprite = root.AddComponent<SpriteRenderer>();
        sprite.sortingLayer = TRAP_LAYER;
        sprite.sizeStep = 0.01f;  // the idle squash at a few sizes, each drawn from a ready copy
        // The list comes from TRAP_CLIPS, so a clip added there reaches the traps without a change
        // here. The slime's clips are named one by one in its template and need an edit in both
        // places.
        std::vector<const Clip*> clips;
        for (const char* key : LaneBuilder::TRAP_CLIPS)
            clips.push_back(&engine.Animations().Require(key, "the trap template"));
        auto& anim = root.AddComponent<ClipPlayer>(std::move(clips), "Idle");
        root.AddComponent<BoxCollider2D>(Vec2{size, size}, Vec2{0, 0}, true);
        TrapBlock::Fields fields;
        fields.spriteRenderer = &sprite;
        fields.anim = &anim;
        root.AddComponent<TrapBlock>(std::move(fields));
    };
    return prefab;
}

}  // namespace

// Takes no engine and creates no scene objects, so a map can be checked without building a lane.
// The first pass opens the walkable cells, the second places the markers on them, and a last step
// proves that the spawn points can reach the goal.
LaneCells LaneBuilder::ReadCells(const TileMapAsset& map, const LaneLayout& layout, const std::string& name) {
    const TileLayer& background = RequireLayer(map, layout.backgroundLayer, name);
    const TileLayer& markers = RequireLayer(map, layout.markerLayer, name);
    RequireLayer(map, layout.trapLayer, name);
    // The grid takes a single cell size, the x one, so a map with different width and height per
    // cell could not be placed correctly.
    if (map.CellSize().x != map.CellSize().y) throw AssetError(name + ": the lane's cells must be square");

    LaneCells cells;
    // The grid starts with no walkable cell; the loop below only opens cells and never closes one.
    cells.grid = NavGrid(map.Width(), map.Height(), map.CellSize().x, {layout.origin.x, layout.origin.y}, false);
    bool painted = false;
    bool haveGoal = false;
    for (int32_t row = 0; row < map.Height(); ++row)
        for (int32_t column = 0; column < map.Width(); ++column) {
            // The map counts rows from the top, the grid from the bottom. In a map 10 rows high,
            // row 0 becomes y = 9 and row 9 becomes y = 0; the column is unchanged.
            const Vec2i cell{column, map.Height() - 1 - row};
            if (background.IdAt(column, row) != 0) {
                cells.grid.SetWalkable(cell, true);
                painted = true;
            }
        }
    // Reported before the markers are read; otherwise an empty background would show up as a
    // misplaced marker.
    if (!painted) throw AssetError(name + ": layer '" + layout.backgroundLayer + "' has no painted cell");
    // Reading in file order fixes the order of `spawns`, and with it the numbers of the SpawnPoint
    // objects in BuildLane.
    for (int32_t row = 0; row < map.Height(); ++row)
        for (int32_t column = 0; column < map.Width(); ++column) {
            // A cell without a tile, or whose tile has no sprite, is passed over. A tile with a
            // sprite must be one of the two markers, compared by the sprite's name.
            const Tile* tile = map.FindTile(markers.IdAt(column, row));
            if (!tile || !tile->sprite) continue;
            const Vec2i cell{column, map.Height() - 1 - row};
            const std::string& sprite = tile->sprite->name;
            if (sprite != SPAWN_SPRITE && sprite != GOAL_SPRITE)
                throw AssetError(name + ": layer '" + layout.markerLayer + "': cell " + CellText(cell) + " holds '" +
                                 sprite + "' (expected " + SPAWN_SPRITE + " or " + GOAL_SPRITE + ")");
            if (!cells.grid.IsWalkable(cell))
                throw AssetError(name + ": the " + (sprite == GOAL_SPRITE ? "goal" : "spawn point") + " at cell " +
                                 CellText(cell) + " is not on the walkable layer '" + layout.backgroundLayer + "'");
            // Spawn points may be many, the goal just one. With two goals the error names the
            // later one in file order.
            if (sprite == SPAWN_SPRITE) {
                cells.spawns.push_back(cell);
            } else {
                if (haveGoal) throw AssetError(name + ": a second goal at cell " + CellText(cell));
                cells.goal = cell;
                haveGoal = true;
            }
        }
    if (!haveGoal) throw AssetError(name + ": layer '" + layout.markerLayer + "' has no goal (" + GOAL_SPRITE + ")");
    if (cells.spawns.empty())
        throw AssetError(name + ": layer '" + layout.markerLayer + "' has no spawn point (" + SPAWN_SPRITE + ")");

    // A temporary mesh, used just to test the paths and dropped on return. BuildLane builds the
    // engine's own mesh from the same grid.
    NavMesh mesh;
    std::string error;
    if (!mesh.Build(cells.grid, &error)) throw AssetError(name + ": " + error);
    if (const auto cut = mesh.FirstUnreachableCell(cells.spawns, cells.goal))
        throw AssetError(name + ": the spawn point at cell " + CellText(*cut) + " has no path to the goal at cell " +
                         CellText(cells.goal));
    return cells;
}

// The spawner is created empty and gets its fields near the end, since they need the spawn points,
// the goal and the pool, which are made in between.
LaneBuilder::Built LaneBuilder::BuildLane(Engine& engine, const GameAssets& assets) {
    const LaneLayout& layout = assets.game.lane;
    // First of the lane: registered before the slime pool wakes.
    auto& spawner = engine.CreateObject("SlimeSpawner").AddComponent<SlimeSpawner>();

    const std::string name = (assets.root / layout.map).string();
    GameObject& root = engine.CreateObject("Lane");
    // The same origin goes into the grid in ReadCells. Both must agree, or the drawn tiles would
    // part from the cells that slimes walk on.
    root.transform.localPosition = layout.origin;
    auto& data = root.AddComponent<LaneData>();
    data.map = std::make_unique<TileMapAsset>(TileMapAsset::Load(assets.root / layout.map, engine.Sprites()));
    const TileMapAsset& map = *data.map;
    // Runs before the tilemaps are made, so the background and trap layers are known to exist
    // below. The decoration layer is not checked there: it is optional, hence the test before it
    // is loaded.
    const LaneCells cells = ReadCells(map, layout, name);

    if (map.FindLayer(layout.decorationLayer)) MakeTilemap(engine, map, layout.decorationLayer, "LaneDecoration", root.transform, -60, true);
    auto& background = *MakeTilemap(engine, map, layout.backgroundLayer, "LaneBackground", root.transform, -55, true)
                            .GetComponent<Tilemap>();
    auto& trapGrid = *MakeTilemap(engine, map, layout.trapLayer, "LaneTraps", root.transform, 0, false)
                          .GetComponent<Tilemap>();

    std::string error;
    // ReadCells has already built a mesh from this grid, so an error is not expected here, but it
    // is still reported with the map's name.
    if (!engine.Navigation().Build(cells.grid, &error)) throw AssetError(name + ": " + error);

    SlimeSpawner::Fields fields;
    for (std::size_t i = 0; i < cells.spawns.size(); ++i) {
        GameObject& point = engine.CreateObject("SpawnPoint" + std::to_string(i), &root.transform);
        // The cell centre already includes the lane's origin, so it is set as a position and not
        // as localPosition, which would add the parent's offset again. With origin x = -5 and
        // cells of size 1, column 0 has its centre at -4.5; set as a local value it would land at
        // -9.5.
        point.transform.SetPosition(cells.grid.CellCenter(cells.spawns[i]));
        auto& pad = point.AddComponent<SpriteRenderer>(engine.Sprites().Find(SPAWN_SPRITE));
        pad.sortingLayer = GROUND_LAYER;
        pad.sortingOrder = -50;
        fields.slimeSpawnPoint.push_back(&point.transform);
    }
    GameObject& goal = engine.CreateObject("Goal", &root.transform);
    goal.tag = "Goal";
    goal.transform.SetPosition(cells.grid.CellCenter(cells.goal));
    goal.AddComponent<BoxCollider2D>(Vec2{cells.grid.cellSize, cells.grid.cellSize}, Vec2{0, 0}, true);
    // The house stands on the goal cell, its foot on the cell's lower edge.
    GameObject& house = engine.CreateObject("GoalHouse", &goal.transform);
    const Sprite* houseSprite = engine.Sprites().Find(GOAL_SPRITE);
    // Without the sprite the height falls back to the cell size, which makes the offset below
    // zero.
    const float houseHeight = houseSprite ? houseSprite->WorldSize().y : cells.grid.cellSize;
    // Lifts a sprite centred on its object until its foot meets the cell's lower edge. A house 3
    // high on a cell of 1 moves up by (3 - 1) * 0.5 = 1, so it reaches from 1 - 1.5 = -0.5, the
    // cell's lower edge, up to 2.5.
    house.transform.localPosition = {0, (houseHeight - cells.grid.cellSize) * 0.5f, 0};
    house.AddComponent<SpriteRenderer>(houseSprite).sortingLayer = WALKER_LAYER;
    house.AddComponent<SortObject>();
    fields.slimeGoalPoint = &goal.transform;

    data.slimeTemplate = SlimeTemplate(layout);
    data.trapTemplate = TrapTemplate(layout);
    // A look whose sprite is not found is left out, so the spawner's list can be shorter than the
    // layout's.
    for (const std::string& look : layout.slimeSprites)
        if (const Sprite* sprite = SceneBuild::FindSprite(engine, look, layout.where)) fields.slimeSprites.push_back(sprite);
    GameObject& slimes = engine.CreateObject("Slimes", &root.transform);
    auto& slimePool = engine.CreateObject("SlimePool").AddComponent<ObjectPoolMaker>();
    slimePool.objectPoolInfo = {layout.slimePoolCapacity, layout.slimePoolMaxSize, &data.slimeTemplate, &slimes.transform};
    fields.slimePool = &slimePool;
    // Moves `fields` away, so whatever the spawner needs must be filled in before this line.
    spawner.SetFields(std::move(fields));

    // The hub and the trap spawner below get the same undrawn tilemap, so both work on one set of
    // trap cells.
    engine.CreateObject("TrapTileHub").AddComponent<TrapTileHub>(&trapGrid);
    GameObject& traps = engine.CreateObject("Traps", &root.transform);
    auto& trapPool = engine.CreateObject("TrapPool").AddComponent<ObjectPoolMaker>();
    trapPool.objectPoolInfo = {layout.trapPoolCapacity, layout.trapPoolMaxSize, &data.trapTemplate, &traps.transform};
    TrapSpawner::Fields trapFields;
    trapFields.trapPool = &trapPool;
    trapFields.backGroundTilemap = &background;
    trapFields.trapTileMap = &trapGrid;
    trapFields.trapTiles = assets.trapTiles;
    // Stored as a pointer into `assets`, which must therefore outlive the trap spawner.
    trapFields.patternTable = &assets.trapPatterns;
    auto& trapSpawner = engine.CreateObject("TrapSpawner").AddComponent<TrapSpawner>(std::move(trapFields));
    // Room for both pools at their largest plus 8 more, the goal's collider among them: with
    // maximums of 100 slimes and 40 traps this reserves 148.
    engine.Physics().Reserve(static_cast<std::size_t>(layout.slimePoolMaxSize + layout.trapPoolMaxSize + 8));
    return {&spawner, &trapSpawner};
}

// The engine's object owns the fixer; the reference is for the caller to pass on to BuildAim.
FlexibleTrapFixer& LaneBuilder::BuildFixer(Engine& engine, const GameAssets& assets, MergeBoard* board) {
    return engine.CreateObject("FlexibleTrapFixer").AddComponent<FlexibleTrapFixer>(board, assets.usingBlocks);
}

namespace {

// A ring of the aim marks: the lesson's hint ring, tinted, with no pointer target.
GameObject& MakeRing(Engine& engine, const std::string& name, GameObject& parent, Rgba color) {
    GameObject& ring = engine.CreateObject(name, &parent.transform);
    auto& rect = ring.AddComponent<RectTransform>();
    // With both anchors on one point the rectangle does not stretch with its parent, and sizeDelta
    // is its actual size, 100 by 100.
    rect.anchorMin = rect.anchorMax = {0, 0};
    rect.sizeDelta = {100, 100};
    auto& image = ring.AddComponent<Image>(engine.Sprites().Find(LaneBuilder::AIM_RING_SPRITE));
    image.color = color;
    image.raycastTarget = false;
    image.preserveAspect = true;
    ring.SetActive(false);
    return ring;
}

}  // namespace

// The three parts look for their canvas objects separately, so a layout lacking one still gets the
// others. Without a canvas nothing is made.
void LaneBuilder::BuildAim(Engine& engine, const GameAssets& assets, FlexibleTrapFixer& fixer, MergeBoard* board) {
    GameObject* canvas = engine.FindObject("Canvas");
    if (!canvas) return;
    // Stays null when the layout has no LaneTapArea; the marks below are still built and are
    // handed that null.
    TrapAim* aim = nullptr;
    // The catcher under the whole layout: an undrawn pointer target, so a tap reaches it only
    // where no other UI lies (the lane).
    if (GameObject* area = SceneBuild::FindInTree(*canvas, "LaneTapArea")) {
        area->AddComponent<Graphic>();
        aim = &area->AddComponent<TrapAim>(&fixer, board);
    }
    if (GameObject* holder = SceneBuild::FindInTree(*canvas, "AimMarkers")) {
        AimMarkers::Fields marks;
        marks.fixer = &fixer;
        marks.aim = aim;
        marks.canvas = canvas->GetComponent<Canvas>();
        constexpr Rgba GOLD{1, 0.78f, 0.2f, 1};
        constexpr Rgba CURSOR{1, 1, 1, 0.95f};
        constexpr Rgba INK{0.32f, 0.2f, 0.12f, 1};
        // Names and shown numbers start at 1, the list at 0: marks.rings[0] is "AimRing1" and
        // carries the number 1.
        for (int i = 0; i < AIM_MARKS; ++i) {
            GameObject& ring = MakeRing(engine, "AimRing" + std::to_string(i + 1), *holder, GOLD);
            // The serving number on a gold badge at the ring's upper-left corner.
            GameObject& badge = engine.CreateObject("AimBadge" + std::to_string(i + 1), &ring.transform);
            auto& rect = badge.AddComponent<RectTransform>();
            // The anchor is a share of the ring, the point (12, 88) of its 100 units, so the badge
            // keeps its corner if the ring changes size. As a child of the ring, it is also hidden
            // and shown along with it.
            rect.anchorMin = rect.anchorMax = {0.12f, 0.88f};
            rect.sizeDelta = {54, 54};
            auto& disc = badge.AddComponent<Image>(engine.Sprites().Find(AIM_BADGE_SPRITE));
            disc.color = GOLD;
            disc.raycastTarget = false;
            SceneBuild::MakeLabel(engine, "AimNumber" + std::to_string(i + 1), &badge, std::to_string(i + 1), 38, INK);
            marks.rings.push_back(&ring);
        }
        // Kept apart from `rings`, so the cursor does not use up one of the AIM_MARKS rings.
        marks.cursor = &MakeRing(engine, "AimCursor", *holder, CURSOR);
        // The cursor also points down at its trap from above, so it reads apart from an aim.
        GameObject& arrow = engine.CreateObject("AimCursorArrow", &marks.cursor->transform);
        auto& arrowRect = arrow.AddComponent<RectTransform>();
        arrowRect.anchorMin = arrowRect.anchorMax = {0.5f, 1};
        // The arrow's bottom centre sits on the middle of the ring's top edge, so it stands wholly
        // above: from 100 to 164 on a ring 100 high.
        arrowRect.pivot = {0.5f, 0};
        arrowRect.sizeDelta = {64, 64};
        auto& arrowImage = arrow.AddComponent<Image>(engine.Sprites().Find(AIM_CURSOR_ARROW_SPRITE));
        arrowImage.raycastTarget = false;
        arrowImage.preserveAspect = true;
        holder->AddComponent<AimMarkers>(std::move(marks));
    }
    if (GameObject* holder = SceneBuild::FindInTree(*canvas, "RepairTexts")) {
        RepairRewardText::Fields texts;
        texts.fixer = &fixer;
        const int32_t heal = assets.gameData.matchedRepairHeal;
        // Fixed when the scene is built: a heal of 5 gives "MATCH +5", while 0 or less gives
        // "MATCH!" so that no empty reward is promised.
        const std::string words = heal > 0 ? "MATCH +" + std::to_string(heal) : std::string("MATCH!");
        for (int i = 0; i < 4; ++i) {
            GameObject& box = engine.CreateObject("RepairReward" + std::to_string(i), &holder->transform);
            auto& rect = box.AddComponent<RectTransform>();
            rect.anchorMin = rect.anchorMax = {0, 0};
            rect.sizeDelta = {420, 80};
            // The four labels carry the same words and are made once, here; RepairRewardText works
            // with this fixed set.
            texts.labels.push_back(
                &SceneBuild::MakeLabel(engine, "RepairRewardText" + std::to_string(i), &box, words, 60, {1, 1, 1, 1}));
        }
        holder->AddComponent<RepairRewardText>(std::move(texts));
    }
}
