// The table of QA verbs against the language's documentation: a verb added to one and not
// the other fails here.
#include "app/QaVerbs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "support/TempDir.h"

namespace {

// The first word of each command in docs/qa-script.md's table of commands: the rows from the
// "## Commands" heading to the next heading, each starting "| `VERB ...".
std::set<std::string> DocumentedVerbs() {
    const std::filesystem::path doc = std::filesystem::path(SLIMELANE_TEST_ASSETS) / ".." / "docs" / "qa-script.md";
    std::ifstream in(doc);
    EXPECT_TRUE(in) << doc;
    std::set<std::string> verbs;
    bool inCommands = false;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("#", 0) == 0) {
            inCommands = line == "## Commands";
            continue;
        }
        if (!inCommands || line.rfind("| `", 0) != 0) continue;
        const std::string command = line.substr(3, line.find('`', 3) - 3);
        verbs.insert(command.substr(0, command.find(' ')));
    }
    return verbs;
}

std::string Listed(const std::set<std::string>& words) {
    std::string listed;
    for (const std::string& word : words) listed += " " + word;
    return listed;
}

TEST(QaVerbsTest, TheDocumentedCommandsAreTheVerbsOfTheTable) {
    const std::set<std::string> documented = DocumentedVerbs();
    std::set<std::string> table;
    for (const QaVerbs::Verb& verb : QaVerbs::All())
        EXPECT_TRUE(table.insert(std::string(verb.name)).second) << "a second row for " << verb.name;
    ASSERT_GE(documented.size(), 30u);

    std::set<std::string> undocumented, missing;
    std::set_difference(table.begin(), table.end(), documented.begin(), documented.end(),
                        std::inserter(undocumented, undocumented.end()));
    std::set_difference(documented.begin(), documented.end(), table.begin(), table.end(),
                        std::inserter(missing, missing.end()));
    EXPECT_TRUE(undocumented.empty()) << "in the table, not in docs/qa-script.md:" << Listed(undocumented);
    EXPECT_TRUE(missing.empty()) << "in docs/qa-script.md, not in the table:" << Listed(missing);
}

TEST(QaVerbsTest, EachVerbIsFoundByItsExactName) {
    for (const QaVerbs::Verb& verb : QaVerbs::All()) {
        EXPECT_EQ(QaVerbs::Find(verb.name), &verb) << verb.name;
        EXPECT_LE(verb.least, verb.most) << verb.name;
    }
    for (const char* name : {"", "jump", "Wait", "wait ", "expects"}) EXPECT_EQ(QaVerbs::Find(name), nullptr) << name;
}

// A replay keeps the commands that change play past the input; the gestures it sees as input,
// and what only looks or steps, it does not play as commands.
TEST(QaVerbsTest, AReplayPlaysTheCommandsThatChangePlayPastTheInput) {
    struct Case {
        std::vector<std::string> words;
        bool played;
    };
    const std::vector<std::string> emptyBoard{"board", ".", ".", ".", ".", "/", ".", ".", ".", ".", "/",
                                              ".", ".", ".", ".", "/", ".", ".", ".", "."};
    const Case cases[] = {
        {{"click", "RestartButton"}, true},
        {{"health", "40"}, true},
        {emptyBoard, true},
        {{"rescue", "on"}, true},
        {{"game", "restart"}, true},
        {{"scene", "Game"}, true},
        {{"rescue", "use"}, false},  // a tap through the input
        {{"swipe", "left"}, false},
        {{"pointer", "down", "1", "2"}, false},
        {{"key", "Left"}, false},
        {{"bot", "3"}, false},
        {{"wait", "1"}, false},
        {{"dump"}, false},
        {{"analytics", "off"}, false},
        {{"record", "f"}, false},
        {{"screen", "10", "10"}, false},  // the recorder keeps the screen's size itself
        {{"jump"}, false},
        {{"health"}, false},
        {{"health", "-1"}, false},
    };
    TempDir dir;
    Engine engine(EngineDef{0, dir.Path(), {}, 1.0 / 60.0, false});
    std::ostringstream out;
    for (const Case& c : cases) {
        const std::string problem = QaVerbs::RunRecorded(engine, out, c.words, true);
        EXPECT_EQ(problem.empty(), c.played) << c.words[0] << ": " << problem;
    }
}

}  // namespace
