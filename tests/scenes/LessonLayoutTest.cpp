// The lesson's scene data is checked at load: a missing or unknown step, an empty text, a
// highlight that is missing or would catch the pointer over the board, a value out of range or
// a missing lesson element stops the start with one message naming the file and the field.
#include "scenes/LessonLayout.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/JsonAsset.h"
#include "scenes/SceneLayout.h"

namespace {

// Parses the shipped scene from disk on every call, so a caller gets a tree of its own and may
// damage it without touching the next caller's. A file that cannot be opened ends in a parse error
// from the library, not in an empty scene.
nlohmann::json GameScene() {
    return nlohmann::json::parse(std::ifstream(std::filesystem::path(SLIMELANE_TEST_ASSETS) / "scenes/Game.json"));
}

// Searches depth first, the node itself before its children, and returns the first match or null.
// The pointer leads into the caller's tree, so an edit through it changes the scene itself; it
// stays good until that tree's children are added, removed or replaced. A node without a name
// counts as "".
nlohmann::json* Element(nlohmann::json& node, const std::string& name) {
    if (node.value("name", "") == name) return &node;
    if (node.contains("children"))
        for (auto& child : node["children"])
            if (nlohmann::json* found = Element(child, name)) return found;
    return nullptr;
}

// Goes through text again so that an edited tree takes the same path as a parsed asset; the name
// given here is what the messages begin with. The canvas has to be read first, because the
// lesson's highlights and buttons are looked up in it, and "/canvas" is passed along so that a
// missing element can be reported under its own path.
LessonLayout Read(const nlohmann::json& scene) {
    const JsonAsset asset = JsonAsset::Parse(scene.dump(), "scenes/Game.json");
    const CanvasLayout canvas = CanvasLayout::FromJson(asset, "/canvas");
    return LessonLayout::FromJson(asset, "/lesson", canvas, "/canvas");
}

TEST(LessonLayoutTest, TheGamesOwnDataGivesEveryStepATitleATextAndItsHighlights) {
    const LessonLayout lesson = Read(GameScene());
    for (const LessonStepLayout& step : lesson.steps) {
        EXPECT_FALSE(step.title.empty());
        EXPECT_FALSE(step.text.empty());
        EXPECT_FALSE(step.show.empty());
    }
    // The accepted range starts at 0, as the refusal of -1 below spells out, so this asks more of
    // the shipped data than loading does.
    EXPECT_GT(lesson.minimumSeconds, 0);
}

TEST(LessonLayoutTest, BrokenDataIsRefusedNamingTheFileAndTheField) {
    struct Case {
        const char* what;
        std::function<void(nlohmann::json&)> breakIt;
        // Looked for as a part of the error text, so words around it may change but the path and
        // the wording here may not.
        const char* message;
    };
    // Each edit spoils one thing in an otherwise good scene: 'tap' is a copy of a valid step, so
    // just its key is wrong. Braces around one name make an array of one, hence the path ending in
    // /show/0. The pointer case edits the canvas yet expects the blame on the step showing the
    // element, and its index 0 relies on LessonRingBoard coming first in the swipe step's list.
    const Case cases[] = {
        {"a step missing", [](nlohmann::json& s) { s["lesson"]["steps"].erase("repair"); },
         "scenes/Game.json: /lesson/steps/repair: missing"},
        {"an unknown step", [](nlohmann::json& s) { s["lesson"]["steps"]["tap"] = s["lesson"]["steps"]["skip"]; },
         "scenes/Game.json: /lesson/steps: unknown step 'tap'"},
        {"an empty title", [](nlohmann::json& s) { s["lesson"]["steps"]["merge"]["title"] = ""; },
         "scenes/Game.json: /lesson/steps/merge/title: expected a non-empty text"},
        {"a text that is not one", [](nlohmann::json& s) { s["lesson"]["steps"]["swipe"]["text"] = 3; },
         "scenes/Game.json: /lesson/steps/swipe/text: expected a string"},
        {"a highlight that is not there",
         [](nlohmann::json& s) { s["lesson"]["steps"]["skip"]["show"] = {"LessonArrowMoon"}; },
         "scenes/Game.json: /lesson/steps/skip/show/0: no element named 'LessonArrowMoon' under 'Lesson'"},
        {"a highlight outside the lesson", [](nlohmann::json& s) { s["lesson"]["steps"]["skip"]["show"] = {"HomeButton"}; },
         "scenes/Game.json: /lesson/steps/skip/show/0: no element named 'HomeButton' under 'Lesson'"},
        {"a highlight that catches the pointer",
         [](nlohmann::json& s) { (*Element(s["canvas"]["root"], "LessonRingBoard"))["image"]["raycastTarget"] = true; },
         "scenes/Game.json: /lesson/steps/swipe/show/0: the highlight 'LessonRingBoard' must not catch the pointer"},
        {"a negative least time", [](nlohmann::json& s) { s["lesson"]["minimumSeconds"] = -1; },
         "scenes/Game.json: /lesson/minimumSeconds: expected a number from 0 to 10"},
        {"a health floor above the maximum", [](nlohmann::json& s) { s["lesson"]["healthFloor"] = 1.5; },
         "scenes/Game.json: /lesson/healthFloor: expected a number from 0 to 1"},
        {"a text size of nothing", [](nlohmann::json& s) { s["lesson"]["textSize"] = 0; },
         "scenes/Game.json: /lesson/textSize: expected a number from 8 to 200"},
        {"an empty caption", [](nlohmann::json& s) { s["lesson"]["skipLabel"] = ""; },
         "scenes/Game.json: /lesson/skipLabel: expected a non-empty text"},
        {"no lesson at all", [](nlohmann::json& s) { s.erase("lesson"); }, "scenes/Game.json: /lesson: missing"},
        {"the skip button missing",
         [](nlohmann::json& s) { (*Element(s["canvas"]["root"], "LessonSkipButton"))["name"] = "Skip"; },
         "scenes/Game.json: /canvas/root: no element named 'LessonSkipButton'"},
        {"the replay not a button",
         [](nlohmann::json& s) { (*Element(s["canvas"]["root"], "LessonReplayButton")).erase("button"); },
         "scenes/Game.json: /canvas/root: the element 'LessonReplayButton' must be a button"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new copy for each case, or the damage of earlier cases would add up and the first
        // fault met would hide the one under test.
        nlohmann::json scene = GameScene();
        c.breakIt(scene);
        try {
            Read(scene);
            // Reached when nothing was thrown. It records the failure without leaving the loop, so
            // the remaining cases still run; an exception of another type would end the whole
            // test.
            ADD_FAILURE() << "accepted";
        } catch (const AssetError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

}  // namespace
