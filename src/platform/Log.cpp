#include "platform/Log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <spdlog/pattern_formatter.h>
#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/dist_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <cerrno>
#include <cstdio>

#include "platform/detail/DataFile.h"

namespace {

// The console shows the time of day; the file, which outlives the day, the date too.
constexpr const char* PATTERN = "[%H:%M:%S.%e] [%l] %v";
constexpr const char* FILE_PATTERN = "[%Y-%m-%d %H:%M:%S.%e] [%l] %v";

std::shared_ptr<spdlog::sinks::sink> Console() {
    auto console = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
    console->set_level(spdlog::level::info);  // details go to the file only
    return console;
}

struct LoggerState {
    std::shared_ptr<spdlog::sinks::dist_sink_mt> outputs = std::make_shared<spdlog::sinks::dist_sink_mt>();
    std::shared_ptr<spdlog::sinks::dist_sink_mt> captures = std::make_shared<spdlog::sinks::dist_sink_mt>();
    std::shared_ptr<spdlog::logger> logger;
    std::shared_ptr<spdlog::sinks::sink> file;  // the log file's sink, or none
    bool verbose = false;

    // The file takes details always and the frequent lines only while verbose.
    void SetFileLevel() const {
        if (file) file->set_level(verbose ? spdlog::level::trace : spdlog::level::debug);
    }

    LoggerState() {
        outputs->add_sink(Console());
        logger = std::make_shared<spdlog::logger>("slimelane", spdlog::sinks_init_list{outputs, captures});
        logger->set_pattern(PATTERN);
        logger->set_level(spdlog::level::trace);
        logger->flush_on(spdlog::level::trace);
    }
};

LoggerState& State() {
    static LoggerState state;
    return state;
}

// "slimelane.log" -> "slimelane.1.log", "slimelane.2.log", ...
std::filesystem::path RotatedName(const std::filesystem::path& file, int number) {
    return file.parent_path() / (file.stem().string() + "." + std::to_string(number) + file.extension().string());
}

// The log file: lines appended to a descriptor opened by DataFile, so a FIFO or a device in
// the log's place is refused instead of blocking the start or swallowing the lines, and a
// symbolic link is refused instead of followed. (spdlog's own file sinks open by name with
// fopen, which does neither.) A line that would take the file past its size limit first
// rotates it: the older files move up one number, the oldest beyond the count is replaced.
class LogFileSink : public spdlog::sinks::base_sink<std::mutex> {
public:
    LogFileSink(std::filesystem::path path, int descriptor, uintmax_t limit)
        : file(std::move(path)), fd(descriptor), sizeLimit(limit) {
        struct stat info {};
        if (::fstat(fd, &info) == 0) size = static_cast<uintmax_t>(info.st_size);
        formatter_ = std::make_unique<spdlog::pattern_formatter>(FILE_PATTERN);
    }
    ~LogFileSink() override {
        if (fd >= 0) ::close(fd);
    }

protected:
    void sink_it_(const spdlog::details::log_msg& msg) override {
        spdlog::memory_buf_t formatted;
        formatter_->format(msg, formatted);
        if (size > 0 && size + formatted.size() > sizeLimit) Rotate();
        if (fd < 0) return;
        const char* data = formatted.data();
        std::size_t left = formatted.size();
        while (left > 0) {
            const ssize_t written = ::write(fd, data, left);
            if (written < 0 && errno == EINTR) continue;
            if (written <= 0) return;  // a full disk: the console still has the line
            data += written;
            left -= static_cast<std::size_t>(written);
            size += static_cast<uintmax_t>(written);
        }
    }
    void flush_() override {}
    // The file keeps its dated pattern whatever the logger's is.
    void set_pattern_(const std::string&) override {}
    void set_formatter_(std::unique_ptr<spdlog::formatter>) override {}

private:
    void Rotate() {
        ::close(fd);
        fd = -1;
        for (int number = Log::FILE_COUNT - 1; number >= 1; --number) {
            const std::filesystem::path from = number == 1 ? file : RotatedName(file, number - 1);
            (void)::rename(from.c_str(), RotatedName(file, number).c_str());
        }
        std::string error;
        fd = DataFile::OpenRegular(file, {O_WRONLY | O_CREAT | O_APPEND, false}, error);
        size = 0;
        // Logging from inside the sink would wait on this sink's own lock: tell the console.
        if (fd < 0) std::fprintf(stderr, "slimelane: the log file stops after rotating: %s\n", error.c_str());
    }

    std::filesystem::path file;
    int fd;
    uintmax_t sizeLimit;
    uintmax_t size = 0;
};

Log::Level FromSpd(spdlog::level::level_enum level) {
    if (level >= spdlog::level::err) return Log::Level::Error;
    if (level == spdlog::level::warn) return Log::Level::Warning;
    if (level == spdlog::level::trace) return Log::Level::Trace;
    return Log::Level::Info;  // info and detail
}

}  // namespace

struct LogCapture::Sink : spdlog::sinks::base_sink<std::mutex> {
    std::vector<LogCapture::Line> lines;
    mutable std::mutex linesMutex;

protected:
    void sink_it_(const spdlog::details::log_msg& msg) override {
        std::lock_guard lock(linesMutex);
        lines.push_back({FromSpd(msg.level), std::string(msg.payload.data(), msg.payload.size())});
    }
    void flush_() override {}
};

namespace Log {

void Init(const std::filesystem::path& logFile, bool console, uintmax_t fileSizeLimit) {
    auto& state = State();
    std::vector<spdlog::sink_ptr> sinks;
    state.file.reset();
    if (console) sinks.push_back(Console());
    if (!logFile.empty()) {
        std::string error;
        const int fd = DataFile::OpenRegular(logFile, {O_WRONLY | O_CREAT | O_APPEND, false}, error);
        if (fd < 0) {
            // Without a writable log file the game still runs; say so on the console (the one
            // already there, or one for this).
            if (!console) sinks.push_back(Console());
            state.outputs->set_sinks(sinks);
            state.logger->set_pattern(PATTERN);
            Error("cannot open the log file " + logFile.string() + ": " + error);
            return;
        }
        state.file = std::make_shared<LogFileSink>(logFile, fd, fileSizeLimit > 0 ? fileSizeLimit : FILE_SIZE_LIMIT);
        state.SetFileLevel();
        sinks.push_back(state.file);
    }
    state.outputs->set_sinks(std::move(sinks));
    state.logger->set_pattern(PATTERN);
}

void Detail(std::string_view message) { State().logger->debug("{}", message); }
void Trace(std::string_view message) { State().logger->trace("{}", message); }
void Info(std::string_view message) { State().logger->info("{}", message); }
void Warning(std::string_view message) { State().logger->warn("{}", message); }
void Error(std::string_view message) { State().logger->error("{}", message); }

void SetVerbose(bool verbose) {
    auto& state = State();
    state.verbose = verbose;
    state.SetFileLevel();
}

}  // namespace Log

LogCapture::LogCapture() : sink(std::make_shared<Sink>()) { State().captures->add_sink(sink); }

LogCapture::~LogCapture() { State().captures->remove_sink(sink); }

std::vector<LogCapture::Line> LogCapture::Lines() const {
    std::lock_guard lock(sink->linesMutex);
    return sink->lines;
}

int LogCapture::Count(std::string_view text) const {
    std::lock_guard lock(sink->linesMutex);
    int count = 0;
    for (const auto& line : sink->lines)
        if (line.text.find(text) != std::string::npos) ++count;
    return count;
}

int LogCapture::Count(std::string_view text, Log::Level level) const {
    std::lock_guard lock(sink->linesMutex);
    int count = 0;
    for (const auto& line : sink->lines)
        if (line.level == level && line.text.find(text) != std::string::npos) ++count;
    return count;
}

int LogCapture::ErrorCount() const { return Count("", Log::Level::Error); }

void LogCapture::Clear() {
    std::lock_guard lock(sink->linesMutex);
    sink->lines.clear();
}
