// Opening the engine's own files in the data directory (save, preferences, log, outbox) so
// that nothing there can stall or mislead the game: the open never waits (a FIFO would block
// it for ever), and anything but a regular file is refused with a message that says what it is.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>

namespace DataFile {

// "'PATH' is a FIFO, not a regular file; it is not read." and the like, for a path of `mode`.
std::string NotRegularMessage(const std::filesystem::path& path, mode_t mode);

struct OpenDef {
    int flags = 0;             // O_RDONLY, O_WRONLY | O_APPEND | O_CREAT, ...
    bool followLinks = true;   // false: a symbolic link is refused, not followed
};

// Opens `path` (O_NONBLOCK and O_CLOEXEC added), checks that it is a regular file and clears
// O_NONBLOCK again. Returns the descriptor, or -1 with `error` set and `openErrno` the reason
// the open itself failed (0 when the file opened but was refused).
int OpenRegular(const std::filesystem::path& path, const OpenDef& def, std::string& error, int* openErrno = nullptr);

}  // namespace DataFile
