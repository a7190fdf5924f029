// The per-user writable data directory, whole-file reads and atomic whole-file writes.
// An atomic write goes to a temporary file in the same directory, is flushed to disk and
// renamed over the old file, then the directory itself is flushed: a crash or a full disk
// leaves the old content or the new, never an empty or torn file.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class ReadStatus { Ok, NotFound, Failed };

struct ReadResult {
    ReadStatus status = ReadStatus::Failed;
    std::string text;     // the whole content when status is Ok
    std::string message;  // the platform's message otherwise
};

class Storage {
public:
    // Uses `dataDirectory`, or the default per-user directory when it is empty.
    explicit Storage(std::filesystem::path dataDirectory = {});

    // $XDG_DATA_HOME/slimelane, else ~/.local/share/slimelane, else ./slimelane-data. An
    // XDG variable that is empty or not an absolute path is ignored, as the XDG rules say.
    static std::filesystem::path DefaultDataDirectory();
    // The same list of places to try, first choice first.
    static std::vector<std::filesystem::path> DataDirectoryCandidates();
    // Where the log goes: $XDG_STATE_HOME/slimelane, else ~/.local/state/slimelane, else
    // ./slimelane-data, by the same rules.
    static std::vector<std::filesystem::path> StateDirectoryCandidates();
    // The first of `candidates` that exists as a directory or can be made, and is writable.
    // Each one passed over adds a line to `notes` naming it, the reason and the next try. When
    // none can be used, the first (and a note saying so).
    static std::filesystem::path ChooseDirectory(const std::vector<std::filesystem::path>& candidates,
                                                 std::vector<std::string>& notes);

    const std::filesystem::path& DataDirectory() const { return dataDirectory; }
    // Creates the data directory if needed; false (with `error` set) when it cannot.
    bool EnsureDataDirectory(std::string* error = nullptr) const;

    // Reads of data files stop at 1 MiB; assets and QA scripts may be larger.
    static constexpr std::size_t DATA_FILE_LIMIT = std::size_t{1} << 20;
    static constexpr std::size_t ASSET_FILE_LIMIT = std::size_t{16} << 20;

    // Reads a regular file of at most `limit` bytes. The file is opened without waiting, so a
    // FIFO never blocks; a directory, FIFO, device or socket, and a file past the limit, are
    // refused (Failed, with a message naming the file and the reason).
    static ReadResult ReadWholeFile(const std::filesystem::path& path, std::size_t limit = DATA_FILE_LIMIT);
    // Replaces the file's content atomically. False with `error` set on any failure, in
    // which case the old file is untouched.
    static bool WriteAtomic(const std::filesystem::path& path, std::string_view text, std::string* error = nullptr);
    // Renames an unreadable file to "<name>.corrupt-<YYYYMMDD-HHMMSS>" (with a counter if
    // that name is taken) and returns the new path, or nothing if the rename failed.
    static std::optional<std::filesystem::path> SetAside(const std::filesystem::path& path, std::string* error = nullptr);
    // Writes `text` (the file's content as read) to a new file of that name beside it, leaving
    // the file itself in place: for a file that is used in part and kept for inspection.
    static std::optional<std::filesystem::path> KeepCopyAside(const std::filesystem::path& path, std::string_view text,
                                                              std::string* error = nullptr);

    // Removes the temporary files WriteAtomic leaves when the process is killed before its
    // rename (".<name>.tmp-<process id>", regular files only) from `directory`, and returns the
    // names removed. Call it only while holding the directory's lock (DataDirectoryLock): no
    // other process then writes there, so every such file is stale.
    static std::vector<std::string> RemoveStaleTemporaries(const std::filesystem::path& directory);

private:
    std::filesystem::path dataDirectory;
};
