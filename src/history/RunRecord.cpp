/*
 * Writes a run record as a JSON object and reads one back, checking its members on the way.
 * Reading goes through one MemberReader whose failure state sticks: the first refusal makes each
 * later read do nothing, so FromJson can list its reads in a row and test the outcome at the end.
 * A refused record is dropped whole, so a half-filled one never reaches the caller.
 */
#include "history/RunRecord.h"

#include <cmath>
#include <limits>

namespace {

// Reads one member of `object` into `out`, or says what is wrong with it.
class MemberReader {
public:
    // Keeps a reference and a view rather than copies, so the object and the text behind `where`
    // must outlive the reader; `error` may be null.
    MemberReader(const nlohmann::json& object, std::string_view where, std::string* error)
        : object(object), where(where), error(error) {}

    bool Ok() const { return ok; }

    void Count(const char* name, int32_t& out, bool required = true) {
        const nlohmann::json* value = Find(name, required);
        if (!value) return;
        // The unsigned case is compared as uint64_t, because a value above the int64_t range would
        // turn negative if read as signed. So 2147483648 fails the first range test, -1 fails the
        // second, and 3.0 is refused because it is stored as a float.
        if (!value->is_number_integer() || (value->is_number_unsigned() && value->get<uint64_t>() > INT32_MAX) ||
            (!value->is_number_unsigned() && (value->get<int64_t>() < 0 || value->get<int64_t>() > INT32_MAX)))
            return Refuse(name, "expected an integer from 0 to 2147483647");
        out = static_cast<int32_t>(value->get<int64_t>());
    }

    void Step(const char* name, uint64_t& out) {
        const nlohmann::json* value = Find(name, true);
        if (!value) return;
        if (!value->is_number_unsigned() && !(value->is_number_integer() && value->get<int64_t>() >= 0))
            return Refuse(name, "expected a non-negative integer");
        out = value->get<uint64_t>();
    }

    void Seconds(const char* name, double& out) {
        const nlohmann::json* value = Find(name, true);
        if (!value) return;
        // NaN compares false with 0, so it is the finite test that refuses it; a whole number such
        // as 12 is accepted and read as 12.0.
        if (!value->is_number() || !std::isfinite(value->get<double>()) || value->get<double>() < 0)
            return Refuse(name, "expected a non-negative number of seconds");
        out = value->get<double>();
    }

    void Text(const char* name, std::string& out, bool required) {
        const nlohmann::json* value = Find(name, required);
        if (!value) return;
        if (!value->is_string()) return Refuse(name, "expected a string");
        out = value->get<std::string>();
    }

    void Flag(const char* name, bool& out) {
        const nlohmann::json* value = Find(name, false);
        if (!value) return;
        if (!value->is_boolean()) return Refuse(name, "expected true or false");
        out = value->get<bool>();
    }

    void Refuse(const char* name, std::string_view problem) {
        if (!ok) return;  // the first fault is the one reported
        ok = false;
        if (error) *error = std::string(where) + "/" + name + ": " + std::string(problem);
    }

private:
    // Null tells the caller to store nothing: after an earlier refusal, for a required member
    // refused here, or for an absent optional one, which keeps its default and raises no error.
    const nlohmann::json* Find(const char* name, bool required) {
        if (!ok) return nullptr;
        const auto found = object.find(name);
        if (found != object.end()) return &*found;
        if (required) Refuse(name, "missing");
        return nullptr;
    }

    const nlohmann::json& object;
    std::string_view where;
    std::string* error;
    bool ok = true;
};

}  // namespace

// ordered_json keeps insertion order, so the members are written in the order listed here.
nlohmann::ordered_json RunRecord::ToJson() const {
    return {{"wave", wave},       {"saved", saved},         {"blocks", blocks},   {"playSeconds", playSeconds},
            {"date", date},       {"replay", replay},       {"startStep", startStep}, {"endStep", endStep},
            {"abandoned", abandoned}, {"points", points}};
}

std::optional<RunRecord> RunRecord::FromJson(const nlohmann::json& value, std::string_view where, std::string* error) {
    if (!value.is_object()) {
        if (error) *error = std::string(where) + ": expected an object";
        return std::nullopt;
    }
    RunRecord record;
    MemberReader read(value, where, error);
    read.Count("wave", record.wave);
    read.Count("saved", record.saved);
    read.Count("blocks", record.blocks);
    read.Seconds("playSeconds", record.playSeconds);
    read.Text("date", record.date, true);
    read.Text("replay", record.replay, false);
    read.Step("startStep", record.startStep);
    read.Step("endStep", record.endStep);
    read.Flag("abandoned", record.abandoned);
    read.Count("points", record.points, false);  // absent in files written before the points
    // Equal steps pass, since a run may begin and end in one step: 120 to 120 is accepted, 120 to
    // 119 is refused.
    if (read.Ok() && record.endStep < record.startStep) read.Refuse("endStep", "expected at least startStep");
    if (!read.Ok()) return std::nullopt;
    return record;
}
