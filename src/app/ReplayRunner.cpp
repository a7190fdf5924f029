#include "app/ReplayRunner.h"

#include "app/Options.h"
#include "app/QaVerbs.h"
#include "core/ComfortSettings.h"
#include "core/FastForward.h"
#include "core/PlaySettings.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/Storage.h"
#include "platform/replay/ReplayBackend.h"
#include "save/DataManager.h"

namespace {

using Json = nlohmann::ordered_json;

// Sets the header's settings; throws ReplayError naming the member that does not read.
void ApplySettings(Engine& engine, const ReplayFile& replay, const std::string& name) {
    const auto& settings = replay.header.settings;
    const auto flag = [&](const char* member) {
        const auto found = settings.find(member);
        if (found == settings.end() || !found->is_boolean())
            throw ReplayError(name + ": line 1: /settings/" + member + ": expected true or false");
        return found->get<bool>();
    };
    const auto scale = settings.find("timeScale");
    if (scale == settings.end() || !scale->is_number() || !(scale->get<double>() >= 0) ||
        scale->get<double>() > Options::MAX_TIME_SCALE)
        throw ReplayError(name + ": line 1: /settings/timeScale: expected a number from 0 to 100");
    PlaySettings settingsRead;
    settingsRead.buffer = flag("buffer");
    settingsRead.lesson = flag("lesson");
    settingsRead.rescue = flag("rescue");
    // The lane's choices came later: a header without them was made with them off.
    const auto later = [&](const char* member) { return settings.contains(member) && flag(member); };
    settingsRead.aim = later("aim");
    settingsRead.match = later("match");
    settingsRead.preview = later("preview");
    // Replays recorded before the difficulty curve existed have no member: the classic lane.
    if (const auto curve = settings.find("curve"); curve != settings.end()) {
        if (!curve->is_boolean()) throw ReplayError(name + ": line 1: /settings/curve: expected true or false");
        settingsRead.curve = curve->get<bool>();
    }
    // Written only when on, so a header from before it, or of a script, reads as off.
    settingsRead.keepRun = settings.contains("keepRun") && flag("keepRun");
    // Replays recorded before the points were kept have no member for them: played without.
    if (const auto points = settings.find("points"); points != settings.end()) {
        if (!points->is_boolean()) throw ReplayError(name + ": line 1: /settings/points: expected true or false");
        settingsRead.points = points->get<bool>();
    }
    // A run always begins with the fast-forward off; a header that says otherwise is not ours.
    if (flag("fast")) throw ReplayError(name + ": line 1: /settings/fast: a run begins with it off");
    PlaySettings::Current = settingsRead;
    engine.SetTimeScale(scale->get<float>());
    // The comfort settings of the preferences the run began with; whether the ×2 was kept
    // is the header's (a recording made before it could be kept has none: not kept).
    ComfortSettings comfort = ComfortSettings::FromPreferences(engine.GetPreferences());
    comfort.keepFast = false;
    if (const auto keep = settings.find("keepFast"); keep != settings.end()) {
        if (!keep->is_boolean()) throw ReplayError(name + ": line 1: /settings/keepFast: expected true or false");
        comfort.keepFast = keep->get<bool>();
    }
    ComfortSettings::Current = comfort;
    comfort.Present(engine);
}

// Sets the record and the preferences the run began with; throws ReplayError for a member
// that does not read. A header without data leaves the playing copy's own.
void ApplyData(Engine& engine, const ReplayFile& replay, const std::string& name) {
    // Cleared before the early return, so a record set by an earlier replay cannot carry over into
    // one whose header has no data.
    DataManager::replayRecord.reset();
    const Json& data = replay.header.data;
    if (data.is_null()) return;
    const auto best = data.find("best");
    // The range is checked at 64 bits, before the cast below narrows it: 2147483647 passes,
    // 2147483648 is refused.
    if (best == data.end() || !best->is_number_integer() || best->get<int64_t>() < 0 ||
        best->get<int64_t>() > INT32_MAX)
        throw ReplayError(name + ": line 1: /data/best: expected a whole number from 0");
    const auto preferences = data.find("preferences");
    if (preferences == data.end())
        throw ReplayError(name + ": line 1: /data/preferences: expected an object");
    std::string problem;
    const auto table = Preferences::Parse(preferences->dump(), &problem);
    if (!table) throw ReplayError(name + ": line 1: /data/preferences: " + problem);
    SaveData record;
    record.highSlimeSaveCount = static_cast<int32_t>(best->get<int64_t>());
    DataManager::replayRecord = record;
    Preferences& store = engine.GetPreferences();
    // Reached only once both members have been read. Emptying the store first keeps keys the
    // header does not list from surviving into the run.
    store.DeleteAll();
    for (const auto& [key, value] : *table) {
        if (value.isInteger) store.SetInt(key, value.integer);
        else store.SetFloat(key, value.number);
    }
}

}  // namespace

Json ReplayRunner::SettingsJson(const Engine& engine) {
    Json settings;
    settings["timeScale"] = engine.TimeScale();
    settings["buffer"] = PlaySettings::Current.buffer;
    settings["lesson"] = PlaySettings::Current.lesson;
    settings["rescue"] = PlaySettings::Current.rescue;
    // Written only when on, so a classic run's header reads as before.
    if (PlaySettings::Current.aim) settings["aim"] = true;
    if (PlaySettings::Current.match) settings["match"] = true;
    if (PlaySettings::Current.preview) settings["preview"] = true;
    if (PlaySettings::Current.curve) settings["curve"] = true;
    if (PlaySettings::Current.keepRun) settings["keepRun"] = true;
    if (PlaySettings::Current.points) settings["points"] = true;
    settings["fast"] = FastForward::Instance != nullptr && FastForward::Instance->IsOn();
    settings["keepFast"] = ComfortSettings::Current.keepFast;
    return settings;
}

Json ReplayRunner::DataJson(Engine& engine) {
    Json data;
    // Read from the file in the data directory, not from a live DataManager.
    data["best"] =
        DataManager::ReadRecord(engine.GetStorage().DataDirectory() / DataManager::FILE_NAME).highSlimeSaveCount;
    data["preferences"] = Json::parse(Preferences::Serialize(engine.GetPreferences().Values()));
    return data;
}

ReplayHeader ReplayRunner::HeaderFor(Engine& engine, uint64_t seed, const std::string& scene) {
    ReplayHeader header;
    header.game = SLIMELANE_VERSION;
    header.seed = seed;
    header.scene = scene;
    header.screen = engine.GetScreen();
    header.settings = SettingsJson(engine);
    header.data = DataJson(engine);
    return header;
}

void ReplayRunner::Prepare(Engine& engine, const ReplayFile& replay, const std::string& name, std::ostream& out) {
    engine.SetReplaying(true);
    ApplyData(engine, replay, name);
    ApplySettings(engine, replay, name);
    // A dry pass over the whole file: a bad command at step 5000 is reported before step 1 runs.
    // BeforeStep later runs the same words without the final flag.
    for (const ReplayStep& step : replay.steps)
        for (const ReplayEvent& event : step.events)
            if (event.kind == ReplayEvent::Kind::Command)
                if (std::string problem = QaVerbs::RunRecorded(engine, out, event.words, true); !problem.empty())
                    throw ReplayError(name + ": step " + std::to_string(step.step) + ": " + problem);
}

void ReplayRunner::BeforeStep(Engine& engine, ReplayBackend& player, int64_t step, std::ostream& out) {
    const ReplayStep* entry = player.At(step);
    if (!entry) return;
    // A separate pass, so commands see the step's new screen even when they are listed before it.
    // With several screen events, the last one wins.
    for (const ReplayEvent& event : entry->events)
        if (event.kind == ReplayEvent::Kind::Screen) engine.GetScreen() = event.screen;
    for (const ReplayEvent& event : entry->events) {
        if (event.kind != ReplayEvent::Kind::Command) continue;
        // The recorded run went on after a command that failed: so does its replay.
        if (std::string problem = QaVerbs::RunRecorded(engine, out, event.words); !problem.empty())
            Log::Warning("replay, step " + std::to_string(entry->step) + ": " + problem);
    }
}

bool ReplayRunner::PlayTo(Engine& engine, ReplayBackend& player, int64_t last, std::ostream& out,
                          const std::atomic<bool>* stop) {
    // frameCount is the last step done: at 10 with `last` 12, steps 11 and 12 run. If `last` is
    // already behind, nothing runs and the result is true.
    for (auto s = static_cast<int64_t>(engine.GetTime().frameCount) + 1; s <= last; ++s) {
        if ((stop && *stop) || engine.QuitRequested()) return false;
        BeforeStep(engine, player, s, out);
        // Asked again because a command in BeforeStep may have requested the quit; the step itself
        // is then not run.
        if (engine.QuitRequested()) return false;
        engine.StepFixed();
    }
    return static_cast<int64_t>(engine.GetTime().frameCount) >= last;
}
