/*
 * Gives the engine one builder per scene name; each lambda holds the assets by reference and
 * passes them on when its scene is built.
 */
#include "scenes/Scenes.h"

#include "platform/Engine.h"
#include "platform/SceneManager.h"
#include "scenes/GameAssets.h"

void Scenes::RegisterAll(Engine& engine, const GameAssets& assets) {
    engine.Scenes().Register(STARTUP, [&assets](Engine& e) { BuildStartup(e, assets); });
    engine.Scenes().Register(TITLE, [&assets](Engine& e) { BuildTitle(e, assets); });
    engine.Scenes().Register(GAME, [&assets](Engine& e) { BuildGame(e, assets); });
}
