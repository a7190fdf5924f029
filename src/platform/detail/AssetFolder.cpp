/*
 * Files walks the folder tree and returns sorted paths, and Key turns such a path into a name that
 * no longer depends on where the folder lies.
 */
#include "platform/detail/AssetFolder.h"

#include <algorithm>
#include <system_error>

namespace AssetFolder {

std::vector<std::filesystem::path> Files(const std::filesystem::path& folder,
                                         std::initializer_list<std::string_view> extensions) {
    std::vector<std::filesystem::path> files;
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) return files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, error)) {
        // Matching is case-sensitive and includes the dot: "A.PNG" does not match ".png".
        const std::string extension = entry.path().extension().string();
        if (entry.is_regular_file() && std::find(extensions.begin(), extensions.end(), extension) != extensions.end())
            files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());  // the same ids on every machine
    return files;
}

std::string Key(const std::filesystem::path& file, const std::filesystem::path& folder) {
    // Only the last extension goes, so "a/b.c.png" becomes "a/b.c", with forward slashes.
    return std::filesystem::relative(file, folder).replace_extension().generic_string();
}

}  // namespace AssetFolder
