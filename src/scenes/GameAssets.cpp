/*
 * Reads the game's JSON files under one asset root into a single GameAssets value and checks them
 * against each other, so that a bad name or number stops the start instead of a running game. The
 * small readers turn one section of a file into a layout struct, keeping the struct's defaults for
 * optional members that are absent. Load calls them in an order that matters: a canvas is read
 * before the names that must be on it, and the sprites before the merge table, the map and the
 * clips that refer to them. Faults the game cannot run with end the load through an exception,
 * while missing decoration pictures are only logged.
 */
#include "scenes/GameAssets.h"

#include <algorithm>

#include "platform/JsonAsset.h"
#include "platform/Log.h"
#include "board/MergeTable.h"
#include "platform/anim/ClipLibrary.h"
#include "platform/audio/AudioLibrary.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/tilemap/TileMapAsset.h"
#include "scenes/BoardBuilder.h"
#include "scenes/LaneBuilder.h"
#include "scenes/SceneBuild.h"
#include "scenes/Scenes.h"

namespace {

JsonAsset LoadAsset(const std::filesystem::path& root, const std::string& relative) {
    // The full path doubles as the asset's name, so a message about a bad field shows which file
    // under which root it came from.
    return JsonAsset::Load(root / relative, (root / relative).string());
}

float Volume(const JsonAsset& asset, const std::string& at) {
    // An absent volume means full volume, not silence.
    if (!asset.Has(at)) return 1;
    const float volume = asset.Float(at);
    // Both ends are allowed: 0 and 1 pass, 1.2 does not. Written as a negated range, the test also
    // refuses a NaN, for which every comparison is false.
    if (!(volume >= 0 && volume <= 1)) asset.Fail(at, "expected a volume from 0 to 1");
    return volume;
}

ShellData ReadShell(const JsonAsset& asset) {
    ShellData shell;
    shell.music = asset.String("/shell/music");
    // The place the name came from is kept beside the name, so that code which no longer has the
    // asset can still point to it in a message.
    shell.musicWhere = asset.Name() + ": /shell/music";
    shell.musicVolume = Volume(asset, "/shell/musicVolume");
    shell.uiVolume = Volume(asset, "/shell/uiVolume");
    shell.inGameVolume = Volume(asset, "/shell/inGameVolume");
    return shell;
}

BoardLayout ReadBoard(const JsonAsset& asset) {
    BoardLayout board;
    // A file without a board section gives the default layout. Once the section is there, the
    // element names and the tap travel stay optional, but the slot geometry and the pool limits
    // are read without asking whether they are present.
    if (!asset.Has("/board")) return board;
    if (asset.Has("/board/frame")) board.frame = asset.String("/board/frame");
    if (asset.Has("/board/blocks")) board.blocks = asset.String("/board/blocks");
    if (asset.Has("/board/fullHint")) board.fullHint = asset.String("/board/fullHint");
    if (asset.Has("/board/rescueOffer")) board.rescueOffer = asset.String("/board/rescueOffer");
    if (asset.Has("/board/rescueButton")) board.rescueButton = asset.String("/board/rescueButton");
    // Both names or neither: the test compares the values after defaults were applied. An offer
    // without a button is reported at /board/rescueOffer, so the message points to the half that
    // is set. Load and BoardBuilder rely on this pairing when they test only the offer.
    if (board.rescueOffer.empty() != board.rescueButton.empty())
        asset.Fail(board.rescueOffer.empty() ? "/board/rescueButton" : "/board/rescueOffer",
                   "the rescue needs both its offer and its button");
    if (asset.Has("/board/rescueTapTravel")) {
        board.rescueTapTravel = asset.Float("/board/rescueTapTravel");
        if (!(board.rescueTapTravel > 0)) asset.Fail("/board/rescueTapTravel", "expected a positive number");
    }
    const auto& first = asset.Array("/board/slotFirst");
    // The length is checked before elements 0 and 1 are read, and a third number is refused rather
    // than ignored.
    if (first.size() != 2) asset.Fail("/board/slotFirst", "expected [x, y]");
    board.slotFirst = {asset.Float("/board/slotFirst/0"), asset.Float("/board/slotFirst/1")};
    board.slotPitch = asset.Float("/board/slotPitch");
    board.slotSize = asset.Float("/board/slotSize");
    if (!(board.slotPitch > 0)) asset.Fail("/board/slotPitch", "expected a positive number");
    if (!(board.slotSize > 0)) asset.Fail("/board/slotSize", "expected a positive number");
    board.poolCapacity = asset.Int("/board/blockPool/defaultCapacity", 0, 1000);
    board.poolMaxSize = asset.Int("/board/blockPool/maxPoolSize", 1, 1000);
    return board;
}

float Positive(const JsonAsset& asset, const std::string& at, float otherwise) {
    // The fallback is returned as it is, without the check below. ReadLane passes each field's
    // current value here, so an absent member leaves the default of LaneLayout in place.
    if (!asset.Has(at)) return otherwise;
    const float value = asset.Float(at);
    if (!(value > 0)) asset.Fail(at, "expected a positive number");
    return value;
}

LaneLayout ReadLane(const JsonAsset& asset) {
    LaneLayout lane;
    // Set before the early return, so a lane made of defaults alone still carries a place for
    // messages to name.
    lane.where = asset.Name() + ": /lane";
    if (!asset.Has("/lane")) return lane;
    if (asset.Has("/lane/map")) lane.map = asset.String("/lane/map");
    if (asset.Has("/lane/origin")) {
        if (asset.Array("/lane/origin").size() != 3) asset.Fail("/lane/origin", "expected [x, y, z]");
        lane.origin = {asset.Float("/lane/origin/0"), asset.Float("/lane/origin/1"), asset.Float("/lane/origin/2")};
    }
    // Each pair joins a member name under /lane to the address of the field it fills, so a further
    // optional layer name needs only one more pair.
    for (auto [field, target] : {std::pair{"backgroundLayer", &lane.backgroundLayer},
                                 std::pair{"decorationLayer", &lane.decorationLayer},
                                 std::pair{"trapLayer", &lane.trapLayer}, std::pair{"markerLayer", &lane.markerLayer}})
        if (asset.Has(std::string("/lane/") + field)) *target = asset.String(std::string("/lane/") + field);
    if (asset.Has("/lane/slime/sprites")) {
        // The file's list replaces the default looks instead of adding to them. As an empty list
        // fails, reading this section can't leave the lane without a look.
        lane.slimeSprites.clear();
        const auto& list = asset.Array("/lane/slime/sprites");
        if (list.empty()) asset.Fail("/lane/slime/sprites", "expected at least one slime look");
        for (std::size_t i = 0; i < list.size(); ++i)
            lane.slimeSprites.push_back(asset.String("/lane/slime/sprites/" + std::to_string(i)));
    }
    lane.slimeScale = Positive(asset, "/lane/slime/scale", lane.slimeScale);
    lane.slimeSpeedMin = Positive(asset, "/lane/slime/speedMin", lane.slimeSpeedMin);
    lane.slimeSpeedMax = Positive(asset, "/lane/slime/speedMax", lane.slimeSpeedMax);
    // Compared after both values are settled, so a file that gives only a speedMin above the
    // default speedMax fails too. Equal speeds pass.
    if (lane.slimeSpeedMax < lane.slimeSpeedMin) asset.Fail("/lane/slime/speedMax", "expected at least speedMin");
    lane.slimeRadius = Positive(asset, "/lane/slime/radius", lane.slimeRadius);
    lane.agentRadius = Positive(asset, "/lane/slime/agentRadius", lane.agentRadius);
    if (lane.agentRadius > 2) asset.Fail("/lane/slime/agentRadius", "expected at most 2 world units");
    lane.trapSize = Positive(asset, "/lane/trapSize", lane.trapSize);
    // The section is optional as a whole: without it both limits keep their defaults, with it both
    // are read and checked against their ranges. The trap pool below works the same way.
    if (asset.Has("/lane/slimePool")) {
        lane.slimePoolCapacity = asset.Int("/lane/slimePool/defaultCapacity", 0, 1000);
        lane.slimePoolMaxSize = asset.Int("/lane/slimePool/maxPoolSize", 200, 1000);
    }
    if (asset.Has("/lane/trapPool")) {
        lane.trapPoolCapacity = asset.Int("/lane/trapPool/defaultCapacity", 0, 1000);
        lane.trapPoolMaxSize = asset.Int("/lane/trapPool/maxPoolSize", 25, 1000);
    }
    return lane;
}

// A scene the start-up or the title leads on to: one the game has, and not the start-up scene
// itself (which would load itself for ever).
std::string PlayedScene(const JsonAsset& asset, const std::string& at) {
    std::string name = asset.String(at);
    if (name != Scenes::TITLE && name != Scenes::GAME)
        asset.Fail(at, "expected the name of a scene, " + std::string(Scenes::TITLE) + " or " + Scenes::GAME +
                           " (found '" + name + "')");
    return name;
}

// The clips the scene builders play by a fixed name: each must be a file of assets/anim, or
// the start stops naming the file that is missing.
void RequireBuilderClips(const std::filesystem::path& root, const ClipLibrary& clips) {
    const auto check = [&](const char* key, const char* user) {
        if (clips.Find(key)) return;
        // The key is also the path below the anim folder: "block/Idle" is expected at
        // anim/block/Idle.json under the root.
        const std::filesystem::path file = root / "anim" / (std::string(key) + ".json");
        throw AssetError(file.string() + ": /: missing (" + user + " plays the clip '" + key + "')");
    };
    // These are the arrays the builders publish, and the block template loops over the same
    // BLOCK_CLIPS, so a clip added to an array is checked here without a change. The first missing
    // clip throws, so one start names one clip.
    for (const char* key : BoardBuilder::BLOCK_CLIPS) check(key, "every merge block");
    for (const char* key : LaneBuilder::SLIME_CLIPS) check(key, "every slime");
    for (const char* key : LaneBuilder::TRAP_CLIPS) check(key, "every trap");
    check(SceneBuild::BUTTON_PRESS_CLIP, "every button of a layout");
    check(SceneBuild::NEW_BEST_POP_CLIP, "the end popup's new-best ribbon");
    check(SceneBuild::NEW_BEST_STAR_CLIP, "the new-best ribbon's stars");
    check(SceneBuild::BEST_PULSE_CLIP, "the HUD's best count");
    check(SceneBuild::HEALTH_BAR_POP_CLIP, "the health bar");
}

}  // namespace

GameAssets GameAssets::Load(const std::filesystem::path& root) {
    GameAssets assets;
    assets.root = root;
    assets.gameData = GameData::FromJson(LoadAsset(root, "game/GameData.json"));
    assets.waveTable = WaveTable::FromJson(LoadAsset(root, "game/WaveTable.json"));
    assets.points = PointsTable::FromJson(LoadAsset(root, "game/Points.json"));

    // Kept for the whole load: checks much further down, on merge orders and slime looks, still
    // report their faults against this file.
    const JsonAsset game = LoadAsset(root, "scenes/Game.json");
    const auto& blocks = game.Array("/usingBlocks");
    if (blocks.empty()) game.Fail("/usingBlocks", "expected at least one element");
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const std::string at = "/usingBlocks/" + std::to_string(i);
        const auto type = BlockTypeFromName(game.String(at));
        // An unknown name gives no value, so that is tested before the dereference; the name of
        // None reads but is no element to play with. The push below relies on Fail not returning.
        if (!type || *type == BlockType::None) game.Fail(at, "expected Water, Fire or Cliff");
        // One entry is added for each element of the file, in file order, so usingBlocks[i] always
        // matches /usingBlocks/i. The merge order check below builds its pointer from that.
        assets.usingBlocks.push_back(*type);
    }
    assets.debugButtons = game.Has("/debugButtons") ? game.Bool("/debugButtons") : false;
    assets.game.camera = CameraLayout::FromJson(game, "/camera");
    assets.game.background = WorldSpriteLayout::FromJson(game, "/background");
    assets.game.lane = ReadLane(game);
    // The canvas has to be read before the Require calls and before the lesson and points layouts,
    // which are all checked against it. The last argument of Require is true in the calls that
    // list buttons and false in those that list other elements.
    assets.game.canvas = CanvasLayout::FromJson(game, "/canvas");
    assets.game.canvas.Require(game, "/canvas", {"HomeButton"}, true);
    assets.game.canvas.Require(game, "/canvas", {"FastButton", "PauseRestartButton", "EndHomeButton"}, true);
    assets.game.canvas.Require(game, "/canvas", {"WatchButton"}, true);
    assets.game.canvas.Require(game, "/canvas", {"WatchCaption"}, false);
    assets.game.board = ReadBoard(game);
    // These two names come from the board section or its defaults, so they can be checked only
    // once ReadBoard has run.
    assets.game.canvas.Require(game, "/canvas", {assets.game.board.frame, assets.game.board.blocks}, false);
    assets.game.lesson = LessonLayout::FromJson(game, "/lesson", assets.game.canvas, "/canvas");
    assets.game.points = PointsTextLayout::FromJson(game, "/pointsTexts", assets.game.canvas, "/canvas");
    // Testing the offer is enough: ReadBoard has already refused an offer without a button and a
    // button without an offer. With neither, the canvas needs no rescue elements.
    if (!assets.game.board.rescueOffer.empty()) {
        assets.game.canvas.Require(game, "/canvas", {assets.game.board.rescueOffer}, false);
        assets.game.canvas.Require(game, "/canvas", {assets.game.board.rescueButton}, true);
    }

    const JsonAsset startup = LoadAsset(root, "scenes/Startup.json");
    assets.startupNextScene = PlayedScene(startup, "/LoadSceneName");

    const JsonAsset title = LoadAsset(root, "scenes/Title.json");
    assets.title.startSceneName = PlayedScene(title, "/startSceneName");
    assets.title.camera = CameraLayout::FromJson(title, "/camera");
    assets.title.background = WorldSpriteLayout::FromJson(title, "/background");
    assets.title.canvas = CanvasLayout::FromJson(title, "/canvas");
    assets.title.canvas.Require(title, "/canvas", {"MusicSwitch", "SoundSwitch"}, false);
    assets.title.canvas.Require(
        title, "/canvas", {"StartButton", "MusicOnButton", "MusicOffButton", "SoundOnButton", "SoundOffButton"}, true);
    assets.title.canvas.Require(title, "/canvas",
                                {"QuitButton", "QuitStayButton", "QuitGoButton", "NewRunStayButton", "NewRunGoButton"},
                                true);
    assets.title.canvas.Require(title, "/canvas", {"QuitPopup", "QuitTitle", "QuitCaption", "NewRunPopup"}, false);
    assets.title.stats = StatsLayout::FromJson(title, "/stats", assets.title.canvas, "/canvas");
    // The shell section stands in the title's file, which is why a music name that isn't found is
    // reported against title below.
    assets.shell = ReadShell(title);

    // Every sound the game names must be in assets/sounds now, not found missing mid-run.
    const JsonAsset sfx = LoadAsset(root, "game/SFXTable.json");
    assets.sfxTable = SFXTable::FromJson(sfx);
    AudioLibrary sounds;
    sounds.LoadFolder(root / "sounds");
    assets.sfxTable.Bind(sounds);
    // The music is named by the shell and not by the effects table, so Bind does not cover it and
    // it gets its own lookup.
    if (!sounds.Find(assets.shell.music))
        title.Fail("/shell/music", "no sound named '" + assets.shell.music + "' in assets/sounds");

    // The merge table names sprites: check them against assets/sprites now.
    assets.mergeTable = LoadAsset(root, "board/MergeTable.json");
    // Loaded once and used for the rest of the load: by the merge table, the map, the slime looks,
    // the clips and the decoration warnings.
    SpriteLibrary sprites;
    sprites.LoadFolder(root / "sprites");
    // This parsed table serves the checks here only. What assets keeps is the JSON, which
    // BoardBuilder::Build parses again with the engine's sprites.
    const MergeTable mergeTable = MergeTable::FromJson(*assets.mergeTable, sprites);
    // Every element in play needs its merge order, or its blocks could never merge.
    for (std::size_t i = 0; i < assets.usingBlocks.size(); ++i) {
        const BlockType element = assets.usingBlocks[i];
        // With Water and Fire in play and an order for Water alone, i = 1 finds no match and the
        // load fails at /usingBlocks/1.
        const bool ordered = std::any_of(mergeTable.blockTypes.begin(), mergeTable.blockTypes.end(),
                                         [element](const MergeData& data) { return data.blockType == element; });
        if (!ordered)
            game.Fail("/usingBlocks/" + std::to_string(i), "the element '" + std::string(BlockTypeName(element)) +
                                                               "' has no merge order in board/MergeTable.json");
    }

    assets.trapPatterns = TrapPatternTable::FromJson(LoadAsset(root, "traps/TrapPatterns.json"), &assets.trapTiles);

    // The lane's map, its looks and its paths: a spawn point without a way to the goal stops
    // the start here, naming the map and the cell.
    const TileMapAsset map = TileMapAsset::Load(root / assets.game.lane.map, sprites);
    // The cells it returns are dropped: the call is made for its checks, using the layer names
    // ReadLane settled.
    LaneBuilder::ReadCells(map, assets.game.lane, (root / assets.game.lane.map).string());
    for (std::size_t i = 0; i < assets.game.lane.slimeSprites.size(); ++i)
        if (!sprites.Find(assets.game.lane.slimeSprites[i]))
            game.Fail("/lane/slime/sprites/" + std::to_string(i),
                      "no sprite named '" + assets.game.lane.slimeSprites[i] + "' in assets/sprites");

    // Every clip a scene plays, named by a builder or by the effects file, is checked now: a
    // missing or misspelt one stops the start, not the scene that would play it.
    ClipLibrary clips;
    // The clips are loaded with the sprite library at hand, so the sprites folder must have been
    // read by now.
    clips.LoadFolder(root / "anim", sprites);
    RequireBuilderClips(root, clips);
    // Passing the library turns on the clip check for the effects file; with a null pointer the
    // names would be read unchecked.
    assets.effects = EffectsBuilder::LoadEffectsData(root, &clips);

    // Decoration the builders and the effects draw: one missing is drawn without, named in one
    // warning now rather than in none (or one per pooled copy) later.
    assets.effects.WarnMissingSprites(sprites);
    // The counterpart of the clip check for pictures the game can do without: it logs and goes on
    // instead of throwing. "fx/Star" is looked for as sprites/fx/Star.png.
    const auto warn = [&](const char* name, const char* user) {
        if (!sprites.Find(name))
            Log::Warning((root / "sprites" / (std::string(name) + ".png")).string() + ": /: missing (" + user +
                         " draws the sprite '" + name + "'); drawn without it");
    };
    // The star serves three of a block's four decorations but stands once in this list, so a
    // missing star gives one warning for the blocks, not three.
    for (const char* name : BoardBuilder::DECORATION_SPRITES) warn(name, "every merge block");
    for (const char* name : LaneBuilder::DEATH_TEXT_SPRITES) warn(name, "every slime's death text");
    warn(LaneBuilder::HEART_SPRITE, "every slime's death text");
    return assets;
}
