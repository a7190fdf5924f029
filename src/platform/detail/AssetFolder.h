// Reading an asset folder the way every asset library does: its files of some kinds, in an
// order that is the same on every machine, each known by its path under the folder.
#pragma once

#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace AssetFolder {

// The regular files under `folder` (recursively) whose extension is one of `extensions`
// (".png"), sorted. A missing folder has none.
std::vector<std::filesystem::path> Files(const std::filesystem::path& folder,
                                         std::initializer_list<std::string_view> extensions);

// A file's key: its path under `folder` without the extension ("blocks/Water1").
std::string Key(const std::filesystem::path& file, const std::filesystem::path& folder);

}  // namespace AssetFolder
