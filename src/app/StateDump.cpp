#include "app/StateDump.h"

#include <array>
#include <charconv>

#include "analytics/AnalyticsConsent.h"
#include "analytics/RewardedAdController.h"
#include "analytics/SessionTimeEvent.h"
#include "app/StateHash.h"
#include "board/BlockSlideControlPad.h"
#include "board/MergeBlock.h"
#include "board/MergeBoard.h"
#include "board/MergeBoardInformer.h"
#include "board/MergeSlot.h"

#include "core/ComfortSettings.h"
#include "core/DebugManager.h"
#include "core/FastForward.h"
#include "core/GameManager.h"
#include "core/PlaySettings.h"
#include "core/Player.h"
#include "core/RunScore.h"
#include "history/RunHistory.h"
#include "history/StatsPopup.h"
#include "title/TitleBackKey.h"
#include "lane/Slime.h"
#include "lane/SlimeSpawner.h"
#include "lane/WaveController.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/input/Gamepad.h"
#include "platform/audio/AudioSource.h"
#include "platform/nav/NavAgent.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/FocusNavigator.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "save/DataManager.h"
#include "sound/AudioPlayer.h"
#include "sound/OutGameManager.h"
#include "sound/PlayerPrefManager.h"
#include "traps/FlexibleTrapFixer.h"
#include "traps/TrapAim.h"
#include "traps/TrapBlock.h"
#include "traps/TrapTileHub.h"
#include "ui/EndPopup.h"
#include "ui/FloatingPoints.h"
#include "ui/HealthBar.h"
#include "ui/Lesson.h"
#include "ui/NextBlockView.h"
#include "ui/RepairRewardText.h"
#include "ui/NumberLabel.h"
#include "ui/PopupObject.h"
#include "ui/ScoreView.h"
#include "ui/UIManager.h"
#include "ui/WatchButton.h"
#include "ui/WaveUI.h"

namespace {

// The clip names of the last plays on the recording device, newest last.
nlohmann::ordered_json RecentSounds(Engine& engine) {
    nlohmann::ordered_json names = nlohmann::ordered_json::array();
    if (&engine.Audio() != &engine.NullAudio()) return names;
    const auto& records = engine.NullAudio().Records();
    std::vector<const std::string*> plays;
    for (auto it = records.rbegin(); it != records.rend() && plays.size() < StateDump::RECENT_SOUNDS; ++it)
        if (it->kind == AudioRecord::Kind::Play) plays.push_back(&it->clip);
    for (auto it = plays.rbegin(); it != plays.rend(); ++it) names.push_back(**it);
    return names;
}

nlohmann::ordered_json PressableButtons(Engine& engine) {
    nlohmann::ordered_json names = nlohmann::ordered_json::array();
    for (const auto& object : engine.Objects()) {
        if (object->IsDestroyPending() || !object->ActiveInHierarchy()) continue;
        const Button* button = object->GetComponent<Button>();
        if (button && FocusNavigator::Pressable(engine, *button)) names.push_back(object->name);
    }
    return names;
}

}  // namespace

namespace {

// The merge board: type codes row by row from the top (null for a free slot, since a
// completed block's type Clear is 0), the locked flags, the board's flags, the slots of the
// completed blocks in the order they will be spent, and the number of blocks.
void AddBoard(nlohmann::ordered_json& dump) {
    using nlohmann::ordered_json;
    const MergeBoard* board = MergeBoard::Instance;
    const MergeBoardInformer* grid = board ? board->BoardInformer() : nullptr;
    if (!grid) {
        for (const char* field : {"board", "locked", "waiting", "boardCleared", "completed", "blocks"})
            dump[field] = nullptr;
        return;
    }
    ordered_json rows = ordered_json::array(), locks = ordered_json::array();
    for (int32_t y = 0; y < 4; ++y) {
        ordered_json row = ordered_json::array(), lock = ordered_json::array();
        for (int32_t x = 0; x < 4; ++x) {
            const MergeSlot* slot = grid->GetSlot(x, y);
            const MergeBlock* block = slot && slot->Occupied() ? slot->CurrentBlock() : nullptr;
            row.push_back(block ? ordered_json(static_cast<int32_t>(block->MergeType())) : ordered_json(nullptr));
            lock.push_back(block && block->locked);
        }
        rows.push_back(std::move(row));
        locks.push_back(std::move(lock));
    }
    dump["board"] = std::move(rows);
    dump["locked"] = std::move(locks);
    dump["waiting"] = board->waiting;
    dump["boardCleared"] = board->boardCleared;
    ordered_json completed = ordered_json::array();
    for (const MergeBlock* block : board->completedBlocks) {
        const MergeSlot* slot = block->CurrentSlot();
        completed.push_back(slot ? ordered_json::array({slot->coordinates.x, slot->coordinates.y}) : ordered_json(nullptr));
    }
    dump["completed"] = std::move(completed);
    dump["blocks"] = board->blocks.size();
}

// The aim setting with the aimed traps in serving order and the key cursor; the matched-repair
// setting with the completed blocks' elements and the last repair; the next block's element
// and what the NEXT tile shows.
void AddChoices(const Engine& engine, nlohmann::ordered_json& dump) {
    using nlohmann::ordered_json;
    const auto cell = [](Vec3i at) { return ordered_json::array({at.x, at.y}); };
    const auto element = [](BlockType type) {
        return type == BlockType::None ? ordered_json(nullptr) : ordered_json(std::string(BlockTypeName(type)));
    };
    const FlexibleTrapFixer* fixer = engine.FindComponent<FlexibleTrapFixer>();
    dump["trapAim"] = PlaySettings::Current.aim;
    ordered_json aims = ordered_json::array();
    if (fixer)
        for (const Vec3i& at : fixer->Aims()) aims.push_back(cell(at));
    dump["aims"] = std::move(aims);
    const auto cursor = TrapAim::Instance ? TrapAim::Instance->Cursor() : std::nullopt;
    dump["aimCursor"] = cursor ? cell(*cursor) : ordered_json(nullptr);
    dump["matchedRepair"] = PlaySettings::Current.match;
    ordered_json elements = ordered_json::array();
    if (const MergeBoard* board = MergeBoard::Instance)
        for (const MergeBlock* block : board->completedBlocks)
            elements.push_back(PlaySettings::Current.match ? element(block->BlockType()) : ordered_json(nullptr));
    dump["completedElements"] = std::move(elements);
    if (fixer && fixer->Repairs() > 0) {
        const FlexibleTrapFixer::RepairInfo& last = fixer->LastRepair();
        dump["lastRepair"] = {{"x", last.cell.x},          {"y", last.cell.y},         {"trap", element(last.trap)},
                              {"block", element(last.block)}, {"matched", last.matched}, {"aimed", last.aimed},
                              {"heal", last.heal}};
    } else {
        dump["lastRepair"] = nullptr;
    }
    const auto* texts = engine.FindComponent<RepairRewardText>();
    dump["repairRewards"] = texts ? ordered_json(texts->Showing()) : ordered_json(nullptr);
    dump["nextBlock"] = MergeBoard::Instance && PlaySettings::Current.preview
                            ? element(MergeBoard::Instance->NextElement())
                            : ordered_json(nullptr);
    const auto* view = engine.FindComponent<NextBlockView>();
    dump["nextTile"] = view ? element(view->Shown()) : ordered_json(nullptr);
}

// The lane: the wave's flag, the slimes on it (position and what each is doing), the slimes
// still to come, the traps in laying order and the completed blocks waiting to repair them.
void AddLane(const UIManager* ui, nlohmann::ordered_json& dump) {
    using nlohmann::ordered_json;
    const GameManager* manager = GameManager::Instance;
    const WaveController* waves = manager ? manager->GetWaveController() : nullptr;
    dump["waveIng"] = waves ? ordered_json(waves->IsWaveRunning()) : ordered_json(nullptr);
    const SlimeSpawner* spawner = SlimeSpawner::Instance;
    dump["slimeCount"] = spawner ? ordered_json(spawner->slimes.size()) : ordered_json(nullptr);
    if (spawner) {
        ordered_json list = ordered_json::array();
        for (const Slime* slime : spawner->slimes) {
            const Vec3 p = slime->GetTransform().Position();
            const NavAgent* agent = slime->Agent();
            const char* state = slime->isDead ? "dying" : agent && agent->isStopped ? "stopped" : "walking";
            list.push_back({{"x", p.x}, {"y", p.y}, {"state", state}});
        }
        dump["slimes"] = std::move(list);
    } else {
        dump["slimes"] = nullptr;
    }
    dump["toRelease"] = spawner ? ordered_json(spawner->SlimesToRelease()) : ordered_json(nullptr);
    const TrapTileHub* hub = TrapTileHub::Instance;
    if (hub) {
        ordered_json traps = ordered_json::array();
        for (const TileDict& entry : hub->tileDatas)
            traps.push_back({{"x", entry.position.x},
                             {"y", entry.position.y},
                             {"element", entry.trapBlock ? std::string(BlockTypeName(entry.trapBlock->BlockType()))
                                                         : std::string("None")}});
        dump["traps"] = std::move(traps);
    } else {
        dump["traps"] = nullptr;
    }
    dump["completedWaiting"] = MergeBoard::Instance ? ordered_json(MergeBoard::Instance->completedBlocks.size())
                                                    : ordered_json(nullptr);
    // The wave banner's text while it shows, else null.
    const WaveUI* banner = ui ? ui->Parts().WaveUI : nullptr;
    const Label* label = banner ? banner->WaveText() : nullptr;
    dump["banner"] = label && banner->GetGameObject().ActiveInHierarchy() ? ordered_json(label->Text())
                                                                           : ordered_json(nullptr);
}

}  // namespace

namespace {

// What a label shows: its number when it holds a plain decimal number, else its text.
nlohmann::ordered_json Shown(const Label* label) {
    if (!label) return nullptr;
    const std::string& text = label->Text();
    int64_t number = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, number);
    if (!text.empty() && error == std::errc() && stop == end) return number;
    return text;
}

// The in-game UI as the player sees it: the health gauge and its two warnings, the saved
// count's label, every open popup and the end popup's three numbers.
void AddInGameUi(const UIManager* ui, nlohmann::ordered_json& dump) {
    using nlohmann::ordered_json;
    const HealthBar* bar = ui ? ui->Parts().healthBar : nullptr;
    const Image* gauge = bar ? bar->Parts().fillImage : nullptr;
    dump["healthGauge"] = gauge ? ordered_json(gauge->fillAmount) : ordered_json(nullptr);
    const GameObject* cry = bar ? bar->Parts().CrySlime : nullptr;
    const GameObject* alarm = bar ? bar->Parts().Alarm : nullptr;
    dump["crying"] = cry ? ordered_json(cry->ActiveInHierarchy()) : ordered_json(nullptr);
    dump["alarm"] = alarm ? ordered_json(alarm->ActiveInHierarchy()) : ordered_json(nullptr);
    const ScoreView* score = ui ? ui->Parts().scoreView : nullptr;
    dump["scoreLabel"] = score ? Shown(score->SaveSlimeText()) : ordered_json(nullptr);

    ordered_json open = ordered_json::array();
    const EndPopup* end = ui ? ui->Parts().EndUI : nullptr;
    if (ui) {
        for (const PopupObject* popup : ui->Parts().popups)
            if (popup && popup->IsOpen()) open.push_back(popup->GetGameObject().name);
        if (end && end->GetGameObject().ActiveSelf()) open.push_back(end->GetGameObject().name);
    }
    dump["popups"] = ui ? std::move(open) : ordered_json(nullptr);
    if (end && end->GetGameObject().ActiveSelf()) {
        const EndPopup::Fields& labels = end->Parts();
        dump["endPopup"] = {{"saved", Shown(labels.slimeText)},
                            {"wave", Shown(labels.waveText)},
                            {"best", Shown(labels.bestText)}};
        // The run's points, while their row shows.
        dump["endPopup"]["points"] = end->ShowsPoints() ? Shown(labels.pointsText) : ordered_json(nullptr);
    } else {
        dump["endPopup"] = nullptr;
    }
}

// Analytics and ads: the player's opt-out, the stored play-time total in whole seconds (null
// before any is stored) and the rewarded ad of the scene (null without one).
void AddAnalytics(Engine& engine, nlohmann::ordered_json& dump) {
    using nlohmann::ordered_json;
    const Preferences& preferences = engine.GetPreferences();
    dump["analyticsOptedOut"] = AnalyticsConsent::IsOptedOut(preferences);
    dump["playTime"] = preferences.HasKey(SessionTimeEvent::KeySessionTimeSecond)
                           ? ordered_json(preferences.GetInt(SessionTimeEvent::KeySessionTimeSecond))
                           : ordered_json(nullptr);
    const auto* ad = engine.FindComponent<RewardedAdController>();
    dump["adLoaded"] = ad ? ordered_json(ad->rewarded != nullptr) : ordered_json(nullptr);
    dump["adShowing"] = ad ? ordered_json(ad->AdShowing()) : ordered_json(nullptr);
}

// The swipe kept for later by its direction's name, null when none is kept.
nlohmann::ordered_json BufferedSwipeName(Vec2 direction) {
    if (direction.x < 0) return "left";
    if (direction.x > 0) return "right";
    if (direction.y > 0) return "up";
    if (direction.y < 0) return "down";
    return nullptr;
}

}  // namespace

namespace {

// The number a HUD label shows, null without the label or before it has shown one.
nlohmann::ordered_json ShownNumber(const NumberLabel* label) {
    int32_t number = 0;
    return label && label->Shown(number) ? nlohmann::ordered_json(number) : nlohmann::ordered_json(nullptr);
}

// The HUD's numbers, the fast-forward and the end popup's new-best moment.
void AddHud(const UIManager* ui, nlohmann::ordered_json& dump) {
    using nlohmann::ordered_json;
    const FastForward* fast = FastForward::Instance;
    dump["fast"] = ui && fast ? ordered_json(fast->IsOn()) : ordered_json(nullptr);
    const UIManager::Hud* hud = ui ? &ui->HudParts() : nullptr;
    dump["waveLabel"] = ShownNumber(hud ? hud->wave : nullptr);
    dump["healthLabel"] = ShownNumber(hud ? hud->health : nullptr);
    dump["bestLabel"] = ShownNumber(hud ? hud->best : nullptr);
    const EndPopup* end = ui ? ui->Parts().EndUI : nullptr;
    dump["newBest"] = end ? ordered_json(end->ShowsNewBest()) : ordered_json(nullptr);
}

// The player's history: its totals, the runs it lists, and whether it is kept and recording;
// null without a run history.
nlohmann::ordered_json History() {
    const RunHistory* history = RunHistory::Instance;
    if (!history) return nullptr;
    const HistoryTotals& totals = history->Data().Totals();
    return {{"runsPlayed", totals.runsPlayed},
            {"bestWave", totals.bestWave},
            {"bestSaved", totals.bestSaved},
            {"totalSaved", totals.totalSaved},
            {"blocksCompleted", totals.blocksCompleted},
            {"playSeconds", totals.playSeconds},
            {"recent", history->Data().Recent().size()},
            {"enabled", history->Enabled()},
            {"recording", history->Recording()},
            {"bestPoints", totals.bestPoints}};
}

// The run's points (the play setting `points`): null while they are not kept or without a
// score keeper; the HUD's points label, null while it does not show.
void AddPoints(Engine& engine, const UIManager* ui, nlohmann::ordered_json& dump) {
    using nlohmann::ordered_json;
    dump["pointsOn"] = PlaySettings::Current.points;
    const RunScore* score = PlaySettings::Current.points ? RunScore::Instance : nullptr;
    dump["points"] = score ? ordered_json(score->Points()) : ordered_json(nullptr);
    dump["bestPoints"] = score ? ordered_json(score->BestPoints()) : ordered_json(nullptr);
    const EndPopup* end = ui ? ui->Parts().EndUI : nullptr;
    dump["newBestPoints"] = end ? ordered_json(end->ShowsNewBestPoints()) : ordered_json(nullptr);
    dump["combo"] = score ? ordered_json(score->Combo()) : ordered_json(nullptr);
    dump["repairChain"] = score ? ordered_json(score->RepairChain()) : ordered_json(nullptr);
    const UIManager::Hud* hud = ui ? &ui->HudParts() : nullptr;
    const NumberLabel* label = hud ? hud->points : nullptr;
    const bool shown = label && label->GetGameObject().ActiveInHierarchy();
    dump["pointsLabel"] = shown ? ShownNumber(label) : ordered_json(nullptr);
    const auto* floating = engine.FindComponent<FloatingPoints>();
    if (floating) {
        std::array<FloatingPoints::Shown, 32> showing;
        const std::size_t count = floating->Showing(showing.data(), showing.size());
        ordered_json texts = ordered_json::array();
        for (std::size_t i = 0; i < count; ++i) texts.push_back(showing[i].label->Text());
        dump["pointsTexts"] = std::move(texts);
    } else {
        dump["pointsTexts"] = nullptr;
    }
}

}  // namespace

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
    dump["best"] = DataManager::Instance ? ordered_json(DataManager::Instance->SaveData().highSlimeSaveCount)
                                        : ordered_json(nullptr);
    dump["highScore"] = player ? ordered_json(player->IsHighScore()) : ordered_json(nullptr);
    dump["timeScale"] = engine.TimeScale();
    const WaveController* waves = manager ? manager->GetWaveController() : nullptr;
    dump["wave"] = waves ? ordered_json(waves->Wave()) : ordered_json(nullptr);
    dump["run"] = manager ? ordered_json(manager->RunNumber()) : ordered_json(nullptr);
    dump["godMode"] = DebugManager::GodModeOn;

    const PlayerPrefManager* prefs = PlayerPrefManager::Instance;
    dump["musicOn"] = prefs ? ordered_json(prefs->BGSound() == static_cast<int32_t>(OnOff::ON)) : ordered_json(nullptr);
    dump["effectsOn"] =
        prefs ? ordered_json(prefs->EffectSound() == static_cast<int32_t>(OnOff::ON)) : ordered_json(nullptr);
    const OutGameManager* shell = OutGameManager::Instance;
    const AudioPlayer* audio = shell ? shell->AudioPlayer() : nullptr;
    dump["musicPlaying"] =
        audio && audio->BGM_Audio ? ordered_json(audio->BGM_Audio->IsPlaying()) : ordered_json(nullptr);
    dump["sounds"] = RecentSounds(engine);
    dump["buttons"] = PressableButtons(engine);
    AddBoard(dump);
    const auto* ui = engine.FindComponent<UIManager>();
    AddLane(ui, dump);
    AddAnalytics(engine, dump);
    // The name of the open popup (settings, pause or the end popup; the title's questions),
    // null when none is open.
    const auto* titleBack = ui ? nullptr : engine.FindComponent<TitleBackKey>();
    const char* popup = ui ? ui->OpenPopup() : titleBack ? titleBack->OpenPopup() : nullptr;
    dump["popup"] = popup ? ordered_json(popup) : ordered_json(nullptr);
    AddInGameUi(ui, dump);
    const OutGameManager* liveShell = OutGameManager::Instance;
    dump["shellSince"] = liveShell ? ordered_json(liveShell->AwakeFrame()) : ordered_json(nullptr);
    // The board is full and no swipe can change it (it stays so until a completed block is spent).
    dump["boardFrozen"] = MergeBoard::Instance ? ordered_json(MergeBoard::Instance->CheckForGameOver())
                                               : ordered_json(nullptr);
    // The swipes of this run and the one kept for later.
    dump["moves"] = MergeBoard::Instance ? ordered_json(MergeBoard::Instance->moves) : ordered_json(nullptr);
    dump["swipeBuffer"] = PlaySettings::Current.buffer;
    dump["curve"] = PlaySettings::Current.curve;
    const auto* pad = MergeBoard::Instance ? engine.FindComponent<BlockSlideControlPad>() : nullptr;
    dump["bufferedSwipe"] = pad ? BufferedSwipeName(pad->BufferedSwipe()) : ordered_json(nullptr);

    // The frozen board's rescue.
    dump["rescue"] = MergeBoard::Instance ? ordered_json(MergeBoard::Instance->RescueOffered()) : ordered_json(nullptr);
    dump["rescues"] = MergeBoard::Instance ? ordered_json(MergeBoard::Instance->rescueCount) : ordered_json(nullptr);
    dump["rescuesLeft"] = MergeBoard::Instance ? ordered_json(MergeBoard::Instance->RescuesLeft()) : ordered_json(nullptr);

    // The first-run lesson.
    const Lesson* lesson = Lesson::Instance;
    const char* lessonStep = lesson ? lesson->StepName() : nullptr;
    dump["lesson"] = lessonStep ? ordered_json(lessonStep) : ordered_json(nullptr);

    // The HUD's numbers, the menus and the fast-forward.
    AddHud(ui, dump);

    // Where the run stands, for comparing two runs: the hash of the whole simulation and the
    // fixed steps since the current run began (its start or the last restart).
    dump["stateHash"] = StateHash::Hex(StateHash::Of(engine));
    dump["runStep"] = manager ? ordered_json(clock.frameCount - manager->RunStartFrame()) : ordered_json(nullptr);
    dump["watchPresses"] = WatchButton::onWatch ? ordered_json(WatchButton::presses) : ordered_json(nullptr);

    // The player's history and the title's stats popup.
    dump["history"] = History();
    const auto* stats = engine.FindComponent<StatsPopup>(true);
    dump["statsPopup"] = stats ? ordered_json(stats->IsOpen()) : ordered_json(nullptr);

    // The game controllers connected, and the button the keyboard's focus ring is on.
    dump["gamepads"] = engine.GetGamepad().Connected();
    const Button* focused = engine.Focus().Focused();
    dump["focus"] = focused ? ordered_json(focused->GetGameObject().name) : ordered_json(nullptr);
    // The player's comfort settings.
    dump["reduceMotion"] = ComfortSettings::Current.reduceMotion;
    dump["textSize"] = ComfortSettings::Current.textSize;
    dump["keepFast"] = ComfortSettings::Current.keepFast;

    // The choices on the lane: aims, matched repairs and the next block's preview.
    AddChoices(engine, dump);

    AddPoints(engine, ui, dump);

    return dump;
}

std::string StateDump::Line(Engine& engine) { return Capture(engine).dump(); }
