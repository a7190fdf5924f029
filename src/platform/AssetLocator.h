// Finds the folder of the game's assets the way an installed program does: an explicit folder
// first, then the environment, then the share folder beside the executable, then the source
// tree of a developer's build. When none holds the assets, the message lists every place tried.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

struct AssetLocatorDef {
    // --assets: taken as it is, without a look inside (a broken folder is the loader's to name).
    std::string givenDirectory;
    // The environment variable's name and its value (nothing: not set). An empty value counts
    // as not set. A set value is taken as it is, like --assets.
    std::string environmentVariable = "SLIMELANE_ASSETS";
    std::optional<std::string> environmentValue;
    // The running program's own path (ExecutablePath()); empty when it is not known.
    std::filesystem::path executable;
    // The installed layout: the assets in <prefix>/share/slimelane beside <prefix>/bin.
    std::filesystem::path installedFolder = "../share/slimelane";
    // A build folder holds this file beside the executable: one line with the path of the
    // source tree's assets, relative to the executable's folder. An installed copy has none.
    std::filesystem::path buildTreeHint = "slimelane-assets.path";
    // A file every asset folder has, relative to it: a searched place counts only with it.
    std::filesystem::path marker = "game/GameData.json";
};

struct AssetLocation {
    std::filesystem::path directory;  // empty when nothing was found
    std::string source;               // which rule found it: "--assets", the variable's name, "installed", "build tree"
    std::vector<std::string> looked;  // each place tried, with why it was passed over
    bool Found() const { return !directory.empty(); }
    // One line: "cannot find the game's assets; looked at: …; …".
    std::string Error() const;
};

class AssetLocator {
public:
    static AssetLocation Locate(const AssetLocatorDef& def);
    // The path of the running executable, from /proc/self/exe; empty when it cannot be read.
    static std::filesystem::path ExecutablePath();
};
