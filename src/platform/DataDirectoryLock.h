// One copy of the game per data directory: the lock file "slimelane.lock" is held with flock
// for the life of the process. The kernel drops it when the process ends, however it ends, so
// a killed copy never leaves a stale lock behind.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

class DataDirectoryLock {
public:
    static constexpr const char* FILE_NAME = "slimelane.lock";

    enum class Outcome { Held, InUse, Failed };

    ~DataDirectoryLock();
    DataDirectoryLock(const DataDirectoryLock&) = delete;
    DataDirectoryLock& operator=(const DataDirectoryLock&) = delete;

    // Takes the lock of `directory` without waiting. Held: the lock is returned, and the file
    // names this process. InUse: another process holds it (`message` names it). Failed: the
    // lock file could not be opened or locked (`message` says why).
    static std::unique_ptr<DataDirectoryLock> Acquire(const std::filesystem::path& directory, Outcome& outcome,
                                                      std::string& message);

private:
    explicit DataDirectoryLock(int descriptor) : fd(descriptor) {}
    int fd = -1;
};
