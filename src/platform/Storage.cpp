#include "platform/Storage.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>
#include <system_error>

namespace fs = std::filesystem;

namespace {

std::string ErrnoText(const std::string& what, const fs::path& path) {
    return what + " '" + path.string() + "': " + std::strerror(errno);
}

bool WriteAll(int fd, std::string_view text) {
    const char* data = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    return true;
}

}  // namespace

Storage::Storage(fs::path directory)
    : dataDirectory(directory.empty() ? DefaultDataDirectory() : std::move(directory)) {}

fs::path Storage::DefaultDataDirectory() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return fs::path(xdg) / "slimelane";
    if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".local/share/slimelane";
    return fs::current_path() / "slimelane-data";
}

bool Storage::EnsureDataDirectory(std::string* error) const {
    std::error_code ec;
    fs::create_directories(dataDirectory, ec);
    if (ec || !fs::is_directory(dataDirectory)) {
        if (error) *error = "cannot create the data directory '" + dataDirectory.string() + "': " + ec.message();
        return false;
    }
    return true;
}

ReadResult Storage::ReadWholeFile(const fs::path& path) {
    ReadResult result;
    std::error_code ec;
    const bool exists = fs::exists(path, ec);
    if (!ec && !exists) {
        result.status = ReadStatus::NotFound;
        result.message = "Could not find file '" + path.string() + "'.";
        return result;
    }
    if (fs::is_directory(path, ec)) {
        result.message = std::string("'").append(path.string()).append("' is a directory, not a file.");
        return result;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        result.message = ErrnoText("Could not open file", path);
        return result;
    }
    std::ostringstream content;
    content << in.rdbuf();
    if (in.bad()) {
        result.message = ErrnoText("Could not read file", path);
        return result;
    }
    result.status = ReadStatus::Ok;
    result.text = std::move(content).str();
    return result;
}

bool Storage::WriteAtomic(const fs::path& path, std::string_view text, std::string* error) {
    const fs::path directory = path.has_parent_path() ? path.parent_path() : fs::path(".");
    const fs::path temporary = directory / std::string(".").append(path.filename().string()).append(".tmp-").append(std::to_string(::getpid()));
    const auto fail = [&](const std::string& message) {
        if (error) *error = message;
        ::unlink(temporary.c_str());
        return false;
    };

    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fail(ErrnoText("Could not create file", temporary));
    if (!WriteAll(fd, text) || ::fsync(fd) != 0) {
        const std::string message = ErrnoText("Could not write file", temporary);
        ::close(fd);
        return fail(message);
    }
    if (::close(fd) != 0) return fail(ErrnoText("Could not close file", temporary));
    if (::rename(temporary.c_str(), path.c_str()) != 0) return fail(ErrnoText("Could not replace file", path));

    // Make the rename itself durable.
    const int dirFd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

std::optional<fs::path> Storage::SetAside(const fs::path& path, std::string* error) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);

    fs::path target = path;
    target += std::string(".corrupt-") + stamp;
    std::error_code ec;
    for (int n = 2; fs::exists(target, ec); ++n) {
        target = path;
        target += std::string(".corrupt-") + stamp + "-" + std::to_string(n);
    }
    if (::rename(path.c_str(), target.c_str()) != 0) {
        if (error) *error = ErrnoText("Could not rename file", path);
        return std::nullopt;
    }
    return target;
}
