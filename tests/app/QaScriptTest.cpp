// The QA script language: what it accepts, what it refuses (with the line), and how a run
// reports its expectations.
#include "app/QaScript.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/SceneManager.h"
#include "support/GameFixture.h"

namespace {

// A script line and the one message it is refused with.
struct Case {
    const char* text;
    const char* error;
};

// Each text must make Parse throw, before anything runs, so no engine is needed. Reaching
// ADD_FAILURE means that Parse returned. Only QaScriptError is caught, so an exception of another
// type fails the test too. The name s.qa given to Parse is the prefix of each message.
template <std::size_t N>
void ExpectRefused(const Case (&cases)[N]) {
    for (const Case& c : cases) {
        try {
            QaScript::Parse(c.text, "s.qa");
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const QaScriptError& e) {
            EXPECT_EQ(std::string(e.what()), c.error);
        }
    }
}

TEST(QaScriptTest, CommentsAndBlankLinesAreSkipped) {
    const QaScript script = QaScript::Parse("# heading\n\n  wait 1.5   # trailing\nframes 3\n\ndump\n", "s.qa");
    ASSERT_EQ(script.Commands().size(), 3u);
    EXPECT_EQ(script.Commands()[0].line, 3);
    EXPECT_EQ(script.Commands()[0].verb, "wait");
    EXPECT_EQ(script.Commands()[2].line, 6);
}

TEST(QaScriptTest, MalformedLinesAreRefusedWithTheirLineNumber) {
    const Case cases[] = {
        {"dump\njump 3", "s.qa:2: unknown command 'jump'"},
        {"wait", "s.qa:1: 'wait' takes 1 argument, got 0"},
        {"dump now", "s.qa:1: 'dump' takes 0 arguments, got 1"},
        {"wait soon", "s.qa:1: wait: expected a non-negative number, got 'soon'"},
        {"wait -1", "s.qa:1: wait: expected a non-negative number, got '-1'"},
        {"frames 2.5", "s.qa:1: frames: expected a non-negative integer, got '2.5'"},
        {"godmode maybe", "s.qa:1: godmode: expected on or off, got 'maybe'"},
        {"expect health ~ 3", "s.qa:1: expect: unknown comparison '~' (use == != < <= > >=)"},
        {"expect state < Playing", "s.qa:1: expect: '<' needs a number, got 'Playing'"},
        {"expect scene == \"Game", "s.qa:1: a quoted text is not closed"},
        {"game fly", "s.qa:1: game: expected pause, resume, restart or nextwave, got 'fly'"},
    };
    ExpectRefused(cases);
}

TEST(QaScriptTest, AByteOrderMarkIsSkippedAndLongWordsAreCutInMessages) {
    // The mark is a literal of its own because a hex escape takes all the hex digits that follow
    // it: joined to the next word, \xBF would swallow the e of expect.
    const QaScript script = QaScript::Parse("\xEF\xBB\xBF" "expect state == Playing\nwait 1", "s.qa");
    ASSERT_EQ(script.Commands().size(), 2u);
    EXPECT_EQ(script.Commands()[0].verb, "expect");

    // Owns its strings, unlike the Case above, since these texts are built at run time; that is
    // why the loop of ExpectRefused is repeated below.
    struct Case {
        std::string text;
        std::string error;
    };
    const std::string huge(10 * 1024 * 1024, 'x');
    const std::string forty(40, 'x');
    // 39 bytes, then a two-byte letter across the cut: the whole letter goes.
    const std::string accented = std::string(39, 'a') + "\xC3\xA9" + "tail";
    // A word is cut after 40 bytes and gets an ellipsis; one of exactly 40 bytes, as in the key
    // case, is shown whole. In the accented word the cut would fall between the two bytes of the
    // letter, so 39 bytes remain and the message stays valid UTF-8.
    const Case cases[] = {
        {huge, "s.qa:1: unknown command '" + forty + "…'"},
        {"godmode " + huge, "s.qa:1: godmode: expected on or off, got '" + forty + "…'"},
        {"wait " + accented, "s.qa:1: wait: expected a non-negative number, got '" + std::string(39, 'a') + "…'"},
        {"key " + forty, "s.qa:1: key: unknown key '" + forty + "'"},
    };
    for (const Case& c : cases) {
        try {
            QaScript::Parse(c.text, "s.qa");
            // The text is left out of this message: it can be over ten million characters long.
            ADD_FAILURE() << "accepted";
        } catch (const QaScriptError& e) {
            EXPECT_EQ(std::string(e.what()), c.error);
        }
    }
}

TEST(QaScriptTest, NumbersPastTheirDocumentedRangeAreRefused) {
    // A value that reads as a number but is too large gets the message with the limit, while nan,
    // inf and negative values are refused as not the kind of number wanted. Some limits are tried
    // just past their edge: 1000000.5 seconds, and 60000001 frames, where 60000000 frames are
    // 1000000 seconds at 60 a second.
    const Case cases[] = {
        {"wait nan", "s.qa:1: wait: expected a non-negative number, got 'nan'"},
        {"wait 1e30", "s.qa:1: wait: expected at most 1000000 seconds, got '1e30'"},
        {"wait 1e300", "s.qa:1: wait: expected at most 1000000 seconds, got '1e300'"},
        {"wait 1000000.5", "s.qa:1: wait: expected at most 1000000 seconds, got '1000000.5'"},
        {"bot 1e30", "s.qa:1: bot: expected at most 1000000 seconds, got '1e30'"},
        {"bot inf", "s.qa:1: bot: expected a non-negative number, got 'inf'"},
        {"timescale 1e39", "s.qa:1: timescale: expected at most 100, got '1e39'"},
        {"timescale nan", "s.qa:1: timescale: expected a non-negative number, got 'nan'"},
        {"until state == End 1e30", "s.qa:1: until: expected at most 1000000 seconds to wait, got '1e30'"},
        {"until state == End nan", "s.qa:1: until: expected the most seconds to wait, got 'nan'"},
        {"frames 60000001", "s.qa:1: frames: expected at most 60000000 frames, got '60000001'"},
        {"pointer down 1e30 10", "s.qa:1: pointer: expected a position in pixels from -100000 to 100000, got '1e30'"},
        {"saved -5", "s.qa:1: saved: expected a non-negative integer, got '-5'"},
    };
    ExpectRefused(cases);
}

TEST(QaScriptTest, EveryVerbRefusesWordsItCannotRead) {
    // 4294967396 is 2^32 + 100: cut to 32 bits it would pass for the allowed text size 100. A
    // board takes 19 words, 16 cells and the 3 slashes between the rows. The rows of traps are
    // counted from 0 in messages, so row 4 is the last. Aim takes one word or two, yet when the
    // count fits neither, as in 'aim 1 2 3', the message speaks of 1 only.
    const Case cases[] = {
        {"health -1", "s.qa:1: health: expected a non-negative integer, got '-1'"},
        {"health 1000000001", "s.qa:1: health: expected a non-negative integer, got '1000000001'"},
        {"damage x", "s.qa:1: damage: expected a non-negative integer, got 'x'"},
        {"seed 1.5", "s.qa:1: seed: expected a non-negative integer, got '1.5'"},
        {"screen 100 -1", "s.qa:1: screen: expected a size in pixels from 0 to 16384, got '-1'"},
        {"screen 16385 10", "s.qa:1: screen: expected a size in pixels from 0 to 16384, got '16385'"},
        {"swipe sideways", "s.qa:1: swipe: expected left, right, up or down, got 'sideways'"},
        {"textsize 120", "s.qa:1: textsize: expected a text size of 100, 115 or 130, got '120'"},
        {"textsize 4294967396", "s.qa:1: textsize: expected a text size of 100, 115 or 130, got '4294967396'"},
        {"board 11 . . . | . . . . / . . . . / . . . .", "s.qa:1: board: expected '/' between rows, got '|'"},
        {"board . . . . / . . . . / . . Water9 . / . . . .",
         "s.qa:1: board: unknown block type 'Water9' (Water1..Ground4, Clear, a code, or . for free)"},
        {"board 4294967307 . . . / . . . . / . . . . / . . . .",  // 2^32 + 11 is no Water1
         "s.qa:1: board: unknown block type '4294967307' (Water1..Ground4, Clear, a code, or . for free)"},
        {"board 1 2 3", "s.qa:1: 'board' takes 19 arguments, got 3"},
        {"traps", "s.qa:1: 'traps' takes 1 argument, got 0"},
        {"traps a b c d e f", "s.qa:1: 'traps' takes 1 argument, got 6"},
        {"traps all", "s.qa:1: traps: expected 'none' or five rows of five cells"},
        {"traps ..... ..... .....", "s.qa:1: traps: expected 'none' or five rows of five cells"},
        {"traps ..... ..... ..... ..... ....", "s.qa:1: traps: row 4 has 4 cells, expected 5"},
        {"traps ..... ..... ..Z.. ..... .....", "s.qa:1: traps: unknown cell 'Z' (. X W F G)"},
        {"wave 0", "s.qa:1: wave: expected a wave number from 1, got '0'"},
        {"complete 17", "s.qa:1: complete: expected 0 to 16 blocks, got '17'"},
        {"rescue maybe", "s.qa:1: rescue: expected on, off or use, got 'maybe'"},
        {"aim maybe", "s.qa:1: aim: expected on or off, got 'maybe'"},
        {"aim 3 x", "s.qa:1: aim: expected a trap cell from -100000 to 100000, got 'x'"},
        {"aim 100001 1", "s.qa:1: aim: expected a trap cell from -100000 to 100000, got '100001'"},
        {"aim 1 2 3", "s.qa:1: 'aim' takes 1 argument, got 3"},
        {"match 1", "s.qa:1: match: expected on or off, got '1'"},
        {"preview maybe", "s.qa:1: preview: expected on or off, got 'maybe'"},
        {"app fly", "s.qa:1: app: expected pause, resume or quit, got 'fly'"},
        {"lesson 1", "s.qa:1: lesson: expected on or off, got '1'"},
        {"buffer yes", "s.qa:1: buffer: expected on or off, got 'yes'"},
        {"fast 2", "s.qa:1: fast: expected on or off, got '2'"},
        {"analytics no", "s.qa:1: analytics: expected on or off, got 'no'"},
        {"ad hide", "s.qa:1: ad: expected show, got 'hide'"},
        {"record \"\"", "s.qa:1: record: expected a file name, got ''"},
        {"history wipe", "s.qa:1: history: expected on, off or clear, got 'wipe'"},
        {"pointer sideways 1 1", "s.qa:1: pointer: expected down, up or move, got 'sideways'"},
        {"key Shift+", "s.qa:1: key: unknown key 'Shift+'"},
        {"key Shift+Jump", "s.qa:1: key: unknown key 'Shift+Jump'"},
        {"pad plug", "s.qa:1: pad: expected connect, disconnect, button or stick, got 'plug'"},
        {"pad connect now", "s.qa:1: pad: 'pad connect' takes no more words"},
        {"pad button", "s.qa:1: pad: expected 'pad button a|b|start|up|down|left|right|back'"},
        {"pad button x", "s.qa:1: pad: expected a, b, start, up, down, left, right or back, got 'x'"},
        {"pad stick 1", "s.qa:1: pad: expected 'pad stick X Y'"},
        {"pad stick 1.5 0", "s.qa:1: pad: expected a stick position from -1 to 1, got '1.5'"},
        {"pad stick 0 nan", "s.qa:1: pad: expected a stick position from -1 to 1, got 'nan'"},
        {"until state = End 5", "s.qa:1: until: unknown comparison '=' (use == != < <= > >=)"},
        {"until state == End -1", "s.qa:1: until: expected the most seconds to wait, got '-1'"},
        {"click", "s.qa:1: 'click' takes 1 argument, got 0"},
        {"scene Game Title", "s.qa:1: 'scene' takes 1 argument, got 2"},
    };
    ExpectRefused(cases);
}

TEST(QaScriptTest, OfALineWithSeveralFaultsTheFirstInTheLineIsReported) {
    // The checks run in this order: the quotes of the whole line, the verb, the number of words,
    // then the words from left to right. So 'wait x y' is refused for its count and not for the x,
    // and the traps case for the Z in row 0 and not for the short row 1. Across lines, the earlier
    // line wins.
    const Case cases[] = {
        {"jump \"x", "s.qa:1: a quoted text is not closed"},
        {"jump x y z", "s.qa:1: unknown command 'jump'"},
        {"wait x y", "s.qa:1: 'wait' takes 1 argument, got 2"},
        {"pointer sideways nan nan", "s.qa:1: pointer: expected down, up or move, got 'sideways'"},
        {"pointer up nan 1e30", "s.qa:1: pointer: expected a position in pixels from -100000 to 100000, got 'nan'"},
        {"screen x -1", "s.qa:1: screen: expected a size in pixels from 0 to 16384, got 'x'"},
        {"expect state ~ Playing", "s.qa:1: expect: unknown comparison '~' (use == != < <= > >=)"},
        {"until state ~ Playing nan", "s.qa:1: until: unknown comparison '~' (use == != < <= > >=)"},
        {"board Water9 . . . | . . . . / . . . . / . . . .",
         "s.qa:1: board: unknown block type 'Water9' (Water1..Ground4, Clear, a code, or . for free)"},
        {"traps ..Z.. .... ..... ..... .....", "s.qa:1: traps: unknown cell 'Z' (. X W F G)"},
        {"wait 1\nwait x\njump", "s.qa:2: wait: expected a non-negative number, got 'x'"},
    };
    ExpectRefused(cases);
}

// Runs scripts on a real engine. A test may call Run several times: the engine and the state of
// its game carry over from call to call, while out and err are emptied first and hold the latest
// run only. Run gives 0 when the whole script held and 1 when it failed or was stopped.
class QaScriptRunTest : public GameFixture {
protected:
    int Run(const char* text) {
        out.str("");
        err.str("");
        return QaScript::Parse(text, "s.qa").Run(*engine, out, err);
    }
    // An engine whose only scene is empty: no player, board, lane, HUD or ad.
    void StartEmptyScene() {
        engine = std::make_unique<Engine>(EngineDef{0, dataDir.Path(), {}, 1.0 / 60, false});
        engine->Scenes().Register("Empty", [](Engine&) {});
        engine->LoadSceneNow("Empty");
    }
    std::ostringstream out, err;
};

TEST_F(QaScriptRunTest, ExpectationsCompareNumbersTextsAndFlags) {
    StartScene();
    // The last expectation must fail although its comparison is !=, because a field that the dump
    // lacks is an error and not a value that differs.
    EXPECT_EQ(Run("expect health == 100\nexpect health >= 100\nexpect health < 101\nexpect health != 99\n"
                  "expect state == Playing\nexpect state == \"Playing\"\nexpect highScore == false\n"
                  "expect timeScale == 1.0\nexpect nosuchfield != 1"), 1);
    EXPECT_EQ(err.str(), "s.qa:9: expect: the dump has no field 'nosuchfield'\n");
    // The health is still 100 from the run above, so the damage leaves 70.
    EXPECT_EQ(Run("damage 30\nexpect health == 60"), 1);
    EXPECT_EQ(err.str(), "s.qa:2: expect health == 60 failed: health is 70\n");
}

TEST_F(QaScriptRunTest, AQuotedWordIsTheWordWithoutItsQuotes) {
    StartScene();
    // Quotes group a word; only the VALUE of expect and until keeps them, meaning "as text".
    ASSERT_EQ(Run("\"health\" \"40\"\nexpect \"health\" == 40\nuntil health == 40 \"1\"\n"
                  "click \"SpeedUpButton\"\nexpect timeScale == 5\nscene \"Title\"\nexpect scene == \"Title\"\n"
                  "expect scene == Title"), 0)
        << err.str();
    EXPECT_EQ(Run("expect health == \"40\""), 1);  // a quoted number is a text, never equal to 40
}

TEST_F(QaScriptRunTest, WaitCountsFixedFramesOfRealTime) {
    StartScene();
    const uint64_t before = engine->GetTime().frameCount;
    // 1.5 s and 0.5 s are 90 and 30 frames at 60 a second, 120 in all: the time scale of 2 does
    // not shorten the second wait.
    ASSERT_EQ(Run("wait 1.5\ntimescale 2\nwait 0.5"), 0);
    EXPECT_EQ(engine->GetTime().frameCount - before, 120u);
    // Only the second wait drives the clocks apart: its 0.5 s of real time is 1 s of game time,
    // which leaves a difference of 0.5.
    EXPECT_NEAR(engine->GetTime().time - engine->GetTime().unscaledTime, 0.5, 1e-9);
}

TEST_F(QaScriptRunTest, HealthSetsThroughTheNormalPaths) {
    StartScene();
    // The health goes down to 40, up to 70, and stops at the maximum of 100 when 500 is asked for.
    // The 0 has to come last, since it ends the game.
    ASSERT_EQ(Run("health 40\nexpect health == 40\nhealth 70\nexpect health == 70\nhealth 500\nexpect health == 100\n"
                  "health 0\nexpect state == End"), 0)
        << err.str();
}

TEST_F(QaScriptRunTest, DumpPrintsOneJsonLineWithTheDocumentedFields) {
    StartScene();
    ASSERT_EQ(Run("dump"), 0);
    const std::string line = out.str();
    ASSERT_FALSE(line.empty());
    // The first newline is also the last character, so the dump is a single line and that line is
    // ended.
    EXPECT_EQ(line.find('\n'), line.size() - 1);
    const auto dump = nlohmann::json::parse(line);
    for (const char* field : {"time", "realTime", "frame", "scene", "state", "health", "maxHealth", "score", "saved",
                              "best", "highScore", "timeScale", "wave", "run", "godMode"})
        EXPECT_TRUE(dump.contains(field)) << field;
    EXPECT_EQ(dump["scene"], "Game");
    EXPECT_EQ(dump["state"], "Playing");
}

TEST_F(QaScriptRunTest, CountsPastTheIntegerRangeSaturate) {
    StartScene();
    // saved adds to the count instead of setting it. 2147483648 is one above the largest 32-bit
    // integer and is held at that integer; 5 more must not wrap it to a negative number; the last
    // figure does not even fit 64 bits and is still accepted.
    ASSERT_EQ(Run("saved 2147483648\nexpect saved == 2147483647\nsaved 5\nexpect saved == 2147483647\n"
                  "saved 99999999999999999999999\nexpect saved == 2147483647"), 0)
        << err.str();
}

TEST_F(QaScriptRunTest, UntilStepsAtMostItsSecondsOfFramesAtAnyTimeScale) {
    StartScene();
    const uint64_t before = engine->GetTime().frameCount;
    // God mode keeps the player alive, so that the game does not end before the limit. The 2
    // seconds are real time: 2 * 60 = 120 frames, though at a time scale of 100 they are 200
    // seconds of game time.
    ASSERT_EQ(Run("godmode on\ntimescale 100\nuntil state == End 2"), 1);
    EXPECT_EQ(engine->GetTime().frameCount - before, 120u);
    EXPECT_EQ(err.str(), "s.qa:3: until state == End did not hold within 2 s\n");
}

TEST_F(QaScriptRunTest, AQuitSignalStopsTheScriptWithoutAnotherFrame) {
    StartScene();
    // Set before the run starts, so the script has to notice it before the first frame of the
    // wait.
    std::atomic<bool> stop{true};
    const uint64_t before = engine->GetTime().frameCount;
    const QaScript script = QaScript::Parse("wait 3600\nbot 3600\nexpect state == Playing", "s.qa");
    EXPECT_EQ(script.Run(*engine, out, err, &stop), 1);
    EXPECT_EQ(engine->GetTime().frameCount, before);
    // Only the first command reports; the bot and the expectation after it stay silent.
    EXPECT_EQ(err.str(), "s.qa:1: stopped by a quit signal in 'wait'\n");
}

TEST_F(QaScriptRunTest, CommandsThatNeedTheGameSceneFailClearlyElsewhere) {
    StartScene("Startup");  // leads on to the game at the end of its first frame
    // Destroys the first engine before the next is built. The assignment below alone would build
    // the new one while the old one still lived.
    engine.reset();
    engine = std::make_unique<Engine>(EngineDef{0, dataDir.Path(), {}, 1.0 / 60, false});
    engine->Scenes().Register("Empty", [](Engine&) {});
    engine->LoadSceneNow("Empty");
    EXPECT_EQ(Run("damage 3"), 1);
    EXPECT_EQ(err.str(), "s.qa:1: there is no player in scene 'Empty'\n");
    EXPECT_EQ(Run("click Nothing"), 1);
    EXPECT_EQ(err.str(), "s.qa:1: no button is named 'Nothing'\n");
    EXPECT_EQ(Run("scene Nowhere"), 1);
    EXPECT_EQ(err.str(), "s.qa:1: no scene is named 'Nowhere'\n");
    // Without a game the dump still has these fields, with null as their value, and a script can
    // test for that. A name the dump does not know fails instead.
    EXPECT_EQ(Run("expect state == null\nexpect health == null"), 0);
}

TEST_F(QaScriptRunTest, EachCommandSaysWhichPartOfTheGameItMisses) {
    StartEmptyScene();
    // All cases run on one engine, so their order counts. No case before 'expect frame == 2' may
    // step a frame, or the message would not say that frame is 0. 'app quit' has to stay last: the
    // engine remains quit, and a command after it is told that it cannot run.
    const Case cases[] = {
        {"health 50", "s.qa:1: there is no player in scene 'Empty'\n"},
        {"saved 1", "s.qa:1: there is no player in scene 'Empty'\n"},
        {"fast on", "s.qa:1: there is no fast-forward in scene 'Empty'\n"},
        {"rescue use", "s.qa:1: there is no board in scene 'Empty'\n"},
        {"swipe left", "s.qa:1: there is no board to swipe in scene 'Empty'\n"},
        {"board . . . . / . . . . / . . . . / . . . .", "s.qa:1: there is no board in scene 'Empty'\n"},
        {"traps none", "s.qa:1: there is no lane in scene 'Empty'\n"},
        {"aim 1 1", "s.qa:1: there is no lane in scene 'Empty'\n"},
        {"wave 2", "s.qa:1: there are no waves in scene 'Empty'\n"},
        {"complete 1", "s.qa:1: there is no board in scene 'Empty'\n"},
        {"game pause", "s.qa:1: there is no game manager in scene 'Empty'\n"},
        {"ad show", "s.qa:1: there is no rewarded ad in scene 'Empty'\n"},
        {"dump\nexpect frame == 2\ndump", "s.qa:2: expect frame == 2 failed: frame is 0\n"},
        {"app quit\ndump", "s.qa:2: the game has quit; 'dump' cannot run\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Run(c.text), 1) << c.text;
        EXPECT_EQ(err.str(), c.error) << c.text;
    }
}

}  // namespace
