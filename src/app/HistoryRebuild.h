// Takes the player's history back from the archive when its file is unreadable: each kept
// replay is played through again headless (all of them side by side, one thread each, up to
// the machine's cores), and every run that ended in it, by its game over or the player
// leaving it, is recorded as it was the first time. Runs whose replays are gone cannot come
// back; a run still going when its session ended (killed, not continued) was never recorded
// and is not now.
#pragma once

#include <filesystem>
#include <optional>
#include <vector>

#include "history/RunRecord.h"

struct GameAssets;

class HistoryRebuild {
public:
    // The runs of the archive's replays, in the order they were played. A replay that cannot
    // be played (another version's, a corrupt one) is passed over with a warning in the log.
    static std::vector<RunRecord> FromArchive(const std::filesystem::path& folder, const std::filesystem::path& assetDir,
                                              const GameAssets& assets);
    // The runs of one replay. The records' dates are the session's start (from the file's
    // name, "run-YYYYMMDD-HHMMSS-...") plus the game time to the run's end.
    static std::vector<RunRecord> FromReplay(const std::filesystem::path& file, const std::filesystem::path& assetDir,
                                             const GameAssets& assets);
    // The run still under way at the end of one replay (the one a player could have continued),
    // as it would be recorded had the player left it there; none when the replay ends with no
    // run under way or cannot be played.
    static std::optional<RunRecord> LeftRun(const std::filesystem::path& file, const std::filesystem::path& assetDir,
                                            const GameAssets& assets);
};
