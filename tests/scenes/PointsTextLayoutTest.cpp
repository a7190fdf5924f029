// How the points show is checked at load: a value out of range, an empty text, a colour that is
// not one, or a missing element of the points stops the start with one message naming the
// file and the field.
#include "scenes/PointsTextLayout.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/AssetError.h"
#include "platform/JsonAsset.h"
#include "scenes/SceneLayout.h"

namespace {

// Reads the file anew each time, which lets a case change its tree freely.
nlohmann::json GameScene() {
    return nlohmann::json::parse(std::ifstream(std::filesystem::path(SLIMELANE_TEST_ASSETS) / "scenes/Game.json"));
}

// Renames the first match, depth first, and stops there; a later element of the same name keeps
// it. The element and its children stay in place, so a lookup by the old name fails while the
// canvas is otherwise unchanged. False means that nothing was changed, which the cases below
// assert against, so that a name gone from the scene file shows up as such.
bool Rename(nlohmann::json& node, const std::string& name, const std::string& to) {
    if (node.value("name", "") == name) {
        node["name"] = to;
        return true;
    }
    if (node.contains("children"))
        for (auto& child : node["children"])
            if (Rename(child, name, to)) return true;
    return false;
}

// The canvas is parsed before the points because their elements are looked up in it; an error in
// the canvas would therefore surface first.
PointsTextLayout Read(const nlohmann::json& scene) {
    const JsonAsset asset = JsonAsset::Parse(scene.dump(), "scenes/Game.json");
    const CanvasLayout canvas = CanvasLayout::FromJson(asset, "/canvas");
    return PointsTextLayout::FromJson(asset, "/pointsTexts", canvas, "/canvas");
}

TEST(PointsTextLayoutTest, TheGamesOwnDataReads) {
    const PointsTextLayout layout = Read(GameScene());
    EXPECT_GT(layout.texts, 0);
    EXPECT_GT(layout.comboSize, layout.size);  // the combo text is the larger
    // Tied to the shipped text: changing the caption in the scene file means changing it here too.
    EXPECT_EQ(layout.caption, "PTS");
}

TEST(PointsTextLayoutTest, BrokenDataIsRefusedNamingTheFileAndTheField) {
    struct Case {
        const char* what;
        std::function<void(nlohmann::json&)> breakIt;
        const char* message;
    };
    // Values sit just past a limit where there is one: 0 seconds is below the least 0.1, and {1,
    // 0} becomes an array of two numbers where three or four are needed. The first case checks
    // just the field's path and the last two just the element's name, leaving the rest of those
    // messages free to change.
    const Case cases[] = {
        {"no text to reuse", [](nlohmann::json& s) { s["pointsTexts"]["texts"] = 0; },
         "scenes/Game.json: /pointsTexts/texts"},
        {"a life too short", [](nlohmann::json& s) { s["pointsTexts"]["seconds"] = 0; },
         "scenes/Game.json: /pointsTexts/seconds: expected a number from 0.1 to 10"},
        {"an empty caption", [](nlohmann::json& s) { s["pointsTexts"]["caption"] = ""; },
         "scenes/Game.json: /pointsTexts/caption: expected a non-empty text"},
        {"a colour of two", [](nlohmann::json& s) { s["pointsTexts"]["comboColor"] = {1, 0}; },
         "scenes/Game.json: /pointsTexts/comboColor: expected [r, g, b] or [r, g, b, a]"},
        {"no HUD panel", [](nlohmann::json& s) { ASSERT_TRUE(Rename(s["canvas"]["root"], "PointsPanel", "Other")); },
         "PointsPanel"},
        {"no end popup row", [](nlohmann::json& s) { ASSERT_TRUE(Rename(s["canvas"]["root"], "PointsRow", "Other")); },
         "PointsRow"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        nlohmann::json scene = GameScene();
        c.breakIt(scene);
        try {
            Read(scene);
            ADD_FAILURE() << "accepted";
        } catch (const AssetError& error) {
            // On a mismatch the full message is printed, which shows whether another check refused
            // the scene first.
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
    }
}

}  // namespace
