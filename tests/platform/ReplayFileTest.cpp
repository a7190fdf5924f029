// The replay format: what is written reads back the same, a replay of another version or with
// a corrupt line is refused naming the file and the line, and a last line cut by a kill is
// left out with a warning.
#include "platform/replay/ReplayFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Goes into the header and is also what Parse is told the running game is. The two must be equal
// for a replay to be accepted.
const std::string VERSION = "1.2.3";

ReplayHeader Header() {
    ReplayHeader header;
    header.game = VERSION;
    header.seed = 18446744073709551615ull;  // the largest seed survives the JSON number
    header.scene = "Game";
    header.screen = {2340, 1080};
    header.settings = {{"timeScale", 1.5}, {"buffer", true}, {"lesson", false}};
    return header;
}

// Like the builders after it, it sets the kind and only the fields that belong to it; the rest
// keep their defaults.
ReplayEvent Pointer(PointerEvent::Type type, float x, float y, int32_t id) {
    ReplayEvent event;
    event.kind = ReplayEvent::Kind::Pointer;
    event.pointer = {type, {x, y}, id};
    return event;
}

ReplayEvent KeyEvent(Key key, bool down) {
    ReplayEvent event;
    event.kind = ReplayEvent::Kind::Key;
    event.key = key;
    event.down = down;
    return event;
}

// Takes the words by value and moves them into the event, so callers can pass a braced list.
ReplayEvent Command(std::vector<std::string> words) {
    ReplayEvent event;
    event.kind = ReplayEvent::Kind::Command;
    event.words = std::move(words);
    return event;
}

ReplayEvent ScreenEvent(int32_t w, int32_t h) {
    ReplayEvent event;
    event.kind = ReplayEvent::Kind::Screen;
    event.screen = {w, h};
    return event;
}

// A header, two steps with every kind of event and the end line.
std::string WholeReplay() {
    // The steps are 2 and 40 with no lines between them, since a replay needs lines only where
    // something happens. The finished text has four lines: the header, the two steps and the end,
    // and the refusal cases rely on that order.
    std::vector<ReplayStep> steps(2);
    steps[0].step = 2;
    steps[0].events = {ScreenEvent(1080, 1920), Command({"click", "Restart Button"}),
                       Pointer(PointerEvent::Type::Down, 296.75213623046875f, -0.1f, 1)};
    steps[1].step = 40;
    steps[1].events = {Pointer(PointerEvent::Type::Move, 1e-7f, 3.25f, 0), Pointer(PointerEvent::Type::Up, 5, 6, 10),
                       KeyEvent(Key::Escape, true), KeyEvent(Key::Escape, false)};
    // The end is step 41, one past the last step with events, so a reader that took the length
    // from the last event would be caught.
    return ReplayFile::HeaderLine(Header()) + "\n" + ReplayFile::StepLine(steps[0]) + "\n" +
           ReplayFile::StepLine(steps[1]) + "\n" + ReplayFile::EndLine(41, "0c0a26a57fece1bb") + "\n";
}

TEST(ReplayFileTest, WhatIsWrittenReadsBackTheSame) {
    const ReplayFile replay = ReplayFile::Parse(WholeReplay(), "run.replay", VERSION);
    EXPECT_EQ(replay.header.game, VERSION);
    // A double holds whole numbers exactly only up to 2^53. Read through one, this seed would
    // become 18446744073709551616, which no longer fits in 64 bits.
    EXPECT_EQ(replay.header.seed, 18446744073709551615ull);
    EXPECT_EQ(replay.header.scene, "Game");
    EXPECT_EQ(replay.header.screen.width, 2340);
    EXPECT_EQ(replay.header.screen.height, 1080);
    EXPECT_EQ(replay.header.settings, Header().settings);
    ASSERT_EQ(replay.steps.size(), 2u);
    EXPECT_EQ(replay.steps[0].step, 2);
    EXPECT_EQ(replay.steps[1].step, 40);
    const auto& first = replay.steps[0].events;
    ASSERT_EQ(first.size(), 3u);
    EXPECT_EQ(first[0].kind, ReplayEvent::Kind::Screen);
    EXPECT_EQ(first[0].screen.width, 1080);
    EXPECT_EQ(first[0].screen.height, 1920);
    // The button's name has a space in it and must stay one word, not be split into two.
    EXPECT_EQ(first[1].words, (std::vector<std::string>{"click", "Restart Button"}));
    EXPECT_EQ(first[2].pointer.type, PointerEvent::Type::Down);
    EXPECT_EQ(first[2].pointer.position.x, 296.75213623046875f);  // floats exactly, bit for bit
    EXPECT_EQ(first[2].pointer.position.y, -0.1f);
    EXPECT_EQ(first[2].pointer.id, 1);
    const auto& second = replay.steps[1].events;
    ASSERT_EQ(second.size(), 4u);
    EXPECT_EQ(second[0].pointer.type, PointerEvent::Type::Move);
    EXPECT_EQ(second[0].pointer.position.x, 1e-7f);
    EXPECT_EQ(second[1].pointer.type, PointerEvent::Type::Up);
    EXPECT_EQ(second[1].pointer.id, 10);
    EXPECT_EQ(second[2].key, Key::Escape);
    EXPECT_TRUE(second[2].down);
    EXPECT_FALSE(second[3].down);
    // Stops the test before the next line dereferences an empty optional.
    ASSERT_TRUE(replay.end.has_value());
    EXPECT_EQ(*replay.end, 41);
    // With an end line present, its step counts as the last one, not step 40 of the last events.
    EXPECT_EQ(replay.LastStep(), 41);
    EXPECT_EQ(replay.endHash, "0c0a26a57fece1bb");
    EXPECT_TRUE(replay.warnings.empty());
}

// Each case: a line replaced (0 the header), and what the refusal must say.
TEST(ReplayFileTest, AReplayOfAnotherVersionOrWithACorruptLineIsRefusedNamingIt) {
    struct Case {
        std::size_t line;
        std::string text;
        std::string message;
    };
    const std::string header = ReplayFile::HeaderLine(Header());
    const auto withGame = [&](const std::string& game) {
        std::string text = header;
        // Seven is the length of "1.2.3" with its quotes. If the header were written differently,
        // find would return npos and replace would throw, so the case cannot pass unnoticed with
        // an unchanged header.
        text.replace(text.find("\"1.2.3\""), 7, "\"" + game + "\"");
        return text;
    };
    const auto withFormat = [&](const std::string& format) {
        std::string text = header;
        // Ten characters cover the key, the colon and the 1. The format is pasted in as raw JSON,
        // so "2" becomes a number and a quoted word becomes a string.
        text.replace(text.find("\"replay\":1"), 10, "\"replay\":" + format);
        return text;
    };
    const Case cases[] = {
        {0, withGame("1.2.4"), "run.replay: made by Slime Lane 1.2.4, this is Slime Lane 1.2.3"},
        {0, withFormat("2"), "run.replay: replay format 2, this build reads format 1"},
        {0, R"({"step":2,"events":[]})", "run.replay: line 1: expected the header"},
        {0, withFormat("\"one\""), "run.replay: line 1: \"replay\": expected a format number"},
        {1, R"({"step":2,"events":[{"pointer":"down","x":1})", "run.replay: line 2: not a JSON line"},
        {1, R"({"step":2,"events":[{"pointer":"sideways","x":1,"y":2,"id":0}]})",
         "run.replay: line 2: \"pointer\": expected down, up or move"},
        {1, R"({"step":2,"events":[{"key":"F12","down":true}]})", "run.replay: line 2: \"key\": unknown key 'F12'"},
        {1, R"({"step":2,"events":[{"jump":1}]})", "run.replay: line 2: an event must be one of"},
        {1, R"({"step":0,"events":[]})", "run.replay: line 2: \"step\": expected a step from 1"},
        {2, R"({"step":2,"events":[]})", "run.replay: line 3: \"step\": 2 does not come after step 2"},
        {2, "[1, 2]", "run.replay: line 3: expected a JSON object"},
        {3, R"({"end":41})", "run.replay: line 4: missing \"hash\""},
    };
    for (const Case& c : cases) {
        std::vector<std::string> lines;
        const std::string whole = WholeReplay();
        // Splits the text at its newlines. The loop relies on every line ending in one, including
        // the last: with none left, npos + 1 would wrap to 0 and start over without end.
        for (std::size_t at = 0; at < whole.size();) {
            const std::size_t newline = whole.find('\n', at);
            lines.push_back(whole.substr(at, newline - at));
            at = newline + 1;
        }
        lines[c.line] = c.text;
        std::string text;
        for (const std::string& line : lines) text += line + "\n";
        try {
            ReplayFile::Parse(text, "run.replay", VERSION);
            // Reached only if Parse returned normally, which is itself the failure.
            ADD_FAILURE() << c.text << ": read without a refusal";
        } catch (const ReplayError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.text << ": " << e.what();
        }
    }
}

TEST(ReplayFileTest, ALastLineCutOffIsLeftOutWithAWarningAndPlaysToTheLastWholeStep) {
    const std::string whole = WholeReplay();
    // Cut in the middle of the second step's line: the end line is gone too.
    const std::size_t second = whole.find("{\"step\":40");
    // Twenty characters into the line for step 40, so the text ends without a newline and that
    // step is dropped whole instead of being read in part.
    const ReplayFile replay = ReplayFile::Parse(whole.substr(0, second + 20), "run.replay", VERSION);
    ASSERT_EQ(replay.steps.size(), 1u);
    EXPECT_FALSE(replay.end.has_value());
    // Without an end line the length falls back to the last step that was read whole.
    EXPECT_EQ(replay.LastStep(), 2);
    // Two separate warnings in a fixed order: first the line that was cut, then the end line that
    // is missing as a result.
    ASSERT_EQ(replay.warnings.size(), 2u);
    EXPECT_NE(replay.warnings[0].find("run.replay: line 3: the last line is cut off"), std::string::npos);
    EXPECT_NE(replay.warnings[1].find("no end line"), std::string::npos);

    // The same damage on a line that is not the last is a corrupt file.
    const std::string inner = whole.substr(0, second + 20) + "\n" + whole.substr(whole.find("{\"end\""));
    EXPECT_THROW(ReplayFile::Parse(inner, "run.replay", VERSION), ReplayError);
    // A header cut off leaves nothing to play.
    EXPECT_THROW(ReplayFile::Parse(whole.substr(0, 20), "run.replay", VERSION), ReplayError);
    // Empty text has no header either, and is refused instead of giving an empty replay.
    EXPECT_THROW(ReplayFile::Parse("", "run.replay", VERSION), ReplayError);
}

}  // namespace
