/*
 * Chooses the directory where data lives, and reads and writes whole files so that a crash does
 * not cost the user content. The object keeps a single path; the file functions take full paths
 * and share no state. A write fills a temporary file and renames it over the target. If the
 * process dies in between, RemoveStaleTemporaries knows the leftover by its name, so TemporaryName
 * and IsTemporaryName must change together. AsideName supplies an unused name for both ways of
 * preserving a damaged file. Failures become text through errno, which has to be read before
 * another call overwrites it.
 */
#include "platform/Storage.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <system_error>

#include "platform/detail/DataFile.h"

namespace fs = std::filesystem;

namespace {

std::string ErrnoText(const std::string& what, const fs::path& path) {
    return what + " '" + path.string() + "': " + std::strerror(errno);
}

// A write may take only part of the bytes, so the loop advances by what was accepted and repeats
// an interrupted call. On false, errno still holds the cause for the caller's ErrnoText.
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

// Whole multiples of 1 MiB print as such (1048576 gives "1 MiB"), the rest as an exact count
// (1500000 gives "1500000 bytes").
std::string SizeText(std::size_t bytes) {
    if (bytes % (std::size_t{1} << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
    return std::to_string(bytes) + " bytes";
}

}  // namespace

Storage::Storage(fs::path directory)
    : dataDirectory(directory.empty() ? DefaultDataDirectory() : std::move(directory)) {}

namespace {

// $VARIABLE/slimelane when the variable holds an absolute path, else ~/HOME_PART/slimelane,
// then ./slimelane-data.
std::vector<fs::path> Candidates(const char* variable, const char* homePart) {
    std::vector<fs::path> candidates;
    if (const char* xdg = std::getenv(variable); xdg && *xdg && fs::path(xdg).is_absolute())
        candidates.push_back(fs::path(xdg) / "slimelane");
    if (const char* home = std::getenv("HOME"); home && *home) candidates.push_back(fs::path(home) / homePart / "slimelane");
    // This last candidate is added whatever the environment holds, so the list is never empty and
    // DefaultDataDirectory can take its front.
    std::error_code ec;
    const fs::path here = fs::current_path(ec);
    candidates.push_back((ec ? fs::path(".") : here) / "slimelane-data");
    return candidates;
}

}  // namespace

fs::path Storage::DefaultDataDirectory() { return DataDirectoryCandidates().front(); }

std::vector<fs::path> Storage::DataDirectoryCandidates() { return Candidates("XDG_DATA_HOME", ".local/share"); }

std::vector<fs::path> Storage::StateDirectoryCandidates() { return Candidates("XDG_STATE_HOME", ".local/state"); }

fs::path Storage::ChooseDirectory(const std::vector<fs::path>& candidates, std::vector<std::string>& notes) {
    if (candidates.empty()) return {};
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        const fs::path& candidate = candidates[i];
        std::error_code ec;
        // The return value is false for a directory that already exists, so only ec and the checks
        // below decide.
        fs::create_directories(candidate, ec);
        std::string problem;
        if (ec) {
            problem = ec.message();
        } else if (!fs::is_directory(candidate, ec)) {
            problem = "not a directory";
        } else if (::access(candidate.c_str(), W_OK | X_OK) != 0) {
            problem = std::strerror(errno);
        } else {
            return candidate;
        }
        const bool last = i + 1 == candidates.size();
        notes.push_back("cannot use the directory '" + candidate.string() + "' (" + problem + "); " +
                        (last ? "no other place is left, using '" + candidates.front().string() + "' as it is"
                              : "trying '" + candidates[i + 1].string() + "' instead"));
    }
    return candidates.front();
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

ReadResult Storage::ReadWholeFile(const fs::path& path, std::size_t limit) {
    ReadResult result;
    std::string refused;
    int openErrno = 0;
    const int fd = DataFile::OpenRegular(path, {O_RDONLY}, refused, &openErrno);
    if (fd < 0) {
        // ENOTDIR means that a parent in the path is not a directory, so the file cannot exist
        // either.
        if (openErrno == ENOENT || openErrno == ENOTDIR) {
            result.status = ReadStatus::NotFound;
            result.message = "Could not find file '" + path.string() + "'.";
        } else if (openErrno != 0) {
            // ErrnoText reads the global errno, which may have changed since the open failed.
            errno = openErrno;
            result.message = ErrnoText("Could not open file", path);
        } else {
            result.message = refused;
        }
        return result;
    }
    struct stat info {};
    (void)::fstat(fd, &info);
    const auto tooLarge = [&] {
        return "'" + path.string() + "' is larger than the limit of " + SizeText(limit) + " for this file";
    };
    if (static_cast<uintmax_t>(info.st_size) > limit) {
        result.message = tooLarge();
        ::close(fd);
        return result;
    }
    // Read to the end, which may lie past the size seen above if the file grows meanwhile,
    // but never past the limit.
    std::string text(static_cast<std::size_t>(info.st_size) + 1, '\0');
    std::size_t got = 0;
    for (;;) {
        // The buffer starts one byte larger than the file, so a 10-byte file fills 10 of 11 bytes
        // and the next read returns 0. A full buffer means the file grew: it doubles, but only up
        // to limit + 1. That one extra byte is what proves the file too large after the loop.
        if (got == text.size()) {
            if (text.size() > limit) break;
            text.resize(std::min(text.size() * 2, limit + 1));
        }
        const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            result.message = ErrnoText("Could not read file", path);
            ::close(fd);
            return result;
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    if (got > limit) {
        result.message = tooLarge();
        return result;
    }
    text.resize(got);
    result.status = ReadStatus::Ok;
    result.text = std::move(text);
    return result;
}

namespace {

constexpr std::string_view TEMPORARY_MARK = ".tmp-";

// For "a.json" in process 4321 this gives ".a.json.tmp-4321". The id keeps processes apart, but
// two threads writing the same path would share the name.
std::string TemporaryName(const fs::path& path) {
    return std::string(".").append(path.filename().string()).append(TEMPORARY_MARK).append(std::to_string(::getpid()));
}

// ".<name>.tmp-<digits>" with a name of at least one character: the names TemporaryName makes.
bool IsTemporaryName(std::string_view name) {
    if (name.size() < 2 || name.front() != '.') return false;
    const std::size_t mark = name.rfind(TEMPORARY_MARK);
    // The mark needs the leading dot and one more character before it: ".a.tmp-12" has it at 2 and
    // passes, ".tmp-12" has it at 0 and does not.
    if (mark == std::string_view::npos || mark < 2) return false;
    const std::string_view digits = name.substr(mark + TEMPORARY_MARK.size());
    // Ten digits are enough for the largest 32-bit process id, 2147483647.
    if (digits.empty() || digits.size() > 10) return false;
    return std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

std::vector<std::string> Storage::RemoveStaleTemporaries(const fs::path& directory) {
    std::vector<std::string> removed;
    // The mark is part of the suffix so that only the whole id matches: process 21 does not take
    // ".a.tmp-4321" for its own.
    const std::string own = std::string(TEMPORARY_MARK) + std::to_string(::getpid());
    std::error_code ec;
    // A directory that is missing or cannot be read sets ec, which ends the loop with what was
    // removed so far.
    for (fs::directory_iterator it(directory, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!IsTemporaryName(name) || name.ends_with(own)) continue;
        std::error_code kind;
        // symlink_status does not follow links, so a link with a matching name is left alone.
        if (!fs::is_regular_file(it->symlink_status(kind)) || kind) continue;
        if (::unlink(it->path().c_str()) == 0) removed.push_back(name);
    }
    std::sort(removed.begin(), removed.end());
    return removed;
}

bool Storage::WriteAtomic(const fs::path& path, std::string_view text, std::string* error) {
    const fs::path directory = path.has_parent_path() ? path.parent_path() : fs::path(".");
    const fs::path temporary = directory / TemporaryName(path);
    const auto fail = [&](const std::string& message) {
        if (error) *error = message;
        ::unlink(temporary.c_str());
        return false;
    };

    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fail(ErrnoText("Could not create file", temporary));
    // The content must reach the disk before the rename; otherwise a crash could leave the new
    // name on a file without its data.
    if (!WriteAll(fd, text) || ::fsync(fd) != 0) {
        // The text is built before close and unlink, since either may change errno.
        const std::string message = ErrnoText("Could not write file", temporary);
        ::close(fd);
        return fail(message);
    }
    if (::close(fd) != 0) return fail(ErrnoText("Could not close file", temporary));
    if (::rename(temporary.c_str(), path.c_str()) != 0) return fail(ErrnoText("Could not replace file", path));

    // Make the rename itself durable.
    const int dirFd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The new content is already in place here, so failing to open or flush the directory does not
    // turn the result into false.
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

namespace {

// "<name>.corrupt-<YYYYMMDD-HHMMSS>", with a counter when that name is taken.
fs::path AsideName(const fs::path& path) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);

    fs::path target = path;
    target += std::string(".corrupt-") + stamp;
    std::error_code ec;
    // The second file set aside within one second gets "-2", the third "-3". Checking the link
    // itself makes a dangling link count as taken.
    for (int n = 2; fs::exists(fs::symlink_status(target, ec)); ++n) {
        target = path;
        target += std::string(".corrupt-") + stamp + "-" + std::to_string(n);
    }
    return target;
}

}  // namespace

std::optional<fs::path> Storage::SetAside(const fs::path& path, std::string* error) {
    const fs::path target = AsideName(path);
    if (::rename(path.c_str(), target.c_str()) != 0) {
        if (error) *error = ErrnoText("Could not rename file", path);
        return std::nullopt;
    }
    return target;
}

std::optional<fs::path> Storage::KeepCopyAside(const fs::path& path, std::string_view text, std::string* error) {
    const fs::path target = AsideName(path);
    // The original is never opened: the copy holds just the text passed in, and WriteAtomic fills
    // in the error.
    if (!WriteAtomic(target, text, error)) return std::nullopt;
    return target;
}
