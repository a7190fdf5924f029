// The title scene: the background, the logo, the start button with the best saved count under
// it and the two sound switches, and the shell's persistent object, which the first title of the run keeps for the whole run
// (later titles bring a copy that removes itself).
#include "analytics/RewardedAdController.h"
#include "camera/CameraInfo.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "save/DataManager.h"
#include "scenes/EffectsBuilder.h"
#include "scenes/GameAssets.h"
#include "scenes/SceneBuild.h"
#include "scenes/Scenes.h"
#include "sound/SoundOnOffButton.h"
#include "title/ContinueButton.h"
#include "title/StartButton.h"
#include "title/TitleManager.h"
#include "ui/NumberLabel.h"

namespace {

Button* ButtonNamed(GameObject& root, const char* name) {
    GameObject* object = SceneBuild::FindInTree(root, name);
    return object ? object->GetComponent<Button>() : nullptr;
}

SoundOnOffButton* MakeSwitch(GameObject& canvas, const char* holder, const char* on, const char* off, AudioType type) {
    GameObject* object = SceneBuild::FindInTree(canvas, holder);
    if (!object) return nullptr;  // refused at load: the layout must hold it
    return &object->AddComponent<SoundOnOffButton>(ButtonNamed(canvas, on), ButtonNamed(canvas, off), type);
}

// "BEST 42" on its panel under the start button, dark brown on the light panel.
void MakeBest(Engine& engine, GameObject& canvas) {
    GameObject* holder = SceneBuild::FindInTree(canvas, "TitleBestCount");
    if (!holder) return;
    GameObject& object = engine.CreateObject("TitleBestText", &holder->transform);
    object.AddComponent<RectTransform>().Stretch();
    auto& label = object.AddComponent<Label>();
    label.SetFontSize(58);
    label.SetBold(true);
    label.color = {0.32f, 0.2f, 0.12f, 1};
    object.AddComponent<NumberLabel>(&label, "BEST", &NumberLabel::BestSavedCount);
}

}  // namespace

void Scenes::BuildTitle(Engine& engine, const GameAssets& assets) {
    const TitleSceneData& title = assets.title;
    Camera& camera = SceneBuild::MakeCamera(engine, title.camera);
    // Measured by the decorations: birds and clouds drift over the title too.
    camera.GetGameObject().AddComponent<CameraInfo>(&camera);
    SceneBuild::MakeWorldSprite(engine, title.background);
    EffectsBuilder::BuildDecorations(engine, assets.effects);

    GameObject& canvas = SceneBuild::MakeCanvas(engine, title.canvas, "Canvas");
    if (GameObject* start = SceneBuild::FindInTree(canvas, "StartButton"))
        start->AddComponent<StartButton>(start->GetComponent<Button>(), title.startSceneName);
    // Shown only while the application has a run to continue.
    if (GameObject* resume = SceneBuild::FindInTree(canvas, "ContinueButton")) {
        resume->AddComponent<ContinueButton>(resume->GetComponent<Button>());
        resume->SetActive(static_cast<bool>(ContinueButton::onContinue));
    }
    // Entered from the start-up scene, the save manager is already there; started on its own
    // (--scene Title), the title brings one, so its best count is the saved one.
    if (!DataManager::Instance) engine.CreateObject("DataManger").AddComponent<DataManager>();
    MakeBest(engine, canvas);
    SoundOnOffButton* bgm = MakeSwitch(canvas, "MusicSwitch", "MusicOnButton", "MusicOffButton", AudioType::BGM);
    SoundOnOffButton* sfx = MakeSwitch(canvas, "SoundSwitch", "SoundOnButton", "SoundOffButton", AudioType::SFX);

    SceneBuild::MakeShell(engine, assets, sfx, bgm);

    auto& manager = engine.CreateObject("TitleManager").AddComponent<TitleManager>();
    manager.bgm = bgm;
    manager.sfx = sfx;

    // Keeps a rewarded ad loaded while the title shows (QA: `ad show`).
    engine.CreateObject("RewardedAdTest").AddComponent<RewardedAdController>();
}
