// The dialogue tables: the lines of the game's own files, the first entry of a kind winning,
// a kind without entry, and bad rows refused with the file and the JSON pointer.
#include <gtest/gtest.h>

#include "dialogue/CatDialogueTable.h"
#include "dialogue/DialogueTable.h"
#include "platform/JsonAsset.h"

namespace {

// Checks the two dialogue tables on the game's own files and on short JSON texts, both for lookups
// and for refusals. LoadError takes a text through parsing and the chosen table's FromJson and
// turns a thrown AssetError into its message, so the cases can compare plain strings. An empty
// result means the text was accepted; an exception of another type passes through and fails the
// test.
std::string LoadError(const char* text, bool cat) {
    try {
        const JsonAsset asset = JsonAsset::Parse(text, "test.json");
        if (cat)
            CatDialogueTable::FromJson(asset);
        else
            DialogueTable::FromJson(asset);
    } catch (const AssetError& e) {
        return e.what();
    }
    return "";
}

TEST(DialogueTablesTest, TheGamesTablesLoadAndAnswerByKind) {
    const auto cat = CatDialogueTable::Load(std::string(SLIMELANE_TEST_ASSETS) + "/dialogue/CatDialogue.json");
    // Get returns a null pointer for a kind without entry, so this must stop the test before the
    // dereference below.
    ASSERT_NE(cat.Get(CatDialogueType::GetCoin), nullptr);
    EXPECT_FALSE(cat.Get(CatDialogueType::GetCoin)->empty());
    const auto scripts = DialogueTable::Load(std::string(SLIMELANE_TEST_ASSETS) + "/dialogue/Dialogue.json");
    const auto* prologue = scripts.Get(DialogueType::Prologue);
    ASSERT_NE(prologue, nullptr);
    // Tied to the content of Dialogue.json: giving the prologue's first line to another speaker
    // fails here.
    EXPECT_EQ(prologue->front().character, Character::Cat);
}

TEST(DialogueTablesTest, TheFirstEntryOfAKindWinsAndAKindWithoutEntryHasNoList) {
    // The member name is spelled as the table reads it, and the error pointers further down repeat
    // that spelling.
    const auto cat = CatDialogueTable::FromJson(JsonAsset::Parse(
        R"({"dialgoueTable": [{"type": "GetCoin", "texts": ["one"]}, {"type": "GetCoin", "texts": ["two"]}]})", "t"));
    EXPECT_EQ(*cat.Get(CatDialogueType::GetCoin), std::vector<std::string>{"one"});
    EXPECT_EQ(CatDialogueTable{}.Get(CatDialogueType::GetCoin), nullptr);
    // The second Prologue has no scripts, so if a later entry replaced the first, there would be
    // no front line to read.
    const auto scripts = DialogueTable::FromJson(JsonAsset::Parse(
        R"({"dialogueSets": [{"type": "Prologue", "scripts": [{"name": "A", "talk": "first", "character": "Girl"}]},
                             {"type": "Prologue", "scripts": []}]})", "t"));
    EXPECT_EQ(scripts.Get(DialogueType::Prologue)->front().talk, "first");
    EXPECT_EQ(DialogueTable{}.Get(DialogueType::Prologue), nullptr);
}

TEST(DialogueTablesTest, BadRowsAreRefusedWithTheFileAndThePointer) {
    struct Case {
        const char* json;
        bool cat;
        const char* message;
    };
    // The third row both has an unknown text and lacks texts; the unknown member is the one
    // reported.
    const Case cases[] = {
        {R"({"dialgoueTable": [{"type": "Nap", "texts": []}]})", true, "test.json: /dialgoueTable/0/type: unknown value 'Nap'"},
        {R"({"dialgoueTable": [{"type": "GetCoin", "texts": ["", "x"]}]})", true, "/dialgoueTable/0/texts/0: expected a text"},
        {R"({"dialgoueTable": [{"type": "GetCoin", "text": []}]})", true, "/dialgoueTable/0/text: unknown field"},
        {R"({"dialgoueTable": {}})", true, "/dialgoueTable"},
        {R"({"dialogueSets": [{"type": "Prologue", "scripts": [{"name": "A", "talk": "hi", "character": "Dog"}]}]})",
         false, "/dialogueSets/0/scripts/0/character: unknown value 'Dog'"},
        {R"({"dialogueSets": [{"type": "Prologue", "scripts": [{"name": "A", "character": "Cat"}]}]})", false,
         "/dialogueSets/0/scripts/0/talk"},
        {R"({"dialogueSets": [{"type": 3, "scripts": []}]})", false, "/dialogueSets/0/type"},
    };
    for (const Case& c : cases) {
        const std::string error = LoadError(c.json, c.cat);
        // The message is searched for as a part, so most rows can leave out the file name. A text
        // that was wrongly accepted gives an empty error, which contains none of the messages and
        // fails too.
        EXPECT_NE(error.find(c.message), std::string::npos) << c.json << " gave: " << error;
    }
}

}  // namespace
