// The preferences store: values with defaults, writing the file only when something changed,
// reading it back, and setting a broken file aside.
#include "platform/Preferences.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <map>

#include "platform/Log.h"
#include "support/TempDir.h"

namespace {

// GoogleTest builds a new fixture for every TEST_F, so no file and no log count carries over from
// one test to the next. Inside a single test both are shared, which is why the looping tests clear
// the log and remove the copies they made before the next turn.
class PreferencesTest : public ::testing::Test {
protected:
    std::filesystem::path File() const { return dir / "preferences.json"; }
    // The tests know only the beginning of a copy's name, so they look copies up by that prefix
    // and then use the name found here to read or remove the file. The live preferences.json has
    // no ".corrupt-" part and is not counted.
    std::vector<std::string> AsideCopies() const {
        std::vector<std::string> found;
        // Searching backwards from position 0 can match only at the very start of the name, so
        // this is a starts-with check.
        for (const auto& name : dir.Files())
            if (name.rfind("preferences.json.corrupt-", 0) == 0) found.push_back(name);
        return found;
    }

    TempDir dir;
    LogCapture log;
};

TEST_F(PreferencesTest, ValuesReadBackWithDefaultsForMissingKeys) {
    Preferences prefs(File());
    EXPECT_FALSE(prefs.HasKey("music"));
    // A fallback of 7 rather than 0 shows that the caller's value comes back, not a
    // zero-initialised one.
    EXPECT_EQ(prefs.GetInt("music", 7), 7);
    EXPECT_EQ(prefs.GetFloat("volume", 0.25), 0.25);

    // Zero is stored on purpose: the later read passes 7 as its fallback, so a store that took 0
    // for "not set" would return 7 and fail.
    prefs.SetInt("music", 0);
    prefs.SetFloat("volume", 0.8);
    prefs.SetInt("high", INT32_MIN);
    EXPECT_TRUE(prefs.HasKey("music"));
    EXPECT_EQ(prefs.GetInt("music", 7), 0);
    // The exact comparison needs the store to keep a double. Narrowed to a 32-bit float, 0.8 would
    // come back as about 0.800000012.
    EXPECT_EQ(prefs.GetFloat("volume"), 0.8);
    EXPECT_EQ(prefs.GetInt("high"), INT32_MIN);

    prefs.DeleteKey("music");
    EXPECT_EQ(prefs.GetInt("music", 7), 7);
    prefs.DeleteAll();
    EXPECT_TRUE(prefs.Values().empty());
}

TEST_F(PreferencesTest, ANumberReadAsTheOtherKindConverts) {
    // 2.9 must give 2 and -2.9 must give -2, where rounding down would give -3. 1e12 lies far
    // above INT32_MAX (2147483647), and a plain cast of such a double is undefined behaviour in
    // C++, so the conversion has to clamp first.
    struct Case {
        double stored;
        int32_t asInt;
    };
    // A float read as an integer truncates towards zero, within the integer's range.
    for (const Case& c : {Case{2.9, 2}, Case{-2.9, -2}, Case{1e12, INT32_MAX}, Case{-1e12, INT32_MIN}}) {
        SCOPED_TRACE(c.stored);
        // Made without a path: these conversions happen in memory and need neither Load nor Flush.
        Preferences prefs;
        prefs.SetFloat("x", c.stored);
        EXPECT_EQ(prefs.GetInt("x"), c.asInt);
    }
    Preferences prefs;
    prefs.SetInt("x", -12);
    EXPECT_EQ(prefs.GetFloat("x"), -12.0);
}

TEST_F(PreferencesTest, FlushWritesTheFileOnlyWhenSomethingChanged) {
    Preferences prefs(File());
    // True here means that nothing is left unsaved, not that a file was written.
    EXPECT_TRUE(prefs.Flush());
    EXPECT_FALSE(dir.Exists("preferences.json"));  // nothing to write yet

    prefs.SetInt("music", 1);
    EXPECT_TRUE(prefs.Flush());
    // Comparing with Serialize ties the file to the exact text of the values in memory, with
    // nothing added around it.
    EXPECT_EQ(dir.Read("preferences.json"), Preferences::Serialize(prefs.Values()));
    EXPECT_EQ(dir.Files(), (std::vector<std::string>{"preferences.json"}));  // no temporary left

    // The foreign text is a marker. Any write by the next Flush would replace it, so finding it
    // intact proves that the flush after a successful one left the disk alone.
    dir.Write("preferences.json", "written by someone else");
    EXPECT_TRUE(prefs.Flush());
    EXPECT_EQ(dir.Read("preferences.json"), "written by someone else");

    prefs.SetInt("music", 1);  // the same value still counts as a change
    EXPECT_TRUE(prefs.Flush());
    EXPECT_EQ(dir.Read("preferences.json"), Preferences::Serialize(prefs.Values()));
}

TEST_F(PreferencesTest, AFlushedStoreLoadsBackInAFreshOne) {
    Preferences written(File());
    written.SetInt("music", -3);
    written.SetFloat("volume", 0.5);
    // A whole number stored as a float is the hard case: its text must differ from that of the
    // integer 2, or the kind would be lost on the way back.
    written.SetFloat("whole", 2.0);
    ASSERT_TRUE(written.Flush());

    // A second object on the same path can get its values only from the file, not from memory left
    // over in the first.
    Preferences read(File());
    read.Load();
    EXPECT_EQ(read.GetInt("music"), -3);
    EXPECT_EQ(read.GetFloat("volume"), 0.5);
    ASSERT_TRUE(read.HasKey("whole"));
    EXPECT_FALSE(read.Values().at("whole").isInteger);  // a float stays a float
    EXPECT_EQ(read.Values().size(), 3u);
    // Loading replaces what was in memory and is not a change to write.
    read.SetInt("extra", 1);
    // "extra" was set but never flushed, so it is not in the file and must be gone after this
    // second load.
    read.Load();
    EXPECT_FALSE(read.HasKey("extra"));
    EXPECT_EQ(log.ErrorCount(), 0);
}

TEST_F(PreferencesTest, AMissingFileMeansDefaultsAndNoError) {
    Preferences prefs(File());
    prefs.Load();
    EXPECT_TRUE(prefs.Values().empty());
    EXPECT_EQ(log.ErrorCount(), 0);
    // Loading must not create the file either; only a flush with changes does.
    EXPECT_TRUE(dir.Files().empty());
}

TEST_F(PreferencesTest, ABrokenFileIsSetAsideAndDefaultsAreUsed) {
    // In order: no JSON at all, an empty file, valid JSON that is not an object, an object without
    // its closing brace, and a number beyond the range of a double, which ends near 1.8e308. Each
    // makes the whole file unusable, unlike a single bad member.
    for (const char* broken : {"garbage", "", "[1,2]", "{\"music\":1", "{\"music\":1e400}"}) {
        SCOPED_TRACE(broken);
        dir.Write("preferences.json", broken);
        // The log outlives each turn of the loop, so without this the exact error counts below
        // would include earlier turns.
        log.Clear();
        Preferences prefs(File());
        prefs.Load();
        EXPECT_TRUE(prefs.Values().empty());
        // The broken file is moved, not copied: its name is free again and its text lives on only
        // in the copy found below.
        EXPECT_FALSE(dir.Exists("preferences.json"));
        const auto aside = AsideCopies();
        // An ASSERT, because the lines below index aside[0], which would be undefined on an empty
        // vector.
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(dir.Read(aside[0]), broken);
        EXPECT_EQ(log.ErrorCount(), 1);
        EXPECT_EQ(log.Count("preferences file " + File().string() + " is unreadable", Log::Level::Error), 1);
        EXPECT_EQ(log.Count("set aside as " + (dir / aside[0]).string()), 1);

        // The game goes on and writes a fresh file; the broken one stays aside.
        prefs.SetInt("music", 1);
        EXPECT_TRUE(prefs.Flush());
        Preferences again(File());
        again.Load();
        EXPECT_EQ(again.GetInt("music"), 1);
        // Checked again after the flush, since writing the new file must not touch the copy of the
        // old one.
        EXPECT_EQ(dir.Read(aside[0]), broken);
        // Clears the way for the next turn, which expects to find exactly one copy and would
        // otherwise count two.
        std::filesystem::remove(dir / aside[0]);
    }
}

// A member that is not a number in range costs only itself: every readable member is kept,
// each bad one is logged by name and known as unreadable, the file stays in place with a copy
// of its text set aside, and the next flush writes it without the bad members.
TEST_F(PreferencesTest, ABadMemberIsDroppedAndTheOthersAreKept) {
    struct Case {
        const char* text;
        std::map<std::string, int> kept;
        std::vector<std::string> bad;  // "key: problem"
    };
    // The out-of-range numbers sit just where a careless conversion goes wrong. 4294967296 is 2^32
    // and would wrap to 0 in 32 bits, and -2147483649 is one below INT32_MIN. The second case has
    // no good member at all, so its store ends up empty without the file counting as unreadable as
    // a whole.
    const std::vector<Case> cases = {
        {"{\"AnalyticsOptOut\":1,\"SessionTime_2_Send\":1,\"SessionTime_TimeSecond\":500,\"BGVolume\":\"off\"}",
         {{"AnalyticsOptOut", 1}, {"SessionTime_2_Send", 1}, {"SessionTime_TimeSecond", 500}},
         {"BGVolume: expected a number"}},
        {"{\"music\":\"on\"}", {}, {"music: expected a number"}},
        {"{\"big\":4294967296,\"small\":3}", {{"small", 3}}, {"big: integer out of range"}},
        {"{\"a\":null,\"b\":[1],\"c\":true,\"d\":-2147483649,\"e\":7}", {{"e", 7}},
         {"a: expected a number", "b: expected a number", "c: expected a number", "d: integer out of range"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        dir.Write("preferences.json", c.text);
        log.Clear();
        Preferences prefs(File());
        prefs.Load();
        // Equal sizes, together with the lookup of each kept key below, rule out extra entries.
        ASSERT_EQ(prefs.Values().size(), c.kept.size());
        for (const auto& [key, value] : c.kept) {
            // No case stores -1, so a key that was lost shows up as a wrong value instead of
            // passing by chance.
            EXPECT_EQ(prefs.GetInt(key, -1), value) << key;
            EXPECT_FALSE(prefs.IsUnreadable(key)) << key;
        }
        for (const std::string& bad : c.bad) {
            // The text before the colon is the key: "big: integer out of range" gives "big". The
            // whole string is used again below, after a slash, as part of the expected log
            // message.
            const std::string key = bad.substr(0, bad.find(':'));
            EXPECT_FALSE(prefs.HasKey(key)) << key;
            EXPECT_TRUE(prefs.IsUnreadable(key)) << key;
            EXPECT_EQ(log.Count("preferences file " + File().string() + ": /" + bad + "; this preference is dropped",
                                Log::Level::Error), 1) << bad;
        }
        // A bad member marks only its own key. A key the file never held is plainly absent,
        // whereas after a wholly broken file it would count as unreadable.
        EXPECT_FALSE(prefs.IsUnreadable("NeverStored"));
        // One error for each bad member and one more for the file: the last case has four bad
        // members and so logs five.
        EXPECT_EQ(log.ErrorCount(), static_cast<int>(c.bad.size()) + 1);
        EXPECT_EQ(dir.Read("preferences.json"), c.text);
        const auto aside = AsideCopies();
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(dir.Read(aside[0]), c.text);
        EXPECT_EQ(log.Count("a copy of it is kept as " + (dir / aside[0]).string()), 1);

        // The next flush writes the readable members only; that file loads without an error.
        EXPECT_TRUE(prefs.Flush());
        log.Clear();
        Preferences again(File());
        again.Load();
        EXPECT_EQ(log.ErrorCount(), 0);
        EXPECT_EQ(again.Values().size(), c.kept.size());
        for (const auto& [key, value] : c.kept) EXPECT_EQ(again.GetInt(key, -1), value) << key;
        std::filesystem::remove(dir / aside[0]);
    }
}

// Setting or deleting a key that could not be read ends its unreadable mark; a file that could
// not be read at all leaves every absent key unreadable.
TEST_F(PreferencesTest, AnUnreadableKeyStaysSoUntilItIsSet) {
    dir.Write("preferences.json", "{\"a\":\"x\",\"b\":\"y\"}");
    Preferences prefs(File());
    prefs.Load();
    // The mark ends because a value was set, whatever that value is; 0 does as well as any other.
    prefs.SetInt("a", 0);
    // "b" holds no value, since its member was dropped, but deleting it still clears the mark.
    prefs.DeleteKey("b");
    EXPECT_FALSE(prefs.IsUnreadable("a"));
    EXPECT_FALSE(prefs.IsUnreadable("b"));

    dir.Write("preferences.json", "garbage");
    Preferences broken(File());
    broken.Load();
    // The key appears nowhere in the text. With nothing readable in the file, the store cannot
    // tell whether it was once saved.
    EXPECT_TRUE(broken.IsUnreadable("anything"));
    broken.SetInt("anything", 2);
    EXPECT_FALSE(broken.IsUnreadable("anything"));
    // Setting one key clears that key alone; the others keep the state left by the failed load.
    EXPECT_TRUE(broken.IsUnreadable("other"));
}

TEST_F(PreferencesTest, AFailedFlushIsLoggedAndTheValuesWaitForTheNextOne) {
    // The "gone" directory does not exist yet and Flush does not create it, which makes the write
    // fail.
    const std::filesystem::path file = dir / "gone" / "preferences.json";
    Preferences prefs(file);
    prefs.SetInt("music", 4);
    EXPECT_FALSE(prefs.Flush());
    EXPECT_EQ(log.Count("cannot write the preferences", Log::Level::Error), 1);
    EXPECT_EQ(prefs.GetInt("music"), 4);
    std::filesystem::create_directories(file.parent_path());
    // No value is set between the two flushes, so the file read back below can exist only if the
    // failed one left the change pending.
    EXPECT_TRUE(prefs.Flush());  // still counted as changed
    Preferences read(file);
    read.Load();
    EXPECT_EQ(read.GetInt("music"), 4);
}

TEST_F(PreferencesTest, SerializeAndParseRoundTrip) {
    // An integer entry carries its value in both fields, as int32_t and as double. Parse has to
    // fill both the same way, since all three fields are compared below.
    const auto integer = [](int32_t v) { return Preferences::Value{true, v, static_cast<double>(v)}; };
    // A float entry leaves the integer field at 0; the truncated value is not kept there.
    const auto number = [](double v) { return Preferences::Value{false, 0, v}; };
    // The tables hold the awkward cases: no entries, both ends of the integer range, 0.1 with no
    // exact binary form, a very small number, a whole number that must stay a float, a key that
    // needs escaping and holds a UTF-8 letter, and an empty key.
    const std::vector<Preferences::Table> tables = {
        {},
        {{"music", integer(1)}, {"sound", integer(0)}},
        {{"min", integer(INT32_MIN)}, {"max", integer(INT32_MAX)}},
        {{"volume", number(0.1)}, {"tiny", number(1e-300)}, {"negative", number(-2.5)}, {"whole", number(3.0)}},
        {{"key with \"quotes\" and \\ and \xc3\xa9", integer(5)}, {"", number(0.5)}},
    };
    for (const auto& table : tables) {
        const std::string text = Preferences::Serialize(table);
        SCOPED_TRACE(text);
        std::string error;
        const auto parsed = Preferences::Parse(text, &error);
        // The parse error is printed on failure, and stopping here keeps the lines below from
        // dereferencing an empty result.
        ASSERT_TRUE(parsed) << error;
        ASSERT_EQ(parsed->size(), table.size());
        for (const auto& [key, value] : table) {
            ASSERT_TRUE(parsed->count(key)) << key;
            const Preferences::Value& back = parsed->at(key);
            EXPECT_EQ(back.isInteger, value.isInteger) << key;
            EXPECT_EQ(back.integer, value.integer) << key;
            EXPECT_EQ(back.number, value.number) << key;
        }
    }
}

TEST_F(PreferencesTest, MalformedTextIsRefusedWithAReason) {
    struct Case {
        const char* text;
        const char* error;
    };
    // Text that is not one complete object gets the general message; a bad member gets its path
    // and problem. Parse refuses the whole text even when another member is good, as with "ok" and
    // "bad", while Load keeps the good ones. The last two numbers are 2^63 and 2^64-1, so the
    // range check must also hold beyond signed 64-bit values.
    const std::vector<Case> cases = {
        {"", "expected one JSON object"},
        {"garbage", "expected one JSON object"},
        {"{\"a\":1", "expected one JSON object"},
        {"{\"a\":1} trailing", "expected one JSON object"},
        {"[]", "expected one JSON object"},
        {"7", "expected one JSON object"},
        {"null", "expected one JSON object"},
        {"{\"a\":1e400}", "expected one JSON object"},
        {"{\"a\":\"1\"}", "/a: expected a number"},
        {"{\"a\":true}", "/a: expected a number"},
        {"{\"a\":null}", "/a: expected a number"},
        {"{\"a\":[1]}", "/a: expected a number"},
        {"{\"a\":{\"b\":1}}", "/a: expected a number"},
        {"{\"ok\":1,\"bad\":\"x\"}", "/bad: expected a number"},
        {"{\"a\":2147483648}", "/a: integer out of range"},
        {"{\"a\":-2147483649}", "/a: integer out of range"},
        {"{\"a\":9223372036854775808}", "/a: integer out of range"},
        {"{\"a\":18446744073709551615}", "/a: integer out of range"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        EXPECT_FALSE(Preferences::Parse(c.text, &error));
        // The whole message is compared, not a part of it, so rewording it in Parse means changing
        // this table.
        EXPECT_EQ(error, c.error);
    }
}

}  // namespace
