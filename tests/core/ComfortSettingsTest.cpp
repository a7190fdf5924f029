// The player's comfort settings: read from the preferences as a player's game reads them, each
// switched from the settings popup (stored at once and applied to what is drawn), and none of
// them a rule: a seeded game reaches the same state, hash and all, with reduced motion and
// the largest text as without.
#include "core/ComfortSettings.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/BoardBot.h"
#include "app/StateHash.h"
#include "core/FastForward.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Preferences.h"
#include "platform/ui/Label.h"
#include "support/GameFixture.h"

namespace {

class ComfortSettingsTest : public GameFixture {
protected:
    int Stored(const char* key, int otherwise) {
        Preferences stored(dataDir / "preferences.json");
        stored.Load();
        return stored.GetInt(key, otherwise);
    }
    bool Shown(const char* name) {
        const GameObject* object = engine->FindObject(name);
        return object && object->ActiveInHierarchy();
    }
};

TEST_F(ComfortSettingsTest, APlayersSettingsComeFromThePreferences) {
    struct Case {
        const char* stored;
        bool reduceMotion;
        int textSize;
        bool keepFast;
    };
    const Case cases[] = {
        {"{}", false, 100, true},
        {R"({"ReduceMotion":1,"TextSize":130,"KeepFast":0})", true, 130, false},
        {R"({"ReduceMotion":2,"TextSize":120,"KeepFast":5})", false, 100, true},
        {R"({"TextSize":115})", false, 115, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        dataDir.Write("preferences.json", c.stored);
        Preferences preferences(dataDir / "preferences.json");
        preferences.Load();
        const ComfortSettings read = ComfortSettings::FromPreferences(preferences);
        EXPECT_EQ(read.reduceMotion, c.reduceMotion);
        EXPECT_EQ(read.textSize, c.textSize);
        EXPECT_EQ(read.keepFast, c.keepFast);
    }
}

TEST_F(ComfortSettingsTest, ThePopupsSwitchesApplyAndStoreEachSetting) {
    StartScene();
    Press("SettingsButton");
    ASSERT_TRUE(Shown("ReduceMotionOffButton"));
    Press("ReduceMotionOffButton");
    EXPECT_TRUE(ComfortSettings::Current.reduceMotion);
    EXPECT_TRUE(engine->GetPresentation().reduceMotion);
    EXPECT_TRUE(Shown("ReduceMotionOnButton"));
    EXPECT_EQ(Stored(ComfortSettings::REDUCE_MOTION_KEY, 0), 1);

    const Label& caption = *engine->FindObject("TextSizeText")->GetComponent<Label>();
    EXPECT_EQ(caption.Text(), "100%");
    for (const int size : {115, 130, 100}) {
        Press("TextSizeButton");
        EXPECT_EQ(caption.Text(), std::to_string(size) + "%");
        EXPECT_FLOAT_EQ(engine->GetPresentation().textScale, static_cast<float>(size) / 100);
        EXPECT_EQ(Stored(ComfortSettings::TEXT_SIZE_KEY, 0), size);
    }

    // Keeping the ×2 starts from the ×2 as it is.
    FastForward::Instance->Set(true);
    Press("KeepFastOffButton");
    EXPECT_TRUE(ComfortSettings::Current.keepFast);
    EXPECT_EQ(Stored(ComfortSettings::KEEP_FAST_KEY, 0), 1);
    EXPECT_EQ(Stored(ComfortSettings::FAST_KEY, 0), 1);
    Press("KeepFastOnButton");
    EXPECT_FALSE(ComfortSettings::Current.keepFast);
    EXPECT_EQ(Stored(ComfortSettings::KEEP_FAST_KEY, 1), 0);
}

// Reduced motion shortens what is drawn and the text size changes only the labels' pixels:
// the bot's seeded game reaches the same state hash with both as without.
TEST_F(ComfortSettingsTest, ReducedMotionAndTheTextSizeLeaveTheRunAsItIs) {
    uint64_t hashes[2] = {};
    for (int comfort = 0; comfort < 2; ++comfort) {
        // Each game from an empty data folder: the first one's best, kept the moment it is
        // made, would otherwise start the second from another best.
        for (const auto& entry : std::filesystem::directory_iterator(dataDir.Path())) std::filesystem::remove_all(entry);
        StartScene();
        ComfortSettings settings;
        settings.reduceMotion = comfort == 1;
        settings.textSize = comfort == 1 ? 130 : 100;
        ComfortSettings::Current = settings;
        settings.Present(*engine);
        BoardBot bot;
        bot.Play(*engine, 30 * 60);
        hashes[comfort] = StateHash::Of(*engine);
        engine.reset();
    }
    EXPECT_EQ(hashes[0], hashes[1]);
}

}  // namespace
