/*
 * Holds numeric preferences in an in-memory table and moves them to and from a JSON file. Load
 * fills the table through ParseMembers, which splits members into usable values and bad ones;
 * getters and setters then work on memory alone, and a change raises `dirty`, without which Flush
 * writes nothing. What Load could not read is remembered beside the table, so IsUnreadable can
 * tell a lost value from one that was never stored.
 */
#include "platform/Preferences.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/Log.h"
#include "platform/Storage.h"

using nlohmann::json;

Preferences::Preferences(std::filesystem::path path) : file(std::move(path)) {}

// Bad members are appended to `bad` and do not fail the call. nullopt is kept for text that is no
// object, so an empty table is a valid result, as for `{}`.
std::optional<Preferences::Table> Preferences::ParseMembers(std::string_view text, std::vector<BadMember>& bad,
                                                            std::string* error) {
    // The `false` turns parse exceptions off: broken or empty text comes back as a discarded
    // value, tested next.
    const json document = json::parse(text, nullptr, false);
    if (document.is_discarded() || !document.is_object()) {
        if (error) *error = "expected one JSON object";
        return std::nullopt;
    }
    Table table;
    for (const auto& [key, member] : document.items()) {
        Value value;
        if (member.is_number_integer()) {
            // An unsigned number past the signed 64-bit range would wrap to a negative one.
            const bool huge = member.is_number_unsigned() &&
                              member.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int32_t>::max());
            // The parser stores non-negative integers as unsigned, so 18446744073709551615 would
            // read here as -1 and pass the range test; `huge` catches it.
            const auto wide = member.get<int64_t>();
            if (huge || wide < std::numeric_limits<int32_t>::min() || wide > std::numeric_limits<int32_t>::max()) {
                bad.push_back({key, "integer out of range"});
                continue;
            }
            value.integer = static_cast<int32_t>(wide);
            value.number = static_cast<double>(wide);
        } else if (member.is_number_float()) {
            const double number = member.get<double>();
            if (!std::isfinite(number)) {
                bad.push_back({key, "expected a finite number"});
                continue;
            }
            // `integer` stays 0 for a float, so readers must look at `isInteger` before using it.
            // A member written 2.0 lands here, not in the integer branch.
            value.isInteger = false;
            value.number = number;
        } else {
            bad.push_back({key, "expected a number"});
            continue;
        }
        table.emplace(key, value);
    }
    return table;
}

// Strict form: one bad member rejects the whole text. Members are visited in key order, so
// {"b":true,"a":"x"} reports "/a: expected a number".
std::optional<Preferences::Table> Preferences::Parse(std::string_view text, std::string* error) {
    std::vector<BadMember> bad;
    auto table = ParseMembers(text, bad, error);
    if (table && !bad.empty()) {
        if (error) *error = "/" + bad.front().key + ": " + bad.front().problem;
        return std::nullopt;
    }
    return table;
}

std::string Preferences::Serialize(const Table& table) {
    json document = json::object();
    for (const auto& [key, value] : table) {
        // Keeping the two kinds apart lets a float 2.0 be written as 2.0 and read back as a float.
        if (value.isInteger)
            document[key] = value.integer;
        else
            document[key] = value.number;
    }
    return document.dump(2) + "\n";
}

Preferences::Table Preferences::Peek(const std::filesystem::path& path) {
    const ReadResult read = Storage::ReadWholeFile(path);
    if (read.status != ReadStatus::Ok) return {};
    std::vector<BadMember> bad;
    auto table = ParseMembers(read.text, bad);
    return table ? std::move(*table) : Table{};
}

void Preferences::Load() {
    values.clear();
    unreadableKeys.clear();
    fileUnreadable = false;
    dirty = false;
    if (file.empty()) return;
    ReadResult read = Storage::ReadWholeFile(file);
    // A missing file sets no unreadable mark, so IsUnreadable stays false and callers may take
    // their defaults as real.
    if (read.status == ReadStatus::NotFound) return;
    std::string problem = read.message;
    if (read.status == ReadStatus::Ok) {
        std::vector<BadMember> bad;
        if (auto parsed = ParseMembers(read.text, bad, &problem)) {
            values = std::move(*parsed);
            if (bad.empty()) return;
            // One bad member costs only itself: the sent marks, the play time and the
            // switches beside it stay. The file's text is kept in a copy for inspection.
            std::string copyError;
            const auto copy = Storage::KeepCopyAside(file, read.text, &copyError);
            for (const BadMember& member : bad) {
                unreadableKeys.insert(member.key);
                Log::Error("preferences file " + file.string() + ": /" + member.key + ": " + member.problem +
                           "; this preference is dropped, the others are kept");
            }
            Log::Error("preferences file " + file.string() + " had " + std::to_string(bad.size()) +
                       " unreadable member(s); " +
                       (copy ? "a copy of it is kept as " + copy->string() : "no copy could be kept: " + copyError));
            dirty = true;  // the next Flush writes the file without them
            return;
        }
    }
    // Reached when reading failed or the text was no object. `dirty` stays false, so nothing is
    // written until a later change.
    fileUnreadable = true;
    std::string renameError;
    const auto aside = Storage::SetAside(file, &renameError);
    Log::Error("preferences file " + file.string() + " is unreadable (" + problem + "); " +
               (aside ? "set aside as " + aside->string() : "could not set it aside: " + renameError) +
               "; starting with default preferences");
}

bool Preferences::HasKey(std::string_view key) const { return values.find(key) != values.end(); }

void Preferences::ForgetUnreadable(std::string_view key) {
    if (const auto found = unreadableKeys.find(key); found != unreadableKeys.end()) unreadableKeys.erase(found);
}

bool Preferences::IsUnreadable(std::string_view key) const {
    // A value set since the Load counts as known, even when the whole file was unreadable.
    if (HasKey(key)) return false;
    return fileUnreadable || unreadableKeys.find(key) != unreadableKeys.end();
}

int32_t Preferences::GetInt(std::string_view key, int32_t defaultValue) const {
    const auto found = values.find(key);
    if (found == values.end()) return defaultValue;
    if (found->second.isInteger) return found->second.integer;
    // A float read as an integer truncates, within the integer's range.
    const double number = found->second.number;
    // Clamping comes before the cast because converting a double outside the int32 range is
    // undefined: 3e9 gives 2147483647, while -2.9 truncates to -2.
    if (number >= 2147483647.0) return std::numeric_limits<int32_t>::max();
    if (number <= -2147483648.0) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(number);
}

double Preferences::GetFloat(std::string_view key, double defaultValue) const {
    const auto found = values.find(key);
    return found == values.end() ? defaultValue : found->second.number;
}

void Preferences::SetInt(std::string_view key, int32_t value) {
    ForgetUnreadable(key);
    auto found = values.find(key);
    if (found == values.end()) found = values.emplace(std::string(key), Value{}).first;
    found->second = Value{true, value, static_cast<double>(value)};
    dirty = true;
}

void Preferences::SetFloat(std::string_view key, double value) {
    ForgetUnreadable(key);
    auto found = values.find(key);
    if (found == values.end()) found = values.emplace(std::string(key), Value{}).first;
    found->second = Value{false, 0, value};
    dirty = true;
}

void Preferences::DeleteKey(std::string_view key) {
    ForgetUnreadable(key);
    const auto found = values.find(key);
    if (found == values.end()) return;
    values.erase(found);
    dirty = true;
}

// Marks the store changed even when it was empty, so the next write replaces the file's contents
// with an empty object.
void Preferences::DeleteAll() {
    values.clear();
    unreadableKeys.clear();
    fileUnreadable = false;
    dirty = true;
}

bool Preferences::Flush() {
    // True here means no write failed, not that the file is current: held changes leave `dirty`
    // set for a later Flush.
    if (!dirty || file.empty() || writesHeld) return true;
    std::string error;
    if (!Storage::WriteAtomic(file, Serialize(values), &error)) {
        Log::Error("cannot write the preferences: " + error);
        return false;
    }
    // Cleared after a successful write alone, so a failed one is tried again by the next Flush.
    dirty = false;
    return true;
}
