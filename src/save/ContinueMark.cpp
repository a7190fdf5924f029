/*
 * Keeps a small JSON file in step with the game manager's events: start and restart write it, game
 * over removes it, and so does destroying the component unless the application is quitting. Both
 * directions pass through Keeping, while the static Read and Remove work without an instance.
 */
#include "save/ContinueMark.h"

#include <nlohmann/json.hpp>

#include "core/GameManager.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Storage.h"

std::optional<std::filesystem::path> ContinueMark::Read(const std::filesystem::path& dataDirectory,
                                                        const std::filesystem::path& archive) {
    const std::filesystem::path mark = dataDirectory / FILE_NAME;
    const ReadResult read = Storage::ReadWholeFile(mark);
    if (read.status != ReadStatus::Ok) return std::nullopt;
    // Parsing without exceptions gives a discarded value for broken text, which is no object and
    // so ends in the warning below.
    const auto json = nlohmann::json::parse(read.text, nullptr, false);
    const auto name = json.is_object() ? json.find("replay") : json.end();
    // Only a plain file name inside the archive: a mark cannot point the game elsewhere.
    if (name == json.end() || !name->is_string() || name->get<std::string>().empty() ||
        std::filesystem::path(name->get<std::string>()).filename() != name->get<std::string>()) {
        Log::Warning(mark.string() + " does not name a replay of the archive; no run to continue");
        return std::nullopt;
    }
    return archive / name->get<std::string>();
}

void ContinueMark::Remove(const std::filesystem::path& dataDirectory) {
    std::error_code ignored;
    std::filesystem::remove(dataDirectory / FILE_NAME, ignored);
}

// The replaying check keeps a re-simulated run from replacing or removing the mark of a real one.
bool ContinueMark::Keeping() const { return !replayFile.empty() && !GetEngine().Replaying(); }

void ContinueMark::Awake() {
    GameManager* manager = GameManager::Instance;
    if (!manager) return;
    Listen(manager->OnStart, [this] { Write(); });
    Listen(manager->OnRestart, [this] { Write(); });
    Listen(manager->OnGameOver, [this] { Clear(); });
}

// Relies on OnApplicationQuit having come first; otherwise quitting would remove the mark.
void ContinueMark::OnDestroy() {
    if (!quitting) Clear();  // the game scene left for the title: the run is over
}

void ContinueMark::Write() {
    if (!Keeping()) return;
    // Counted before the write, so a run whose mark fails to be written still counts.
    ++runsMarked;
    nlohmann::json mark;
    // Only the file name is stored, since Read rejects a name with folders in it.
    mark["replay"] = replayFile.filename().string();
    std::string error;
    if (!Storage::WriteAtomic(GetEngine().GetStorage().DataDirectory() / FILE_NAME, mark.dump(), &error))
        Log::Error("cannot mark the run to continue: " + error);
}

void ContinueMark::Clear() {
    if (Keeping()) Remove(GetEngine().GetStorage().DataDirectory());
}
