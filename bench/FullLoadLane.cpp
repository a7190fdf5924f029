#include "FullLoadLane.h"

#include "HiddenWindowBackend.h"

#include <string>

#include "core/DebugManager.h"
#include "lane/Slime.h"
#include "lane/SlimeSpawner.h"
#include "platform/Random.h"
#include "platform/physics/Collider2D.h"
#include "scenes/Scenes.h"
#include "traps/TrapPattern.h"
#include "traps/TrapSpawner.h"
#include "traps/TrapTileHub.h"
#include "core/ObjectPoolMaker.h"

FullLoadLane::FullLoadLane() : assets(GameAssets::Load(SLIMELANE_ASSETS)) {}

FullLoadLane::~FullLoadLane() {
    engine.reset();  // objects go before the backend that drew them
    backend.reset();
    DebugManager::GodModeOn = false;
}

bool FullLoadLane::Load(benchmark::State& state, int width, int height, Drawing drawing) {
    const auto fonts = std::filesystem::path(SLIMELANE_ASSETS) / "fonts";
    std::string error;
    if (drawing == Drawing::Software) {
        auto offscreen = SdlOffscreenBackend::Create(width, height, fonts, error);
        if (offscreen) drawer = &offscreen->Drawer();
        backend = std::move(offscreen);
    } else if (drawing == Drawing::OpenGl) {
        auto window = HiddenWindowBackend::Create(width, height, fonts, error);
        if (window) drawer = &window->Drawer();
        backend = std::move(window);
    }
    if (drawing != Drawing::None && !backend) {
        state.SkipWithError(error.c_str());
        return false;
    }
    engine = std::make_unique<Engine>(GameEngineDef(data));
    if (backend) engine->SetBackend(backend.get());
    engine->GetScreen() = {width, height};
    engine->LoadMedia();
    // Every sprite decoded and packed before the first frame, as the window does at start-up
    // (the offscreen backend alone decodes each on first use).
    if (drawer) drawer->Sprites().Preload(engine->Sprites());
    Scenes::RegisterAll(*engine, assets);
    if (!engine->LoadSceneNow(Scenes::GAME)) {
        state.SkipWithError("the game scene did not load");
        return false;
    }
    engine->StepFixed();
    return true;
}

bool FullLoadLane::StartPlain(benchmark::State& state, bool draw) {
    return Load(state, 2340, 1080, draw ? Drawing::Software : Drawing::None);
}

bool FullLoadLane::Start(benchmark::State& state, int width, int height, int slimes, int warmUpFrames,
                         Drawing drawing) {
    DebugManager::GodModeOn = true;  // the crowd keeps walking into the traps without ending the run
    if (!Load(state, width, height, drawing)) return false;
    TrapPattern full;
    for (auto& row : full.rows) row = {true, true, true, true, true};
    TrapTileHub::Instance->ClearTrapTile();
    engine->FindComponent<TrapSpawner>()->SpawnTrapByPattern(full);
    // The slimes between the trap field and the goal, all heading for the goal, whose
    // collider is switched off so they stay and press on as a crowd (the traps behind them
    // still take part in every contact test).
    SlimeSpawner& spawner = *SlimeSpawner::Instance;
    spawner.ClearSlimes();
    engine->FindObject("Goal")->GetComponent<Collider2D>()->SetEnabled(false);
    const Vec3 goal = spawner.GetFields().slimeGoalPoint->Position();
    Random& random = engine->GetRandom();
    for (int i = 0; i < slimes; ++i) {
        GameObject* object = spawner.GetFields().slimePool->Pool()->Take();
        if (!object) break;
        Slime& slime = *object->GetComponent<Slime>();
        const Vec3 at{goal.x - random.Range(6.0f, 15.0f), goal.y + random.Range(-5.5f, 5.5f), 0};
        slime.Init(at, goal, spawner.GetFields().slimeSprites.front());
        spawner.slimes.push_back(&slime);
    }
    for (int i = 0; i < warmUpFrames; ++i) engine->StepFixed();
    return true;
}
