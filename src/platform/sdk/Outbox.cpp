#include "platform/sdk/Outbox.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>

#include "platform/Log.h"
#include "platform/detail/DataFile.h"

namespace {

// UTC time of the call, to the millisecond: "2024-05-01T12:00:00.123Z".
std::string UtcNow() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[40];
    const std::size_t length = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
    std::snprintf(text + length, sizeof text - length, ".%03dZ", static_cast<int>(millis));
    return text;
}

}  // namespace

Outbox::Outbox(std::filesystem::path path, uintmax_t limit) : file(std::move(path)), sizeLimit(limit) {}

std::filesystem::path Outbox::RotatedFile() const { return file.parent_path() / ROTATED_FILE_NAME; }

void Outbox::SetEnabled(bool value) {
    const std::lock_guard guard(mutex);
    enabled = value;
}

bool Outbox::Enabled() const {
    const std::lock_guard guard(mutex);
    return enabled;
}

// A process killed in the middle of a large write can leave part of its last line behind (the
// kernel may stop a write of a dying process short). Before this process appends its first
// line, such a tail is cut back to the last whole line, so a new line never joins a torn one.
void Outbox::CutTornTail(int fd) {
    struct stat info {};
    if (::fstat(fd, &info) != 0 || info.st_size == 0) return;
    char last = '\n';
    if (::pread(fd, &last, 1, info.st_size - 1) != 1 || last == '\n') return;
    off_t end = info.st_size - 1;
    char chunk[512];
    while (end > 0) {
        const off_t from = end > static_cast<off_t>(sizeof chunk) ? end - static_cast<off_t>(sizeof chunk) : 0;
        const ssize_t got = ::pread(fd, chunk, static_cast<std::size_t>(end - from), from);
        if (got <= 0) return;
        for (ssize_t i = got - 1; i >= 0; --i)
            if (chunk[i] == '\n') {
                (void)::ftruncate(fd, from + i + 1);
                return;
            }
        end = from;
    }
    (void)::ftruncate(fd, 0);
}

bool Outbox::Rotate(std::string& error) {
    const std::filesystem::path rotated = RotatedFile();
    if (!tailChecked) {
        // The file that goes aside keeps whole lines only, too.
        std::string refused;
        if (const int fd = DataFile::OpenRegular(file, {O_RDWR, false}, refused); fd >= 0) {
            CutTornTail(fd);
            ::close(fd);
        }
    }
    tailChecked = false;  // the new file starts whole; the check costs one read
    if (::rename(file.c_str(), rotated.c_str()) != 0) {
        error = "cannot rotate '" + file.string() + "': " + std::strerror(errno);
        return false;
    }
    return true;
}

bool Outbox::Append(const char* sdk, const char* call, const nlohmann::ordered_json& fields) {
    const std::lock_guard guard(mutex);
    if (!enabled) return true;
    nlohmann::ordered_json record;
    record["seq"] = ++sequence;
    record["time"] = UtcNow();
    record["sdk"] = sdk;
    record["call"] = call;
    for (const auto& [key, value] : fields.items()) record[key] = value;
    // Invalid UTF-8 in a text is replaced, so a line is always valid JSON.
    const std::string line = record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";

    std::string error;
    struct stat info {};
    // lstat: a link in the outbox's place is refused below, never rotated away.
    if (::lstat(file.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0 &&
        static_cast<uintmax_t>(info.st_size) + line.size() > sizeLimit && !Rotate(error)) {
        Log::Error("analytics outbox: " + error);
        // Go on appending: a full outbox is better than a lost event.
    }
    // A symbolic link is not followed: the torn-tail cut would otherwise shorten its target.
    const int fd = DataFile::OpenRegular(file, {O_RDWR | O_CREAT | O_APPEND, false}, error);
    if (fd < 0) {
        Log::Error("analytics outbox: " + error);
        return false;
    }
    if (!tailChecked) {
        CutTornTail(fd);
        tailChecked = true;
    }
    // One write of the whole line: a process killed now leaves the whole line or none.
    ssize_t written = -1;
    do written = ::write(fd, line.data(), line.size());
    while (written < 0 && errno == EINTR);
    bool ok = written == static_cast<ssize_t>(line.size());
    if (!ok) {
        // A short write (a full disk): cut the unfinished line off again, so the file ends whole.
        const std::string problem = written < 0 ? std::strerror(errno) : "short write";
        struct stat after {};
        if (written > 0 && ::fstat(fd, &after) == 0) (void)::ftruncate(fd, after.st_size - written);
        Log::Error("analytics outbox: cannot write '" + file.string() + "': " + problem);
    }
    ::close(fd);
    return ok;
}
