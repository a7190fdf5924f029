// The mark of a run that can be continued: "continue.json" in the data directory names the
// session's replay in the archive. It is written when a run starts and taken away when the run
// ends (game over) or the player leaves it for the title; quitting or a kill leaves it, so the
// next launch offers Continue. A re-simulated run leaves it as it is.
#pragma once

#include <filesystem>
#include <optional>

#include "platform/Component.h"

class ContinueMark : public Component {
public:
    static constexpr const char* FILE_NAME = "continue.json";
    // The replay this session records into the archive; empty (QA scripts, headless runs, the
    // simulator): no mark is kept.
    static inline thread_local std::filesystem::path replayFile;
    // Runs marked since the application last set it to 0: a session that began none is not
    // worth keeping.
    static inline thread_local int runsMarked = 0;

    // The replay the mark in `dataDirectory` names (a file name inside `archive`), if there is
    // a mark that reads.
    static std::optional<std::filesystem::path> Read(const std::filesystem::path& dataDirectory,
                                                     const std::filesystem::path& archive);
    static void Remove(const std::filesystem::path& dataDirectory);

    void Awake() override;
    void OnDestroy() override;
    void OnApplicationQuit() override { quitting = true; }

private:
    void Write();
    void Clear();
    bool Keeping() const;

    bool quitting = false;
};
