#include "platform/Log.h"

#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/dist_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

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
        try {
            sinks.push_back(std::make_shared<spdlog::sinks::basic_file_sink_mt>(logFile.string(), false));
        } catch (const spdlog::spdlog_ex& e) {
            // Without a writable log file the game still runs; say so on the console.
            sinks.push_back(std::make_shared<spdlog::sinks::stderr_color_sink_mt>());
            state.outputs->set_sinks(sinks);
            state.logger->set_pattern(PATTERN);
            Error(std::string("cannot open the log file ") + logFile.string() + ": " + e.what());
            return;
        }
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
