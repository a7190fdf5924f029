// One finished run as the player's history keeps it: how far it got, what it saved and built,
// the points it made, how long it lasted, when it was played, and where its replay and steps are, as JSON.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

struct RunRecord {
    int32_t wave = 0;          // the wave the run reached
    int32_t saved = 0;         // slimes saved in the run
    int32_t blocks = 0;        // blocks completed on the board in the run
    int32_t points = 0;        // the run's points; 0 when they were not kept (and in files from before them)
    double playSeconds = 0;    // game seconds from the run's start to its end
    std::string date;          // when it ended, UTC: "YYYY-MM-DDTHH:MM:SSZ"
    std::string replay;        // the file name of the run's replay; empty when none is kept
    uint64_t startStep = 0;    // the engine's frame count in the run's first step
    uint64_t endStep = 0;      // ... and in its last
    bool abandoned = false;    // the player left the run before it was over

    nlohmann::ordered_json ToJson() const;
    // The record of a JSON object. Refused (nothing, `error` set) when a member is missing or
    // holds a value no run can have; `where` names the object in the message, as
    // "history.json: /recent/3", and the message adds the member: ".../wave: expected ...".
    // Members the game does not know are ignored.
    static std::optional<RunRecord> FromJson(const nlohmann::json& value, std::string_view where, std::string* error);

    bool operator==(const RunRecord&) const = default;
};
