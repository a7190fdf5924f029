// The engine's one log: one line per message, to the console (time of day), to a file
// (date and time; rotated at a size limit), and to any capture a test installs.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace Log {

// A capture sees Trace lines at their own level; details read as Info.
enum class Level { Info, Warning, Error, Trace };

// A line that would take the log file past FILE_SIZE_LIMIT first moves it to
// "<stem>.1<ext>" (and that one to ".2"), so at most FILE_COUNT files are kept.
constexpr uintmax_t FILE_SIZE_LIMIT = 1024 * 1024;
constexpr int FILE_COUNT = 3;

// Sets up the console sink (optional) and the log file. Safe to call more than once;
// the last call wins. Without a call, messages go to the console only.
void Init(const std::filesystem::path& logFile, bool console, uintmax_t fileSizeLimit = FILE_SIZE_LIMIT);

// A line for the file (and captures) only, for what would crowd the console.
void Detail(std::string_view message);
// A line that comes too often for a player's log (one a second, one a wave): only captures
// get it, and the log file too while the log is verbose (`--verbose`). The console never does.
void Trace(std::string_view message);
// Makes the log file take the Trace lines as well (off at start); applies to the file open now
// and to those Init opens later.
void SetVerbose(bool verbose);
void Info(std::string_view message);
void Warning(std::string_view message);
void Error(std::string_view message);

}  // namespace Log

// Records every line logged while it exists (from any thread), for tests and the QA layer.
class LogCapture {
public:
    struct Line {
        Log::Level level;
        std::string text;
    };

    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<Line> Lines() const;
    // Number of lines that contain `text`, at any level or at the given one.
    int Count(std::string_view text) const;
    int Count(std::string_view text, Log::Level level) const;
    int ErrorCount() const;
    void Clear();

    struct Sink;

private:
    std::shared_ptr<Sink> sink;
};
