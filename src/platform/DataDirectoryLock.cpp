/*
 * Opens the lock file, tries to lock it and reports the result through `outcome` and `message`.
 * The returned object owns the descriptor, and closing it in the destructor releases the lock, so
 * the caller must keep the object as long as it uses the directory.
 */
#include "platform/DataDirectoryLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/detail/DataFile.h"

DataDirectoryLock::~DataDirectoryLock() {
    if (fd >= 0) ::close(fd);
}

std::unique_ptr<DataDirectoryLock> DataDirectoryLock::Acquire(const std::filesystem::path& directory, Outcome& outcome,
                                                              std::string& message) {
    const std::filesystem::path file = directory / FILE_NAME;
    std::string refused;
    const int fd = DataFile::OpenRegular(file, {O_RDWR | O_CREAT, false}, refused);
    if (fd < 0) {
        outcome = Outcome::Failed;
        message = "cannot use the lock file: " + refused;
        return nullptr;
    }
    int locked = -1;
    do locked = ::flock(fd, LOCK_EX | LOCK_NB);
    while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        // Saved at once, since the calls below may overwrite errno.
        const int problem = errno;
        if (problem == EWOULDBLOCK) {
            // The holder wrote its process id into the file; name it when it can be read.
            char text[32] = {};
            const ssize_t got = ::pread(fd, text, sizeof text - 1, 0);
            std::string holder;
            // Stops at the first non-digit: "4121\n" gives "4121". A failed read returns -1, which
            // leaves the name out.
            for (ssize_t i = 0; i < got && text[i] >= '0' && text[i] <= '9'; ++i) holder += text[i];
            outcome = Outcome::InUse;
            message = "the data directory '" + directory.string() + "' is in use by another copy of the game" +
                      (holder.empty() ? std::string() : " (process " + holder + ")") +
                      "; only one copy may use a data directory at a time";
        } else {
            outcome = Outcome::Failed;
            message = "cannot lock '" + file.string() + "': " + std::strerror(problem);
        }
        ::close(fd);
        return nullptr;
    }
    const std::string pid = std::to_string(::getpid()) + "\n";
    // Written only once the lock is held, so a refused copy never erases the holder's id. Without
    // the truncation, "987\n" over "41235\n" would leave "987\n5\n". A failed write still leaves
    // the lock held.
    if (::ftruncate(fd, 0) == 0) (void)::pwrite(fd, pid.data(), pid.size(), 0);
    outcome = Outcome::Held;
    message.clear();
    return std::unique_ptr<DataDirectoryLock>(new DataDirectoryLock(fd));
}
