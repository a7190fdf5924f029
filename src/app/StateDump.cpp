#include "app/StateDump.h"

#include "core/DebugManager.h"
#include "core/GameManager.h"
#include "core/Player.h"
#include "lane/WaveController.h"
#include "platform/Engine.h"
#include "shell/DataManger.h"

nlohmann::ordered_json StateDump::Capture(Engine& engine) {
    using nlohmann::ordered_json;
    const Time& clock = engine.GetTime();
    ordered_json dump;
    dump["time"] = clock.time;
    dump["realTime"] = clock.unscaledTime;
    dump["frame"] = clock.frameCount;
    dump["scene"] = engine.ActiveScene() ? ordered_json(engine.ActiveScene()->Name()) : ordered_json(nullptr);

    const GameManager* manager = GameManager::Instance;
    dump["state"] = manager ? ordered_json(std::string(GameStateName(manager->GameState()))) : ordered_json(nullptr);
    const Player* player = Player::Instance;
    dump["health"] = player ? ordered_json(player->Health()) : ordered_json(nullptr);
    dump["maxHealth"] = player ? ordered_json(player->MaxHealth()) : ordered_json(nullptr);
    dump["score"] = player ? ordered_json(player->Score()) : ordered_json(nullptr);
    dump["saved"] = player ? ordered_json(player->SlimeCount()) : ordered_json(nullptr);
    dump["best"] = DataManger::Instance ? ordered_json(DataManger::Instance->SaveData().highSlimeSaveCount)
                                        : ordered_json(nullptr);
    dump["highScore"] = player ? ordered_json(player->IsHighScore()) : ordered_json(nullptr);
    dump["timeScale"] = engine.TimeScale();
    const WaveController* waves = manager ? manager->GetWaveController() : nullptr;
    dump["wave"] = waves ? ordered_json(waves->Wave()) : ordered_json(nullptr);
    dump["run"] = manager ? ordered_json(manager->RunNumber()) : ordered_json(nullptr);
    dump["godMode"] = DebugManager::GodModeOn;
    return dump;
}

std::string StateDump::Line(Engine& engine) { return Capture(engine).dump(); }
