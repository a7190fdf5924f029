// The start-up scene: the persistent save manager, and the loader that leads on.
#include "platform/Engine.h"
#include "scenes/GameAssets.h"
#include "scenes/Scenes.h"
#include "shell/AppInit.h"
#include "shell/DataManger.h"

void Scenes::BuildStartup(Engine& engine, const GameAssets& assets) {
    engine.CreateObject("DataManger").AddComponent<DataManger>();
    engine.CreateObject("AppInit").AddComponent<AppInit>(assets.startupNextScene);
}
