// The title scene: the background, the logo, the start button with the best saved count under
// it (and its question over a run that could be continued), the continue button (hidden), the
// two sound switches, the stats button and its popup, the quit button and its question, and
// the shell's persistent object, which the first title of the run keeps for the whole run
// (later titles bring a copy that removes itself).
#include "analytics/RewardedAdController.h"
#include "camera/CameraInfo.h"
#include "history/RunHistory.h"
#include "history/StatsButton.h"
#include "history/StatsPopup.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/FocusScope.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "save/DataManager.h"
#include "scenes/EffectsBuilder.h"
#include "scenes/GameAssets.h"
#include "scenes/SceneBuild.h"
#include "scenes/Scenes.h"
#include "sound/SoundOnOffButton.h"
#include "title/ContinueButton.h"
#include "title/QuitButton.h"
#include "title/StartButton.h"
#include "title/TitleBackKey.h"
#include "title/TitleManager.h"
#include "ui/BackgroundPanel.h"
#include "ui/ClosePopUp.h"
#include "ui/ConfirmPopup.h"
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

// A text label filling the element named `holder` of the tree under `root`; nullptr where the
// layout lacks it (refused at load).
Label* MakeText(Engine& engine, GameObject& root, const char* holder, const std::string& text, float size, Rgba color,
                TextAlign align = TextAlign::Center) {
    GameObject* parent = SceneBuild::FindInTree(root, holder);
    if (!parent) return nullptr;
    return &SceneBuild::MakeLabel(engine, std::string(holder) + "Text", parent, text, size, color, align);
}

// The stats popup over the title and the button that opens it: the totals' rows (a caption on
// the left, its number on the right), the plot's captions, one bar per run the history lists
// and the best run's mark, made last so that it stands over the bars.
StatsPopup* BuildStats(Engine& engine, GameObject& canvas, const StatsLayout& layout, RunHistory& history) {
    GameObject* popupObject = SceneBuild::FindInTree(canvas, StatsLayout::POPUP);
    if (!popupObject) return nullptr;  // refused at load: the layout must hold it
    constexpr Rgba WHITE{1, 1, 1, 1};
    MakeText(engine, canvas, StatsLayout::TITLE, layout.title, layout.titleSize, layout.ink);
    MakeText(engine, canvas, StatsLayout::AXIS_CAPTION, layout.axis, layout.axisSize, layout.ink, TextAlign::Left);
    MakeText(engine, canvas, StatsLayout::RUNS_CAPTION, layout.runs, layout.axisSize, layout.ink);
    MakeText(engine, canvas, StatsLayout::EMPTY, layout.empty, layout.textSize, layout.ink);
    MakeText(engine, canvas, StatsLayout::LEGEND_CAPTION, layout.legend, layout.legendSize, layout.ink,
             TextAlign::Left);
    if (GameObject* mark = SceneBuild::FindInTree(canvas, StatsLayout::LEGEND_MARK))
        if (auto* image = mark->GetComponent<Image>()) image->color = layout.abandonedBar;
    MakeText(engine, canvas, StatsLayout::BUTTON_CAPTION, layout.statsLabel, layout.buttonSize, WHITE);
    MakeText(engine, canvas, StatsLayout::CONTINUE_CAPTION, layout.continueLabel, layout.buttonSize, WHITE);

    StatsPopup::Fields fields;
    fields.layout = &layout;
    for (std::size_t i = 0; i < StatsLayout::ROW_ELEMENTS.size(); ++i) {
        GameObject* row = SceneBuild::FindInTree(canvas, StatsLayout::ROW_ELEMENTS[i]);
        if (!row) continue;
        MakeText(engine, *row, StatsLayout::ROW_ELEMENTS[i], layout.rows[i], layout.textSize, layout.ink, TextAlign::Left);
        GameObject& number = engine.CreateObject(std::string(StatsLayout::ROW_ELEMENTS[i]) + "Number", &row->transform);
        number.AddComponent<RectTransform>().Stretch();
        auto& label = number.AddComponent<Label>();
        label.SetText("0");
        label.SetFontSize(layout.numberSize);
        label.SetBold(true);
        label.color = layout.ink;
        label.align = TextAlign::Right;
        fields.numbers[i] = &label;
    }
    fields.axisTop = MakeText(engine, canvas, StatsLayout::AXIS_TOP, "", layout.axisSize, layout.ink, TextAlign::Right);
    fields.empty = SceneBuild::FindInTree(canvas, StatsLayout::EMPTY);
    fields.legend = SceneBuild::FindInTree(canvas, StatsLayout::LEGEND);
    if (GameObject* bars = SceneBuild::FindInTree(canvas, StatsLayout::BARS)) {
        fields.barsArea = bars->GetComponent<RectTransform>();
        for (std::size_t i = 0; i < HistoryData::RECENT_RUNS; ++i) {
            GameObject& bar = engine.CreateObject("StatsBar" + std::to_string(i), &bars->transform);
            auto& rect = bar.AddComponent<RectTransform>();
            rect.anchorMin = rect.anchorMax = rect.pivot = {0, 0};
            auto& image = bar.AddComponent<Image>();
            image.raycastTarget = false;
            bar.SetActive(false);
            fields.bars.push_back(&image);
        }
        GameObject& marker = engine.CreateObject(StatsLayout::BEST_MARKER, &bars->transform);
        auto& rect = marker.AddComponent<RectTransform>();
        rect.anchorMin = rect.anchorMax = {0, 0};
        rect.pivot = {0.5f, 0};
        rect.sizeDelta = {layout.markerSize, layout.markerSize};
        auto& star = marker.AddComponent<Image>(SceneBuild::FindSprite(engine, layout.markerSprite, layout.markerWhere));
        star.preserveAspect = true;
        star.raycastTarget = false;
        marker.SetActive(false);
        fields.bestMarker = &rect;
    }
    auto& popup = popupObject->AddComponent<StatsPopup>(std::move(fields));
    popupObject->AddComponent<FocusScope>();  // takes the keys' focus from the title while open
    if (GameObject* background = SceneBuild::FindInTree(*popupObject, StatsLayout::BACKGROUND))
        background->AddComponent<DelayedBackgroundPanel>(popupObject);
    if (GameObject* close = SceneBuild::FindInTree(*popupObject, StatsLayout::CLOSE_BUTTON))
        close->AddComponent<ClosePopUp>(close->GetComponent<Button>(), popupObject);
    if (GameObject* open = SceneBuild::FindInTree(canvas, StatsLayout::BUTTON))
        open->AddComponent<StatsButton>(open->GetComponent<Button>(), &popup, &history);
    return &popup;
}

// A question of the layout's "<prefix>Popup" (its "<prefix>Title", an optional
// "<prefix>Line", the "<prefix>StayButton" and "<prefix>GoButton" with their captions), laid
// out as the game's pause popup is; its dim background closes it after its first second.
ConfirmPopup* MakeConfirm(Engine& engine, GameObject& canvas, const std::string& prefix, const char* question,
                          const char* line, const char* stay, const char* go) {
    GameObject* popup = SceneBuild::FindInTree(canvas, prefix + "Popup");
    if (!popup) return nullptr;  // refused at load: the layout must hold it
    constexpr Rgba INK{0.32f, 0.2f, 0.12f, 1};
    constexpr Rgba WHITE{1, 1, 1, 1};
    MakeText(engine, *popup, (prefix + "Title").c_str(), question, 80, INK);
    if (line) MakeText(engine, *popup, (prefix + "Line").c_str(), line, 44, INK);
    MakeText(engine, *popup, (prefix + "StayCaption").c_str(), stay, 64, WHITE);
    MakeText(engine, *popup, (prefix + "GoCaption").c_str(), go, 64, WHITE);
    auto& confirm = popup->AddComponent<ConfirmPopup>(ButtonNamed(*popup, (prefix + "StayButton").c_str()),
                                                      ButtonNamed(*popup, (prefix + "GoButton").c_str()));
    popup->AddComponent<FocusScope>();  // takes the keys' focus from the title while open
    if (GameObject* background = SceneBuild::FindInTree(*popup, prefix + "Background"))
        background->AddComponent<DelayedBackgroundPanel>(popup);
    return &confirm;
}

}  // namespace

void Scenes::BuildTitle(Engine& engine, const GameAssets& assets) {
    const TitleSceneData& title = assets.title;
    Camera& camera = SceneBuild::MakeCamera(engine, title.camera);
    // Measured by the decorations: birds and clouds drift over the title too.
    camera.GetGameObject().AddComponent<CameraInfo>(&camera);
    SceneBuild::MakeWorldSprite(engine, title.background);
    EffectsBuilder::BuildDecorations(engine, assets.effects);

    // The run history comes from the start-up scene; started on its own, the title brings one.
    RunHistory& history = RunHistory::Ensure(engine);
    GameObject& canvas = SceneBuild::MakeCanvas(engine, title.canvas, "Canvas");
    // No board under the arrow keys here: they, Tab and the gamepad move between the buttons.
    canvas.AddComponent<FocusScope>();
    // Starting over a run that could be continued asks first.
    ConfirmPopup* newRun = MakeConfirm(engine, canvas, "NewRun", "NEW RUN?", "THE UNFINISHED RUN ENDS", "BACK",
                                       "START");
    if (GameObject* start = SceneBuild::FindInTree(canvas, "StartButton"))
        start->AddComponent<StartButton>(start->GetComponent<Button>(), title.startSceneName, newRun);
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

    // Quitting from inside the game (fullscreen, no window manager): the Quit button and the
    // back key ask first. The back key's handler comes before the stats popup's, which closes
    // itself on Esc.
    ConfirmPopup* quit = MakeConfirm(engine, canvas, "Quit", "QUIT THE GAME?", nullptr, "STAY", "QUIT");
    MakeText(engine, canvas, "QuitCaption", "QUIT", 60, {1, 1, 1, 1});
    if (GameObject* button = SceneBuild::FindInTree(canvas, "QuitButton"))
        button->AddComponent<QuitButton>(button->GetComponent<Button>(), quit);
    TitleBackKey::Fields back;
    back.quitPopup = quit;
    back.popups = {quit, newRun};
    auto& backKey = engine.CreateObject("TitleBackKey").AddComponent<TitleBackKey>(std::move(back));

    backKey.SetStats(BuildStats(engine, canvas, title.stats, history));

    SceneBuild::MakeShell(engine, assets, sfx, bgm);

    auto& manager = engine.CreateObject("TitleManager").AddComponent<TitleManager>();
    manager.bgm = bgm;
    manager.sfx = sfx;

    // Keeps a rewarded ad loaded while the title shows (QA: `ad show`).
    engine.CreateObject("RewardedAdTest").AddComponent<RewardedAdController>();
}
