// The archive of played sessions: one replay file per session ("run-<UTC start>-<seed>.jsonl")
// in the data directory's "replays" folder. It keeps the newest sessions that hold the last
// runs and any the caller names (the best run's, the one marked to continue); the rest go.
#pragma once

#include <cstddef>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

class ReplayArchive {
public:
    static constexpr const char* FOLDER = "replays";
    // Sessions kept however many runs each holds: at least the last 20 runs.
    static constexpr std::size_t KEPT_SESSIONS = 20;

    // The archive's replay files, oldest first (their names sort by start time).
    static std::vector<std::filesystem::path> List(const std::filesystem::path& folder);
    // Removes all but the newest `kept` files and those named in `keep` (file names); returns
    // the names removed.
    static std::vector<std::string> Prune(const std::filesystem::path& folder, const std::set<std::string>& keep,
                                          std::size_t kept = KEPT_SESSIONS);
};
