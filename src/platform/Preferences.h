// The key-value preferences store: integer (and float) values by key, kept in memory and
// written to a JSON file in the data directory by Flush, atomically. A file that cannot be
// read or parsed is set aside under a new name and the store starts empty.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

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

    // Reads the file (if any). Missing: empty store. Unreadable or malformed: set aside,
    // logged, empty store.
    void Load();

    bool HasKey(std::string_view key) const;
    int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const;
    double GetFloat(std::string_view key, double defaultValue = 0) const;
    void SetInt(std::string_view key, int32_t value);
    void SetFloat(std::string_view key, double value);
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes the store to its file if anything changed since the last write. False (and one
    // error line in the log) when the write failed; the values stay in memory.
    bool Flush();

    const std::filesystem::path& File() const { return file; }
    const Table& Values() const { return values; }

    // The file format: one JSON object whose members are integers or numbers.
    static std::optional<Table> Parse(std::string_view text, std::string* error = nullptr);
    static std::string Serialize(const Table& table);

private:
    std::filesystem::path file;
    Table values;
    bool dirty = false;
};
