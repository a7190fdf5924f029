// The local SDKs' outbox: every SDK call becomes one JSON object on one line, appended to a
// file in the data directory (format in docs/analytics.md), for a later real SDK adapter to
// replay. Each line goes out in a single append write, so a crash leaves whole lines, except
// that a process killed in the middle of a write may leave part of its last line: a reader
// skips a last line without its newline, and the next run cuts it off before it appends. Past a size limit the file is renamed
// to "<stem>.1.jsonl" (replacing an older one) and a new file begins. While disabled (the
// player opted out of analytics) nothing is written. Anything but a regular file in the
// outbox's place (a symbolic link, a FIFO, a directory) is refused, never followed.
#pragma once

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>

class Outbox {
public:
    static constexpr const char* FILE_NAME = "analytics-outbox.jsonl";
    static constexpr const char* ROTATED_FILE_NAME = "analytics-outbox.1.jsonl";
    static constexpr uintmax_t DEFAULT_SIZE_LIMIT = 1024 * 1024;

    explicit Outbox(std::filesystem::path file, uintmax_t sizeLimit = DEFAULT_SIZE_LIMIT);

    // Appends {"seq":N,"time":"...","sdk":sdk,"call":call, ...fields}. Thread-safe. False
    // (one error line per failure) when the line could not be written.
    bool Append(const char* sdk, const char* call, const nlohmann::ordered_json& fields = nlohmann::ordered_json::object());

    void SetEnabled(bool value);
    bool Enabled() const;
    const std::filesystem::path& File() const { return file; }
    std::filesystem::path RotatedFile() const;

private:
    bool Rotate(std::string& error);
    static void CutTornTail(int fd);

    std::filesystem::path file;
    uintmax_t sizeLimit;
    mutable std::mutex mutex;
    bool enabled = true;
    uint64_t sequence = 0;
    bool tailChecked = false;  // the file's end has been checked for a torn line
};
