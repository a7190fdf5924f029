// The start-up scene, loaded once per run: the persistent analytics (services first, then the
// SDK start-up, the run event and the play-time counter), the save manager, the run history,
// and the loader that leads on.
#include "analytics/AnalyticsServices.h"
#include "analytics/AttributionEventManager.h"
#include "analytics/SDKInit.h"
#include "analytics/SessionTimeEvent.h"
#include "history/RunHistory.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "save/DataManager.h"
#include "scenes/GameAssets.h"
#include "scenes/Scenes.h"
#include "title/AppInit.h"

void Scenes::BuildStartup(Engine& engine, const GameAssets& assets) {
    engine.CreateObject("AnalyticsServices").AddComponent<AnalyticsServices>();
    engine.CreateObject("SDKInit").AddComponent<SDKInit>();
    engine.CreateObject("AttributionEventManager").AddComponent<AttributionEventManager>();
    engine.CreateObject("SessionTimeEvent").AddComponent<SessionTimeEvent>();
    engine.CreateObject("DataManger").AddComponent<DataManager>();
    engine.CreateObject(RunHistory::OBJECT_NAME).AddComponent<RunHistory>();
    engine.CreateObject("AppInit").AddComponent<AppInit>(assets.startupNextScene);
}
