// The game scene: the session controller, the player, the UI facade, the waves and the
// debug controls, wired as the scene data says; the fitted camera, the background, the
// board, the lane with its slimes and traps, and the way home to the title.
#include "board/MergeBoard.h"
#include "core/DebugManager.h"
#include "core/GameManager.h"
#include "core/HealthDebug.h"
#include "core/Player.h"
#include "core/SpeedUp.h"
#include "effects/CameraInfo.h"
#include "effects/CamerRenderSetter.h"
#include "lane/SlimeSpawner.h"
#include "lane/WaveController.h"
#include "platform/Engine.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "scenes/BoardBuilder.h"
#include "scenes/GameAssets.h"
#include "scenes/EffectsBuilder.h"
#include "scenes/LaneBuilder.h"
#include "scenes/SceneBuild.h"
#include "scenes/Scenes.h"
#include "shell/DataManger.h"
#include "shell/OutGameManager.h"
#include "traps/TrapSpawner.h"
#include "traps/TrapTileHub.h"
#include "ui/EndPopup.h"
#include "ui/HomeButton.h"
#include "ui/ScoreView.h"
#include "ui/UIManager.h"
#include "ui/WaveUI.h"

namespace {

Label& MakeLabel(Engine& engine, const char* name, Transform& parent, const char* text) {
    auto& label = engine.CreateObject(name, &parent).AddComponent<Label>();
    label.SetText(text);
    return label;
}

UIManager& BuildCanvas(Engine& engine, const GameAssets& assets) {
    // The fitted root panel comes first, so the popups (children after it) draw over it.
    GameObject& canvas = SceneBuild::MakeCanvas(engine, assets.game.canvas, "Canvas");
    if (GameObject* home = SceneBuild::FindInTree(canvas, "HomeButton"))
        home->AddComponent<HomeButton>(home->GetComponent<Button>());

    GameObject& score = engine.CreateObject("ScoreView", &canvas.transform);
    auto& scoreView = score.AddComponent<ScoreView>(&MakeLabel(engine, "SavedCountText", score.transform, "0"));

    GameObject& banner = engine.CreateObject("WaveUI", &canvas.transform);
    auto& waveUI = banner.AddComponent<WaveUI>(&MakeLabel(engine, "WaveText", banner.transform, "WAVE 0"));
    banner.SetActive(false);

    GameObject& popup = engine.CreateObject("EndPopup", &canvas.transform);
    EndPopup::Fields fields;
    fields.restartButton = &engine.CreateObject("RestartButton", &popup.transform).AddComponent<Button>();
    fields.slimeText = &MakeLabel(engine, "SlimeText", popup.transform, "0");
    fields.waveText = &MakeLabel(engine, "WaveReachedText", popup.transform, "0");
    fields.bestText = &MakeLabel(engine, "BestText", popup.transform, "0");
    auto& endPopup = popup.AddComponent<EndPopup>(fields);
    popup.SetActive(false);

    return engine.CreateObject("UIManager").AddComponent<UIManager>(UIManager::Fields{&scoreView, &endPopup, &waveUI});
}

}  // namespace

void Scenes::BuildGame(Engine& engine, const GameAssets& assets) {
    // Entered from the start-up scene, the save manager is already there; started on its own
    // (--scene Game, tests), the game scene brings one.
    if (!DataManger::Instance) engine.CreateObject("DataManger").AddComponent<DataManger>();
    // Likewise the shell with the sound: it comes from the title scene and survives; started on
    // its own, the game scene brings one (without the title's switches).
    if (!OutGameManager::Instance) SceneBuild::MakeShell(engine, assets, nullptr, nullptr);

    Camera& camera = SceneBuild::MakeCamera(engine, assets.game.camera);
    camera.GetGameObject().AddComponent<CamerRenderSetter>();
    camera.GetGameObject().AddComponent<CameraInfo>(&camera);
    EffectsBuilder::BuildBackground(engine, assets.effects);
    // The lane: the spawner comes first of it, registered before any pool of the scene wakes
    // (pools hand their copies back through it).
    const LaneBuilder::Built lane = LaneBuilder::BuildLane(engine, assets);

    auto& manager = engine.CreateObject("GameManager").AddComponent<GameManager>();
    manager.gameData = &assets.gameData;
    manager.usingBlocks = assets.usingBlocks;
    engine.CreateObject("Player").AddComponent<Player>();
    engine.CreateObject("DebugManager").AddComponent<DebugManager>();

    UIManager& ui = BuildCanvas(engine, assets);
    MergeBoard* board = nullptr;
    if (GameObject* frame = engine.FindObject(assets.game.board.frame)) board = &BoardBuilder::Build(engine, assets, *frame);
    LaneBuilder::BuildFixer(engine, assets, board);
    EffectsBuilder::BuildWorldEffects(engine, assets.effects, engine.FindObject(assets.game.board.frame));
    EffectsBuilder::BuildDecorations(engine, assets.effects);  // nothing if the title made one
    EffectsBuilder::BuildCat(engine, assets.effects);
    auto& waves = engine.CreateObject("WaveController")
                      .AddComponent<WaveController>(&assets.waveTable, lane.slimeSpawner, lane.trapSpawner);
    manager.SetReferences(&ui, &waves);

    if (assets.debugButtons) {
        GameObject& health = engine.CreateObject("HealthDebugButton");
        health.AddComponent<HealthDebug>(&health.AddComponent<Button>());
        GameObject& speed = engine.CreateObject("SpeedUpButton");
        speed.AddComponent<SpeedUp>(&speed.AddComponent<Button>());
    }
}
