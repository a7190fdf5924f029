/*
 * Finds the game's asset directory by trying a given directory, an environment variable, a folder
 * placed relative to the executable and a build tree named by a hint file, in that order. The
 * first hit is returned with its source; each place passed over goes into looked, from which Error
 * builds its message.
 */
#include "platform/AssetLocator.h"

#include <fstream>
#include <system_error>

namespace {

// With an error code, a path that cannot be examined counts as false instead of throwing.
bool HoldsAssets(const std::filesystem::path& directory, const std::filesystem::path& marker) {
    std::error_code error;
    return std::filesystem::is_regular_file(directory / marker, error);
}

// The first line of a small text file, without the line end and surrounding blanks.
std::optional<std::string> FirstLine(const std::filesystem::path& file) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) return std::nullopt;
    std::ifstream in(file);
    std::string line;
    if (!in || !std::getline(in, line)) return std::nullopt;
    // The \r matters for files with Windows line ends, where getline leaves it on the line.
    const auto first = line.find_first_not_of(" \t\r");
    const auto last = line.find_last_not_of(" \t\r");
    // A blank line gives an empty string rather than nullopt; Locate treats both as no hint.
    if (first == std::string::npos) return std::string();
    return line.substr(first, last - first + 1);
}

}  // namespace

std::string AssetLocation::Error() const {
    std::string text = "cannot find the game's assets; looked at: ";
    for (std::size_t i = 0; i < looked.size(); ++i) {
        if (i > 0) text += "; ";
        text += looked[i];
    }
    return text;
}

AssetLocation AssetLocator::Locate(const AssetLocatorDef& def) {
    AssetLocation location;
    const auto take = [&](const std::filesystem::path& directory, std::string source) {
        location.directory = directory;
        location.source = std::move(source);
        return location;
    };

    // Taken without looking for the marker, as is the variable's value below, so a mistyped path
    // is not quietly replaced by a later place.
    if (!def.givenDirectory.empty()) return take(def.givenDirectory, "--assets");
    location.looked.push_back("--assets (not given)");

    const std::string variable = "$" + def.environmentVariable;
    if (def.environmentValue && !def.environmentValue->empty()) return take(*def.environmentValue, def.environmentVariable);
    location.looked.push_back(variable + (def.environmentValue ? " (empty)" : " (not set)"));

    if (def.executable.empty()) {
        location.looked.push_back("the executable's folder (its path is not known)");
        // Both remaining places are relative to the executable, so the search ends with directory
        // unset.
        return location;
    }
    const std::filesystem::path executableFolder = def.executable.parent_path();
    const std::filesystem::path installed = (executableFolder / def.installedFolder).lexically_normal();
    if (HoldsAssets(installed, def.marker)) return take(installed, "installed");
    location.looked.push_back(installed.string() + " (no " + def.marker.string() + ")");

    const std::filesystem::path hintFile = executableFolder / def.buildTreeHint;
    const std::optional<std::string> hint = FirstLine(hintFile);
    if (!hint || hint->empty()) {
        location.looked.push_back("the build tree (no " + hintFile.string() + ")");
        return location;
    }
    // A hint of ../src beside /game/bin/app gives /game/src; an absolute hint replaces the
    // executable's folder altogether.
    const std::filesystem::path buildTree = (executableFolder / *hint).lexically_normal();
    if (HoldsAssets(buildTree, def.marker)) return take(buildTree, "build tree");
    location.looked.push_back(buildTree.string() + ", named by " + hintFile.string() + " (no " + def.marker.string() +
                              ")");
    return location;
}

// Linux keeps this link to the running program; where it cannot be read, the empty path makes
// Locate stop before the installed folder.
std::filesystem::path AssetLocator::ExecutablePath() {
    std::error_code error;
    std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : path;
}
