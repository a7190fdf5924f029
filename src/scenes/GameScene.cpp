// The game scene: the session controller, the player, the UI facade, the waves and the
// debug controls, wired as the scene data says; the fitted camera, the background, the
// board, the lane with its slimes and traps, and the way home to the title.
#include "board/MergeBoard.h"
#include "board/RescueCounter.h"
#include "camera/CameraInfo.h"
#include "camera/CameraRenderSetter.h"
#include "core/ComfortSettings.h"
#include "core/DebugManager.h"
#include "core/FastForward.h"
#include "core/GameManager.h"
#include "core/HealthDebug.h"
#include "core/Player.h"
#include "core/RunScore.h"
#include "history/RunHistory.h"
#include "core/SpeedUp.h"
#include "lane/SlimeSpawner.h"
#include "lane/WaveController.h"
#include "platform/Engine.h"
#include "platform/anim/ClipLibrary.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/FocusScope.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "save/ContinueMark.h"
#include "save/DataManager.h"
#include "scenes/BoardBuilder.h"
#include "scenes/EffectsBuilder.h"
#include "scenes/GameAssets.h"
#include "scenes/LaneBuilder.h"
#include "scenes/SceneBuild.h"
#include "scenes/Scenes.h"
#include "sound/OutGameManager.h"
#include "sound/SoundOnOffButton.h"
#include "traps/FlexibleTrapFixer.h"
#include "traps/TrapSpawner.h"
#include "traps/TrapTileHub.h"
#include "ui/AnalyticsSwitch.h"
#include "ui/BackgroundPanel.h"
#include "ui/BestFlash.h"
#include "ui/ClosePopUp.h"
#include "ui/ComfortSwitch.h"
#include "ui/EndPopup.h"
#include "ui/FastButton.h"
#include "ui/FloatingPoints.h"
#include "ui/HealthBar.h"
#include "ui/HomeButton.h"
#include "ui/Lesson.h"
#include "ui/NumberLabel.h"
#include "ui/PausePopup.h"
#include "ui/PointsBestFlash.h"
#include "ui/PointsPanel.h"
#include "ui/PopupObject.h"
#include "ui/PopupShowButton.h"
#include "ui/ScoreView.h"
#include "ui/TextSizeButton.h"
#include "ui/UIManager.h"
#include "ui/UIObjectRegistry.h"
#include "ui/WatchButton.h"
#include "ui/WaveUI.h"

namespace {

// Dark brown text, legible on the light panels; white with an outline over the pictures.
constexpr Rgba INK{0.32f, 0.2f, 0.12f, 1};
constexpr Rgba WHITE{1, 1, 1, 1};

Label& MakeLabel(Engine& engine, const char* name, GameObject* parent, const char* text, float fontSize, Rgba color,
                 TextAlign align = TextAlign::Center) {
    return SceneBuild::MakeLabel(engine, name, parent, text, fontSize, color, align);
}

Button* ButtonIn(GameObject& root, const char* name) {
    GameObject* object = SceneBuild::FindInTree(root, name);
    return object ? object->GetComponent<Button>() : nullptr;
}

// A caption on the left of a row and its number on the right.
Label& MakeRow(Engine& engine, GameObject& canvas, const char* row, const char* caption, const char* number) {
    GameObject* holder = SceneBuild::FindInTree(canvas, row);
    MakeLabel(engine, (std::string(number) + "Caption").c_str(), holder, caption, 60, INK, TextAlign::Left);
    return MakeLabel(engine, number, holder, "0", 72, INK, TextAlign::Right);
}

// A clip of assets/anim the game layout's pieces play.
const Clip& LayoutClip(Engine& engine, const char* key, const char* what) {
    return engine.Animations().Require(key, std::string("scenes/Game.json: ") + what);
}

// The health bar of the layout. Its alarm sits on `AlarmTrack`, a rectangle equal to the
// gauge's and drawn after both slime faces, so the bar's x (width × (share − 0.5)) lands on
// the end of the remaining gauge and a lethal hit's alarm shows over the crying face. The bar
// pops (its clip player's default clip) at every loss and gain, and once as it first shows.
HealthBar& MakeHealthBar(Engine& engine, GameObject& canvas) {
    HealthBar::Fields fields;
    if (GameObject* fill = SceneBuild::FindInTree(canvas, "GaugeFill")) {
        fields.fillImage = fill->GetComponent<Image>();
        if (fields.fillImage) fields.fillImage->fillMethod = FillMethod::Horizontal;
    }
    fields.CrySlime = SceneBuild::FindInTree(canvas, "CrySlime");
    fields.Alarm = SceneBuild::FindInTree(canvas, "Alarm");
    if (fields.Alarm) fields.AlarmRect = fields.Alarm->GetComponent<RectTransform>();
    if (GameObject* number = SceneBuild::FindInTree(canvas, "HealthNumber"))
        fields.number = number->GetComponent<RectTransform>();
    GameObject* found = SceneBuild::FindInTree(canvas, "HealthBar");
    GameObject& bar = found ? *found : canvas;
    const Clip& pop = LayoutClip(engine, SceneBuild::HEALTH_BAR_POP_CLIP, "the health bar");
    fields.anim = &bar.AddComponent<ClipPlayer>(std::vector<const Clip*>{&pop}, pop.name);
    return bar.AddComponent<HealthBar>(fields);
}

// A popup of the layout that pauses the run while open, closed by a click on its background
// panel once it has been open for a second.
SettingPopup* MakePausingPopup(GameObject& canvas, const char* name, const char* background) {
    GameObject* popup = SceneBuild::FindInTree(canvas, name);
    if (!popup) return nullptr;
    auto& pausing = popup->AddComponent<SettingPopup>();
    popup->AddComponent<FocusScope>();  // the keys move between its buttons while it is open
    if (GameObject* panel = SceneBuild::FindInTree(*popup, background)) panel->AddComponent<DelayedBackgroundPanel>(popup);
    return &pausing;
}

// The end popup's new-best moment: the "NEW BEST!" ribbon pops in when it shows, with a star
// pulsing at each end. Nullptr where the layout has no ribbon.
GameObject* MakeNewBest(Engine& engine, GameObject& canvas) {
    GameObject* ribbon = SceneBuild::FindInTree(canvas, "EndNewBest");
    if (!ribbon) return nullptr;
    MakeLabel(engine, "EndNewBestText", SceneBuild::FindInTree(*ribbon, "EndNewBestCaption"), "NEW BEST!", 72, WHITE);
    const Clip& pop = LayoutClip(engine, SceneBuild::NEW_BEST_POP_CLIP, "the new-best ribbon");
    ribbon->AddComponent<ClipPlayer>(std::vector<const Clip*>{&pop}, pop.name);
    const Clip& star = LayoutClip(engine, SceneBuild::NEW_BEST_STAR_CLIP, "the new-best stars");
    for (const char* name : {"EndNewBestStarLeft", "EndNewBestStarRight"})
        if (GameObject* picture = SceneBuild::FindInTree(*ribbon, name))
            picture->AddComponent<ClipPlayer>(std::vector<const Clip*>{&star}, star.name);
    return ribbon;
}

// The HUD's numbers (the wave beside the saved count, the health on its bar, the best under
// the saved count, which flashes when the run passes it) and the ×2 toggle.
UIManager::Hud BuildHud(Engine& engine, GameObject& canvas, const PointsTextLayout& points) {
    UIManager::Hud hud;
    const auto number = [&](const char* holder, const char* name, const char* caption, float size, Rgba color,
                            NumberLabel::Reader read) -> NumberLabel& {
        Label& label = MakeLabel(engine, name, SceneBuild::FindInTree(canvas, holder), "", size, color);
        return label.GetGameObject().AddComponent<NumberLabel>(&label, caption, read);
    };
    hud.wave = &number("WaveCount", "WaveCountText", "WAVE", 52, INK, &NumberLabel::CurrentWave);
    hud.health = &number("HealthNumber", "HealthNumberText", "", 50, WHITE, &NumberLabel::CurrentHealth);
    hud.best = &number("BestCount", "BestCountText", "BEST", 46, INK, &NumberLabel::BestSavedCount);
    // The run's points under the wave, on a panel shown only while they are kept.
    hud.points = &number(PointsTextLayout::COUNT, "PointsCountText", points.caption.c_str(), points.hudSize, INK,
                         &NumberLabel::RunPoints);
    GameObject& best = hud.best->GetGameObject();
    const Clip& pulse = LayoutClip(engine, SceneBuild::BEST_PULSE_CLIP, "the best count's flash");
    best.AddComponent<BestFlash>(best.GetComponent<Label>(),
                                 &best.AddComponent<ClipPlayer>(std::vector<const Clip*>{&pulse}));
    if (GameObject* fast = SceneBuild::FindInTree(canvas, "FastButton")) {
        Label& caption =
            MakeLabel(engine, "FastCaptionText", SceneBuild::FindInTree(*fast, "FastCaption"), "×2", 64, WHITE);
        hud.fast = &fast->AddComponent<FastButton>(
            FastButton::Fields{fast->GetComponent<Button>(), fast->GetComponent<Image>(), &caption});
    }
    return hud;
}

// The settings popup's comfort settings: reduced motion, the text size and keeping the ×2.
void BuildComfortSwitches(Engine& engine, GameObject& canvas) {
    MakeLabel(engine, "MotionRowText", SceneBuild::FindInTree(canvas, "MotionRow"), "REDUCE MOTION", 56, INK,
              TextAlign::Left);
    MakeLabel(engine, "TextSizeRowText", SceneBuild::FindInTree(canvas, "TextSizeRow"), "TEXT SIZE", 56, INK,
              TextAlign::Left);
    MakeLabel(engine, "KeepFastRowText", SceneBuild::FindInTree(canvas, "KeepFastRow"), "REMEMBER ×2", 56, INK,
              TextAlign::Left);
    if (GameObject* motion = SceneBuild::FindInTree(canvas, "ReduceMotionSwitch"))
        motion->AddComponent<ComfortSwitch>(ComfortSwitch::Fields{
            ButtonIn(canvas, "ReduceMotionOnButton"), ButtonIn(canvas, "ReduceMotionOffButton"),
            [] { return ComfortSettings::Current.reduceMotion; }, &ComfortSettings::SetReduceMotion});
    if (GameObject* keep = SceneBuild::FindInTree(canvas, "KeepFastSwitch"))
        keep->AddComponent<ComfortSwitch>(ComfortSwitch::Fields{
            ButtonIn(canvas, "KeepFastOnButton"), ButtonIn(canvas, "KeepFastOffButton"),
            [] { return ComfortSettings::Current.keepFast; }, &ComfortSettings::SetKeepFast});
    if (GameObject* size = SceneBuild::FindInTree(canvas, "TextSizeButton")) {
        Label& caption =
            MakeLabel(engine, "TextSizeText", SceneBuild::FindInTree(*size, "TextSizeCaption"), "100%", 52, WHITE);
        size->AddComponent<TextSizeButton>(size->GetComponent<Button>(), &caption);
    }
}

UIManager& BuildCanvas(Engine& engine, const GameAssets& assets) {
    // The fitted root panel comes first, so the popups (children after it) draw over it.
    GameObject& canvas = SceneBuild::MakeCanvas(engine, assets.game.canvas, "Canvas");
    if (GameObject* home = SceneBuild::FindInTree(canvas, "HomeButton"))
        home->AddComponent<HomeButton>(home->GetComponent<Button>());

    UIManager::Fields ui;
    ui.healthBar = &MakeHealthBar(engine, canvas);

    GameObject* score = SceneBuild::FindInTree(canvas, "ScoreView");
    Label& saved = MakeLabel(engine, "SavedCountText", SceneBuild::FindInTree(canvas, "SavedCount"), "0", 72, INK);
    ui.scoreView = &(score ? *score : canvas).AddComponent<ScoreView>(&saved);

    GameObject* banner = SceneBuild::FindInTree(canvas, "WaveUI");
    Label& waveText = MakeLabel(engine, "WaveText", SceneBuild::FindInTree(canvas, "WaveCaption"), "WAVE 0", 110, WHITE);
    ui.WaveUI = &(banner ? *banner : canvas).AddComponent<WaveUI>(&waveText);

    MakeLabel(engine, "BoardFullText", SceneBuild::FindInTree(canvas, "BoardFullCaption"), "BOARD FULL", 64, WHITE);
    MakeLabel(engine, "RescueTitleText", SceneBuild::FindInTree(canvas, "RescueTitleCaption"), "BOARD FULL", 64, WHITE);
    MakeLabel(engine, "RescueText", SceneBuild::FindInTree(canvas, "RescueCaption"), "SHAKE", 72, WHITE);
    MakeLabel(engine, "RescueLeftText", SceneBuild::FindInTree(canvas, "RescueLeft"), "", 44, WHITE);
    MakeLabel(engine, "EndTitleText", SceneBuild::FindInTree(canvas, "EndTitle"), "GAME OVER", 96, INK);
    MakeLabel(engine, "RestartText", SceneBuild::FindInTree(canvas, "RestartCaption"), "RETRY", 64, WHITE);
    EndPopup::Fields end;
    end.restartButton = ButtonIn(canvas, "RestartButton");
    end.slimeText = &MakeRow(engine, canvas, "SlimeRow", "SAVED", "SlimeText");
    end.waveText = &MakeRow(engine, canvas, "WaveRow", "WAVE", "WaveReachedText");
    end.bestText = &MakeRow(engine, canvas, "BestRow", "BEST", "BestText");
    MakeLabel(engine, "EndHomeText", SceneBuild::FindInTree(canvas, "EndHomeCaption"), "HOME", 64, WHITE);
    end.homeButton = ButtonIn(canvas, "EndHomeButton");
    // Watching the run again: shown only when the application can (WatchButton::onWatch).
    if (GameObject* watch = SceneBuild::FindInTree(canvas, "WatchButton")) {
        Label& caption =
            MakeLabel(engine, "WatchText", SceneBuild::FindInTree(*watch, "WatchCaption"), "WATCH", 64, WHITE);
        watch->AddComponent<WatchButton>(
            WatchButton::Fields{watch->GetComponent<Button>(), watch->GetComponent<Image>(), &caption});
    }
    end.newBest = MakeNewBest(engine, canvas);
    const PointsTextLayout& points = assets.game.points;
    end.pointsRow = SceneBuild::FindInTree(canvas, PointsTextLayout::ROW);
    end.pointsText = &MakeRow(engine, canvas, PointsTextLayout::ROW, points.rowCaption.c_str(), "PointsText");
    if ((end.pointsBest = SceneBuild::FindInTree(canvas, PointsTextLayout::BEST_BADGE))) {
        MakeLabel(engine, "EndPointsBestText", SceneBuild::FindInTree(*end.pointsBest, PointsTextLayout::BEST_CAPTION),
                  points.bestBadge.c_str(), 44, WHITE);
        const Clip& pop = LayoutClip(engine, SceneBuild::NEW_BEST_POP_CLIP, "the points' new-best badge");
        end.pointsBest->AddComponent<ClipPlayer>(std::vector<const Clip*>{&pop}, pop.name);
    }
    GameObject* popup = SceneBuild::FindInTree(canvas, "EndPopup");
    ui.EndUI = &(popup ? *popup : canvas).AddComponent<EndPopup>(end);
    if (popup) popup->AddComponent<FocusScope>().quietSeconds = EndPopup::QUIET_SECONDS;

    // Settings: opened by its button, which pauses the run; its close button resumes it.
    SettingPopup* settings = MakePausingPopup(canvas, "SettingsPopup", "SettingsBackground");
    MakeLabel(engine, "SettingsTitleText", SceneBuild::FindInTree(canvas, "SettingsTitle"), "SETTINGS", 84, INK);
    MakeLabel(engine, "MusicRowText", SceneBuild::FindInTree(canvas, "MusicRow"), "MUSIC", 56, INK, TextAlign::Left);
    MakeLabel(engine, "SoundRowText", SceneBuild::FindInTree(canvas, "SoundRow"), "SOUND", 56, INK, TextAlign::Left);
    MakeLabel(engine, "AnalyticsRowText", SceneBuild::FindInTree(canvas, "AnalyticsRow"), "ANALYTICS", 56, INK,
              TextAlign::Left);
    if (GameObject* open = SceneBuild::FindInTree(canvas, "SettingsButton"))
        open->AddComponent<SettingButton>(open->GetComponent<Button>(), settings);
    if (GameObject* close = SceneBuild::FindInTree(canvas, "SettingsCloseButton"))
        close->AddComponent<SettingCloseButton>(close->GetComponent<Button>(),
                                                settings ? &settings->GetGameObject() : nullptr);
    if (GameObject* music = SceneBuild::FindInTree(canvas, "SettingsMusicSwitch"))
        music->AddComponent<SoundOnOffButton>(ButtonIn(canvas, "SettingsMusicOnButton"),
                                              ButtonIn(canvas, "SettingsMusicOffButton"), AudioType::BGM);
    if (GameObject* sound = SceneBuild::FindInTree(canvas, "SettingsSoundSwitch"))
        sound->AddComponent<SoundOnOffButton>(ButtonIn(canvas, "SettingsSoundOnButton"),
                                              ButtonIn(canvas, "SettingsSoundOffButton"), AudioType::SFX);
    if (GameObject* analytics = SceneBuild::FindInTree(canvas, "AnalyticsSwitch"))
        analytics->AddComponent<AnalyticsSwitch>(ButtonIn(canvas, "AnalyticsOnButton"),
                                                 ButtonIn(canvas, "AnalyticsOffButton"));
    BuildComfortSwitches(engine, canvas);

    // Pause: opened by the back key; back resumes, home goes to the title.
    SettingPopup* pause = MakePausingPopup(canvas, "PausePopup", "PauseBackground");
    MakeLabel(engine, "PauseTitleText", SceneBuild::FindInTree(canvas, "PauseTitle"), "PAUSED", 96, INK);
    if (pause)
        pause->GetGameObject().AddComponent<PausePopup>(ButtonIn(canvas, "PauseBackButton"),
                                                        ButtonIn(canvas, "PauseHomeButton"),
                                                        ButtonIn(canvas, "PauseRestartButton"));
    ui.pausePopup = pause;
    ui.popups = {settings, pause};
    ui.settingsPopup = settings;
    ui.settingsButton = ButtonIn(canvas, "SettingsButton");
    // The HUD's buttons (the gear, home, ×2, the lesson's) are reached with Tab; the arrows
    // stay the board's.
    canvas.AddComponent<FocusScope>(false);

    UIManager& manager = engine.CreateObject("UIManager").AddComponent<UIManager>(std::move(ui));
    manager.SetHud(BuildHud(engine, canvas, assets.game.points));
    return manager;
}

// The first-run lesson: the hint strip, its buttons and highlights of the canvas, the replay
// button of the settings popup (which also closes the popup and resumes, as its close button
// does), and the board, the trap fixer and the waves whose events end its steps.
Lesson& BuildLesson(Engine& engine, const GameAssets& assets, MergeBoard* board, FlexibleTrapFixer* fixer,
                    WaveController* waves, const UIManager* ui) {
    const LessonLayout& layout = assets.game.lesson;
    GameObject* canvas = engine.FindObject("Canvas");
    Lesson::Fields lesson;
    lesson.layout = &layout;
    lesson.board = board;
    lesson.fixer = fixer;
    lesson.waves = waves;
    lesson.ui = ui;
    if (GameObject* player = engine.FindObject("Player")) lesson.player = player->GetComponent<Player>();
    if (canvas) {
        GameObject& tree = *canvas;
        lesson.root = SceneBuild::FindInTree(tree, LessonLayout::ROOT);
        lesson.title = &MakeLabel(engine, "LessonTitleText", SceneBuild::FindInTree(tree, LessonLayout::TITLE), "",
                                  layout.titleSize, INK, TextAlign::Left);
        lesson.text = &MakeLabel(engine, "LessonLineText", SceneBuild::FindInTree(tree, LessonLayout::LINE), "",
                                 layout.textSize, INK, TextAlign::Left);
        lesson.counter = &MakeLabel(engine, "LessonCounterText", SceneBuild::FindInTree(tree, LessonLayout::COUNTER),
                                    "", layout.textSize, WHITE);
        MakeLabel(engine, "LessonSkipText", SceneBuild::FindInTree(tree, LessonLayout::SKIP_CAPTION),
                  layout.skipLabel.c_str(), layout.textSize, INK);
        MakeLabel(engine, "LessonReplayText", SceneBuild::FindInTree(tree, LessonLayout::REPLAY_CAPTION),
                  layout.replayLabel.c_str(), layout.textSize, WHITE);
        lesson.bubble = ButtonIn(tree, LessonLayout::BUBBLE);
        lesson.next = ButtonIn(tree, LessonLayout::NEXT_BUTTON);
        lesson.skip = ButtonIn(tree, LessonLayout::SKIP_BUTTON);
        lesson.replay = ButtonIn(tree, LessonLayout::REPLAY_BUTTON);
        for (std::size_t i = 0; i < layout.steps.size(); ++i)
            for (const std::string& name : layout.steps[i].show)
                lesson.highlights[i].push_back(SceneBuild::FindInTree(tree, name));
        if (lesson.replay)
            if (GameObject* settings = SceneBuild::FindInTree(tree, "SettingsPopup"))
                lesson.replay->GetGameObject().AddComponent<SettingCloseButton>(lesson.replay, settings);
    }
    return engine.CreateObject("LessonGuide").AddComponent<Lesson>(std::move(lesson));
}

// The run's points: the keeper of the board's merges and the fixer's repairs, the texts that
// float up where they were earned (made now, reused through the run) and the switch of the
// HUD's panel, both on the layer that stays active.
RunScore& BuildPoints(Engine& engine, const GameAssets& assets, GameManager& manager, MergeBoard* board,
                      FlexibleTrapFixer& fixer) {
    RunScore& score =
        engine.CreateObject("RunScore").AddComponent<RunScore>(RunScore::Fields{&assets.points, &manager, board, &fixer});
    GameObject* canvas = engine.FindObject("Canvas");
    GameObject* layer = canvas ? SceneBuild::FindInTree(*canvas, PointsTextLayout::LAYER) : nullptr;
    if (!layer) return score;
    const PointsTextLayout& look = assets.game.points;
    layer->AddComponent<PointsPanel>(SceneBuild::FindInTree(*canvas, PointsTextLayout::PANEL));
    // The HUD's points turn to the record colour, with a pulse, once the run passes the best.
    if (const auto* ui = engine.FindComponent<UIManager>(); ui && ui->HudParts().points) {
        GameObject& number = ui->HudParts().points->GetGameObject();
        const Clip& pulse = LayoutClip(engine, SceneBuild::BEST_PULSE_CLIP, "the points' flash");
        layer->AddComponent<PointsBestFlash>(number.GetComponent<Label>(),
                                             &number.AddComponent<ClipPlayer>(std::vector<const Clip*>{&pulse}), &score);
    }
    const auto make = [&](const char* name, int32_t count, float size, Rgba color) {
        std::vector<Label*> labels;
        for (int32_t i = 0; i < count; ++i) {
            GameObject& object = engine.CreateObject(name, &layer->transform);
            auto& rect = object.AddComponent<RectTransform>();
            rect.sizeDelta = {size * 8, size * 1.6f};
            auto& label = object.AddComponent<Label>();
            label.SetFontSize(size);
            label.SetBold(true);
            label.color = color;
            label.outline = true;
            labels.push_back(&label);
        }
        return labels;
    };
    FloatingPoints::Fields texts;
    texts.score = &score;
    if (GameObject* frame = engine.FindObject(assets.game.board.frame)) texts.board = frame->GetComponent<RectTransform>();
    // The combo texts first, so they draw under the "+N" ones: the numbers stay readable.
    texts.comboTexts = make("PointsComboFloat", look.comboTexts, look.comboSize, look.comboColor);
    texts.texts = make("PointsFloat", look.texts, look.size, look.color);
    texts.seconds = look.seconds;
    texts.comboSeconds = look.comboSeconds;
    texts.rise = look.rise;
    texts.comboLift = look.comboLift;
    layer->AddComponent<FloatingPoints>(std::move(texts));
    return score;
}

}  // namespace

void Scenes::BuildGame(Engine& engine, const GameAssets& assets) {
    // Entered from the start-up scene, the save manager is already there; started on its own
    // (--scene Game, tests), the game scene brings one.
    if (!DataManager::Instance) engine.CreateObject("DataManger").AddComponent<DataManager>();
    // Likewise the shell with the sound: it comes from the title scene and survives; started on
    // its own, the game scene brings one (without the title's switches).
    if (!OutGameManager::Instance) SceneBuild::MakeShell(engine, assets, nullptr, nullptr);

    Camera& camera = SceneBuild::MakeCamera(engine, assets.game.camera);
    camera.GetGameObject().AddComponent<CameraRenderSetter>();
    camera.GetGameObject().AddComponent<CameraInfo>(&camera);
    EffectsBuilder::BuildBackground(engine, assets.effects);
    // The lane: the spawner comes first of it, registered before any pool of the scene wakes
    // (pools hand their copies back through it).
    const LaneBuilder::Built lane = LaneBuilder::BuildLane(engine, assets);

    auto& manager = engine.CreateObject("GameManager").AddComponent<GameManager>();
    manager.gameData = &assets.gameData;
    manager.usingBlocks = assets.usingBlocks;
    engine.CreateObject("ContinueMark").AddComponent<ContinueMark>();
    // The run history (from the start-up scene, or brought here when the scene runs on its own)
    // records this scene's runs.
    RunHistory::Ensure(engine).Follow(manager);
    engine.CreateObject("Player").AddComponent<Player>();
    engine.CreateObject("DebugManager").AddComponent<DebugManager>();
    engine.CreateObject("FastForward").AddComponent<FastForward>();

    UIManager& ui = BuildCanvas(engine, assets);
    MergeBoard* board = nullptr;
    if (GameObject* frame = engine.FindObject(assets.game.board.frame)) board = &BoardBuilder::Build(engine, assets, *frame);
    if (board) {
        // The shakes left, shown from the run's start while the rescue is on.
        Label& count = MakeLabel(engine, "RescueCountText", engine.FindObject("RescueCountCaption"), "", 40, INK);
        engine.CreateObject("RescueCounter").AddComponent<RescueCounter>(board, engine.FindObject("RescueCount"), &count);
    }
    FlexibleTrapFixer& fixer = LaneBuilder::BuildFixer(engine, assets, board);
    LaneBuilder::BuildAim(engine, assets, fixer, board);
    if (board) BoardBuilder::BuildPreview(engine, *board);
    EffectsBuilder::BuildWorldEffects(engine, assets.effects, engine.FindObject(assets.game.board.frame));
    EffectsBuilder::BuildDecorations(engine, assets.effects);  // nothing if the title made one
    EffectsBuilder::BuildCat(engine, assets.effects);
    auto& waves = engine.CreateObject("WaveController")
                      .AddComponent<WaveController>(&assets.waveTable, lane.slimeSpawner, lane.trapSpawner);
    manager.SetReferences(&ui, &waves);
    BuildPoints(engine, assets, manager, board, fixer);
    BuildLesson(engine, assets, board, &fixer, &waves, &ui);

    // The UI object registry fills itself, as it wakes, from the markers of the layout.
    engine.CreateObject("UIObjectRegistry").AddComponent<UIObjectRegistry>();

    if (assets.debugButtons) {
        GameObject& health = engine.CreateObject("HealthDebugButton");
        health.AddComponent<HealthDebug>(&health.AddComponent<Button>());
        GameObject& speed = engine.CreateObject("SpeedUpButton");
        speed.AddComponent<SpeedUp>(&speed.AddComponent<Button>());
    }
}
