// The order in which the game looks for its assets: --assets, the environment variable, the
// installed share folder beside the executable, the source tree named by a build folder; and
// the message that lists every place when none holds them.
#include "platform/AssetLocator.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// Makes `folder` look like an asset folder (it holds the marker file).
void MakeAssets(const fs::path& folder) {
    // Creates `folder` itself too, with any parents it lacks. A folder counts as holding the
    // assets when game/GameData.json is in it, which is the file the error messages name.
    fs::create_directories(folder / "game");
    // The stream is a temporary, closed at the end of the statement, so the file is complete
    // before anything looks for it.
    std::ofstream(folder / "game" / "GameData.json") << "{}";
}

// All the cases share one set of folders and differ in the three inputs of the search: the given
// folder, the variable and the executable's path. Every place is filled beforehand, so a result
// shows which place came first and not merely which one existed.
TEST(AssetLocatorTest, LooksInOrderAndTakesTheFirstPlaceThatHoldsTheAssets) {
    TempDir dir;
    const fs::path given = dir / "given", environment = dir / "environment";
    // Only the path is used and no such program is created. The share folder is found from it by
    // going up from bin: prefix/bin/slimelane leads to prefix/share/slimelane.
    const fs::path installedExe = dir / "prefix" / "bin" / "slimelane";
    const fs::path installed = dir / "prefix" / "share" / "slimelane";
    const fs::path buildExe = dir / "source" / "build" / "release" / "slimelane";
    const fs::path source = dir / "source" / "assets";
    MakeAssets(given);
    MakeAssets(environment);
    MakeAssets(installed);
    MakeAssets(source);
    fs::create_directories(buildExe.parent_path());
    // The hint is read relative to the executable's folder: source/build/release with ../../assets
    // gives source/assets. The line break at its end must not become part of the path.
    std::ofstream(buildExe.parent_path() / "slimelane-assets.path") << "../../assets\n";
    // A build folder whose executable was also given a share folder beside it (a staged install).
    const fs::path stagedExe = dir / "staged" / "bin" / "slimelane";
    // Both the share folder and the hint lead to assets here, so this executable shows which of
    // the two wins.
    MakeAssets(dir / "staged" / "share" / "slimelane");
    fs::create_directories(stagedExe.parent_path());
    std::ofstream(dir / "staged" / "bin" / "slimelane-assets.path") << "../../source/assets\n";
    // An empty share folder and a hint to a folder without assets are passed over.
    const fs::path hollowExe = dir / "hollow" / "bin" / "slimelane";
    // The folder exists but lacks the marker file, so existence alone must not be enough to choose
    // it.
    fs::create_directories(dir / "hollow" / "share" / "slimelane");
    fs::create_directories(hollowExe.parent_path());
    std::ofstream(dir / "hollow" / "bin" / "slimelane-assets.path") << "../../source/assets\n";

    // An empty `given` stands for no --assets option. The variable is optional because unset and
    // empty are separate inputs, though both let the search go on to the next place.
    struct Case {
        const char* name;
        std::string given;
        std::optional<std::string> environment;
        fs::path executable;
        fs::path expected;
        std::string source;
    };
    // The second case expects the missing folder itself, even though the variable names a good
    // one: a given folder ends the search whether or not it holds assets.
    const std::vector<Case> cases = {
        {"--assets before everything", given.string(), environment.string(), installedExe, given, "--assets"},
        {"--assets is taken unlooked-at", (dir / "missing").string(), environment.string(), installedExe,
         dir / "missing", "--assets"},
        {"the variable before the installed folder", "", environment.string(), installedExe, environment,
         "SLIMELANE_ASSETS"},
        {"an empty variable is not set", "", std::string(), installedExe, installed, "installed"},
        {"installed beside the executable", "", std::nullopt, installedExe, installed, "installed"},
        {"the build tree for a build folder", "", std::nullopt, buildExe, source, "build tree"},
        {"installed before the build tree", "", std::nullopt, stagedExe, dir / "staged" / "share" / "slimelane",
         "installed"},
        {"an empty share folder is passed over", "", std::nullopt, hollowExe, source, "build tree"},
    };
    for (const Case& c : cases) {
        AssetLocatorDef def;
        def.givenDirectory = c.given;
        def.environmentValue = c.environment;
        def.executable = c.executable;
        const AssetLocation location = AssetLocator::Locate(def);
        // Paths compare by their text, not by the folder they reach, so a hinted path has to come
        // back with its ".." parts resolved: source/build/release/../../assets would not equal
        // source/assets.
        EXPECT_EQ(location.directory, c.expected) << c.name;
        EXPECT_EQ(location.source, c.source) << c.name;
    }
}

// No place in this folder ever gets the marker file, so every search fails and the message has to
// account for each step. givenDirectory keeps its default, which is reported as "not given".
TEST(AssetLocatorTest, TheErrorNamesEveryPlaceLookedAt) {
    TempDir dir;
    const fs::path exe = dir / "bin" / "slimelane";
    fs::create_directories(exe.parent_path());
    struct Case {
        const char* name;
        std::optional<std::string> environment;
        std::string hint;  // the build folder's hint file, none when empty
        fs::path executable;
        std::vector<std::string> mentions;
    };
    // Built from the same temporary folder as the executable: bin/slimelane makes the search look
    // in share/slimelane beside bin, and for the hint file within bin.
    const std::string share = (dir / "share" / "slimelane").string();
    const std::string hintFile = (dir / "bin" / "slimelane-assets.path").string();
    // Each case lists just the parts of the message it is about. For the stale hint,
    // ../gone/assets read from bin becomes gone/assets, and the message must give that resolved
    // folder together with the hint file that named it.
    const std::vector<Case> cases = {
        {"a copied executable", std::nullopt, "", exe,
         {"--assets (not given)", "$SLIMELANE_ASSETS (not set)", share + " (no game/GameData.json)",
          "the build tree (no " + hintFile + ")"}},
        {"an empty variable and a stale hint", std::string(), "../gone/assets", exe,
         {"$SLIMELANE_ASSETS (empty)", (dir / "gone" / "assets").string() + ", named by " + hintFile}},
        {"no executable path", std::nullopt, "", fs::path(), {"its path is not known"}},
    };
    for (const Case& c : cases) {
        // The cases share one bin folder, so a hint left by the case before would change what this
        // one finds. Removing a file that is not there is no error.
        fs::remove(hintFile);
        if (!c.hint.empty()) std::ofstream(hintFile) << c.hint << "\n";
        AssetLocatorDef def;
        def.environmentValue = c.environment;
        def.executable = c.executable;
        const AssetLocation location = AssetLocator::Locate(def);
        EXPECT_FALSE(location.Found()) << c.name;
        const std::string error = location.Error();
        // Position 0 means the message begins with this text; the next check keeps it to a single
        // line.
        EXPECT_EQ(error.find("cannot find the game's assets; looked at: "), 0u) << c.name;
        EXPECT_EQ(error.find('\n'), std::string::npos) << c.name;
        for (const std::string& mention : c.mentions)
            EXPECT_NE(error.find(mention), std::string::npos) << c.name << ": " << error << "\nmissing: " << mention;
    }
}

// The running program is the test itself, so its path has to be absolute and lead to a file that
// exists.
TEST(AssetLocatorTest, ExecutablePathIsTheRunningProgram) {
    const fs::path path = AssetLocator::ExecutablePath();
    ASSERT_FALSE(path.empty());
    EXPECT_TRUE(path.is_absolute());
    EXPECT_TRUE(fs::is_regular_file(path));
}

}  // namespace
