#include "platform/Log.h"

#include <fcntl.h>
#include <unistd.h>
#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/dist_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <cerrno>

#include "platform/detail/DataFile.h"

namespace {

constexpr const char* PATTERN = "[%H:%M:%S.%e] [%l] %v";

struct LoggerState {
    std::shared_ptr<spdlog::sinks::dist_sink_mt> outputs = std::make_shared<spdlog::sinks::dist_sink_mt>();
    std::shared_ptr<spdlog::sinks::dist_sink_mt> captures = std::make_shared<spdlog::sinks::dist_sink_mt>();
    std::shared_ptr<spdlog::logger> logger;

    LoggerState() {
        outputs->add_sink(std::make_shared<spdlog::sinks::stderr_color_sink_mt>());
        logger = std::make_shared<spdlog::logger>("slimelane", spdlog::sinks_init_list{outputs, captures});
        logger->set_pattern(PATTERN);
        logger->set_level(spdlog::level::info);
        logger->flush_on(spdlog::level::info);
    }
};

LoggerState& State() {
    static LoggerState state;
    return state;
}

// The log file: lines appended to a descriptor opened by DataFile, so a FIFO or a device in
// the log's place is refused instead of blocking the start or swallowing the lines, and a
// symbolic link is refused instead of followed.
class LogFileSink : public spdlog::sinks::base_sink<std::mutex> {
public:
    explicit LogFileSink(int descriptor) : fd(descriptor) {}
    ~LogFileSink() override { ::close(fd); }

protected:
    void sink_it_(const spdlog::details::log_msg& msg) override {
        spdlog::memory_buf_t formatted;
        formatter_->format(msg, formatted);
        const char* data = formatted.data();
        std::size_t left = formatted.size();
        while (left > 0) {
            const ssize_t written = ::write(fd, data, left);
            if (written < 0 && errno == EINTR) continue;
            if (written <= 0) return;  // a full disk: the console still has the line
            data += written;
            left -= static_cast<std::size_t>(written);
        }
    }
    void flush_() override {}

private:
    int fd;
};

Log::Level FromSpd(spdlog::level::level_enum level) {
    if (level >= spdlog::level::err) return Log::Level::Error;
    if (level == spdlog::level::warn) return Log::Level::Warning;
    return Log::Level::Info;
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

void Init(const std::filesystem::path& logFile, bool console) {
    auto& state = State();
    std::vector<spdlog::sink_ptr> sinks;
    if (console) sinks.push_back(std::make_shared<spdlog::sinks::stderr_color_sink_mt>());
    if (!logFile.empty()) {
        std::string error;
        const int fd = DataFile::OpenRegular(logFile, {O_WRONLY | O_CREAT | O_APPEND, false}, error);
        if (fd < 0) {
            // Without a writable log file the game still runs; say so on the console.
            sinks.push_back(std::make_shared<spdlog::sinks::stderr_color_sink_mt>());
            state.outputs->set_sinks(sinks);
            state.logger->set_pattern(PATTERN);
            Error("cannot open the log file " + logFile.string() + ": " + error);
            return;
        }
        sinks.push_back(std::make_shared<LogFileSink>(fd));
    }
    state.outputs->set_sinks(std::move(sinks));
    state.logger->set_pattern(PATTERN);
}

void Info(std::string_view message) { State().logger->info("{}", message); }
void Warning(std::string_view message) { State().logger->warn("{}", message); }
void Error(std::string_view message) { State().logger->error("{}", message); }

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
