/*
 * Opens a path without blocking, then checks the type of what was opened through its descriptor.
 * Each failure path fills the error text and returns -1, closing the descriptor if there was one.
 * The caller owns the descriptor that a successful call returns.
 */
#include "platform/detail/DataFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace DataFile {

std::string NotRegularMessage(const std::filesystem::path& path, mode_t mode) {
    const std::string name = "'" + path.string() + "'";
    if (S_ISDIR(mode)) return name + " is a directory, not a file.";
    if (S_ISLNK(mode)) return name + " is a symbolic link; it is not followed.";
    if (S_ISFIFO(mode)) return name + " is a FIFO, not a regular file; it is not used.";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return name + " is a device, not a regular file; it is not used.";
    if (S_ISSOCK(mode)) return name + " is a socket, not a regular file; it is not used.";
    return name + " is not a regular file; it is not used.";
}

int OpenRegular(const std::filesystem::path& path, const OpenDef& def, std::string& error, int* openErrno) {
    if (openErrno) *openErrno = 0;
    // Without O_NONBLOCK, opening a FIFO could hang before its type can be checked.
    const int flags = def.flags | O_NONBLOCK | O_CLOEXEC | (def.followLinks ? 0 : O_NOFOLLOW);
    const int fd = ::open(path.c_str(), flags, 0644);
    if (fd < 0) {
        // Saved at once, because the lstat below may overwrite errno.
        const int problem = errno;
        if (openErrno) *openErrno = problem;
        // A FIFO without a reader (opened for writing) and a link not followed fail to open;
        // say what stands there rather than the bare system message.
        struct stat info {};
        // lstat examines a link itself, not its target. If it fails or finds a regular file, the
        // system message is used.
        if ((problem == ENXIO || problem == ELOOP || problem == EISDIR) && ::lstat(path.c_str(), &info) == 0 &&
            !S_ISREG(info.st_mode)) {
            error = NotRegularMessage(path, info.st_mode);
        } else {
            error = "cannot open '" + path.string() + "': " + std::strerror(problem);
        }
        return -1;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        error = "cannot read '" + path.string() + "': " + std::strerror(errno);
        ::close(fd);
        return -1;
    }
    // A directory opened with O_RDONLY opens successfully, so it is refused here.
    if (!S_ISREG(info.st_mode)) {
        error = NotRegularMessage(path, info.st_mode);
        ::close(fd);
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

}  // namespace DataFile
