// The key-value preferences store: integer (and float) values by key, kept in memory and
// written to a JSON file in the data directory by Flush, atomically. A file that cannot be
// read or is not one JSON object is set aside under a new name and the store starts empty;
// a file with some members that are not numbers keeps the others, and a copy of it is set
// aside. Either way the keys that could not be read are known (IsUnreadable).
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

class Preferences {
public:
    struct Value {
        bool isInteger = true;
        int32_t integer = 0;
        double number = 0;
    };
    using Table = std::map<std::string, Value, std::less<>>;

    Preferences() = default;
    explicit Preferences(std::filesystem::path file);

    // Reads the file (if any). Missing: empty store. Unreadable or not a JSON object: set
    // aside, logged, empty store. Members that are not numbers in range: each logged by name
    // and left out, the readable ones kept, a copy of the file set aside; the next Flush
    // writes the file without them.
    void Load();

    bool HasKey(std::string_view key) const;
    // True for a key whose member the last Load could not read, and for every key when the
    // whole file could not be read, until the key is set or deleted. A caller whose default
    // must not be assumed (a privacy switch) reads this.
    bool IsUnreadable(std::string_view key) const;
    int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const;
    double GetFloat(std::string_view key, double defaultValue = 0) const;
    void SetInt(std::string_view key, int32_t value);
    void SetFloat(std::string_view key, double value);
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes the store to its file if anything changed since the last write. False (and one
    // error line in the log) when the write failed; the values stay in memory.
    bool Flush();
    // While held, Flush writes nothing and the changes stay pending (a re-simulated run's
    // changes were written when it was first played); the first flush after it is released
    // writes them.
    void HoldWrites(bool held) { writesHeld = held; }

    const std::filesystem::path& File() const { return file; }
    const Table& Values() const { return values; }

    // The file format: one JSON object whose members are integers or numbers.
    static std::optional<Table> Parse(std::string_view text, std::string* error = nullptr);
    // The same, member by member: the members that read as numbers, and for each that does
    // not, its key and the problem. Nothing (with `error` set) when the text is not one JSON
    // object.
    struct BadMember {
        std::string key;
        std::string problem;
    };
    static std::optional<Table> ParseMembers(std::string_view text, std::vector<BadMember>& bad,
                                             std::string* error = nullptr);
    static std::string Serialize(const Table& table);
    // The readable members of a preferences file, read without a line in the log and without
    // setting anything aside: for the few values needed before the engine, which loads the
    // file for real, is made (the window's place). Empty when the file is missing or unreadable.
    static Table Peek(const std::filesystem::path& file);

private:
    void ForgetUnreadable(std::string_view key);

    std::filesystem::path file;
    Table values;
    std::set<std::string, std::less<>> unreadableKeys;
    bool fileUnreadable = false;  // the last Load could read nothing of an existing file
    bool dirty = false;
    bool writesHeld = false;
};
