/*
 * Lists replay files by name order, which stands for age, and prunes from the front of that list.
 * No state is held between calls; the folder is read anew each time.
 */
#include "save/ReplayArchive.h"

#include <algorithm>
#include <system_error>

std::vector<std::filesystem::path> ReplayArchive::List(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    std::error_code failure;
    // With the error code, a folder that cannot be opened gives an empty list instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(folder, failure)) {
        const std::string name = entry.path().filename().string();
        std::error_code kind;
        if (entry.is_regular_file(kind) && name.starts_with("run-") && name.ends_with(".jsonl"))
            files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<std::string> ReplayArchive::Prune(const std::filesystem::path& folder, const std::set<std::string>& keep,
                                              std::size_t kept) {
    std::vector<std::string> removed;
    const std::vector<std::filesystem::path> files = List(folder);
    if (files.size() <= kept) return removed;
    // With 23 files and kept 20, indices 0 to 2 are candidates. A file spared by `keep` is not
    // replaced by a newer one, so more than `kept` may remain.
    for (std::size_t i = 0; i + kept < files.size(); ++i) {
        const std::string name = files[i].filename().string();
        if (keep.contains(name)) continue;
        std::error_code failure;
        if (std::filesystem::remove(files[i], failure)) removed.push_back(name);
    }
    return removed;
}
