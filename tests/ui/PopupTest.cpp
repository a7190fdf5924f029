// The popups of the game screen: the settings popup pauses and its close resumes, the back
// key opens the pause popup and closes whatever is open, background panels close their popup
// after their first second, home goes to the title, the pause popup's restart starts a new
// run; and every button a finger presses gives its click sound and press clip.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/GameManager.h"
#include "core/Player.h"
#include "platform/Backend.h"
#include "platform/Preferences.h"
#include "platform/Scene.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/audio/AudioDevice.h"
#include "platform/input/Input.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Button.h"
#include "platform/ui/FocusNavigator.h"
#include "support/GameFixture.h"
#include "ui/BackgroundPanel.h"
#include "ui/UIManager.h"

namespace {

class PopupTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        StartScene();
    }
    bool Open(const char* name) { return engine->FindObject(name)->ActiveSelf(); }
    GameState State() { return GameManager::Instance->GameState(); }
    UIManager& Ui() { return *engine->FindComponent<UIManager>(); }
    void ClickBackground(const char* name) {
        auto* panel = engine->FindObject(name)->GetComponent<DelayedBackgroundPanel>();
        panel->OnPointerClick({});
    }
};

TEST_F(PopupTest, SettingsPauseAndTheirCloseResumesEvenFromTheWavePause) {
    Press("SettingsButton");
    EXPECT_TRUE(Open("SettingsPopup"));
    EXPECT_EQ(State(), GameState::Pause);
    EXPECT_STREQ(Ui().OpenPopup(), "SettingsPopup");
    Press("SettingsCloseButton");
    EXPECT_FALSE(Open("SettingsPopup"));
    EXPECT_EQ(State(), GameState::Playing);
    EXPECT_EQ(Ui().OpenPopup(), nullptr);

    GameManager::Instance->PauseGame();
    Press("SettingsButton");
    Press("SettingsCloseButton");
    EXPECT_EQ(State(), GameState::Playing);
}

TEST_F(PopupTest, TheBackKeyOpensThePausePopupAndClosesItAgain) {
    EXPECT_TRUE(Ui().Back());
    EXPECT_TRUE(Open("PausePopup"));
    EXPECT_EQ(State(), GameState::Pause);
    EXPECT_TRUE(Ui().Back());
    EXPECT_FALSE(Open("PausePopup"));
    EXPECT_EQ(State(), GameState::Playing);
}

TEST_F(PopupTest, ClosingOnePopupDoesNotResumeARunAnotherStillHoldsPaused) {
    Ui().Back();
    Press("SettingsButton");
    Press("SettingsCloseButton");
    EXPECT_TRUE(Open("PausePopup"));
    EXPECT_EQ(State(), GameState::Pause);
    Press("PauseBackButton");
    EXPECT_EQ(State(), GameState::Playing);
}

TEST_F(PopupTest, TheBackgroundClosesItsPopupOnlyAfterItsFirstSecond) {
    struct Case {
        const char* what;
        const char* popup;
        const char* background;
        double after;
        bool stillOpen;
    };
    for (const Case& c : {Case{"settings, half a second", "SettingsPopup", "SettingsBackground", 0.5, true},
                          Case{"settings, a second and a half", "SettingsPopup", "SettingsBackground", 1.5, false},
                          Case{"pause, half a second", "PausePopup", "PauseBackground", 0.5, true},
                          Case{"pause, a second and a half", "PausePopup", "PauseBackground", 1.5, false}}) {
        SCOPED_TRACE(c.what);
        if (std::string(c.popup) == "SettingsPopup") Press("SettingsButton");
        else Ui().Back();
        Seconds(c.after);
        ClickBackground(c.background);
        EXPECT_EQ(Open(c.popup), c.stillOpen);
        engine->FindObject(c.popup)->SetActive(false);
        GameManager::Instance->ResumeGame();
    }
}

// Mend: closed by a button within its first second, the panel used to stay disabled for good.
TEST_F(PopupTest, APanelHiddenDuringItsDelayStartsItAfreshAtTheNextOpening) {
    Press("SettingsButton");
    Seconds(0.3);
    Press("SettingsCloseButton");
    Press("SettingsButton");
    Seconds(0.5);
    ClickBackground("SettingsBackground");
    EXPECT_TRUE(Open("SettingsPopup"));
    Seconds(0.7);
    ClickBackground("SettingsBackground");
    EXPECT_FALSE(Open("SettingsPopup"));
}

// Mend: a click on the background closed a pausing popup and left the run paused, with
// nothing on screen to resume it.
TEST_F(PopupTest, ClosingAPausingPopupByItsBackgroundResumesUnlessAnotherHoldsThePause) {
    struct Case {
        const char* what;
        bool pausePopupUnder;
        const char* popup;
        const char* background;
        GameState after;
    };
    for (const Case& c : {Case{"settings alone", false, "SettingsPopup", "SettingsBackground", GameState::Playing},
                          Case{"settings over the pause popup", true, "SettingsPopup", "SettingsBackground",
                               GameState::Pause},
                          Case{"the pause popup alone", false, "PausePopup", "PauseBackground", GameState::Playing}}) {
        SCOPED_TRACE(c.what);
        if (c.pausePopupUnder) Ui().Back();
        if (std::string(c.popup) == "SettingsPopup") Press("SettingsButton");
        else Ui().Back();
        Seconds(1.5);
        ClickBackground(c.background);
        EXPECT_FALSE(Open(c.popup));
        EXPECT_EQ(State(), c.after);
        while (Ui().Back() && Ui().OpenPopup()) {
        }
        ASSERT_EQ(Ui().OpenPopup(), nullptr);
        ASSERT_EQ(State(), GameState::Playing);
    }
}

// A window that goes away in the middle of a frame's events, as the window's backend tells it.
class HidingBackend final : public Backend {
public:
    bool hideNow = false;
    void PollInput(Engine& engine) override {
        if (hideNow) {
            engine.ApplicationPause(true);
            engine.WindowHidden();
        }
        hideNow = false;
    }
    void Render(Engine&) override {}
    const char* Name() const override { return "hiding"; }
};

// Mend: the window hidden or minimised left the run going on unseen.
TEST_F(PopupTest, TheWindowGoingAwayPausesTheRunUnderThePausePopupUntilThePlayerClosesIt) {
    struct Case {
        const char* what;
        bool inFrame;      // the window's events (else a script's `window hide` between frames)
        bool settingsOpen;
        const char* popup; // open once the window is back
    };
    for (const Case& c : {Case{"the window, while playing", true, false, "PausePopup"},
                          Case{"between frames, while playing", false, false, "PausePopup"},
                          Case{"over the settings popup", true, true, "SettingsPopup"}}) {
        SCOPED_TRACE(c.what);
        engine.reset();
        StartScene();
        HidingBackend window;
        engine->SetBackend(&window);
        if (c.settingsOpen) Press("SettingsButton");
        if (c.inFrame) {
            window.hideNow = true;
        } else {
            engine->ApplicationPause(true);
            engine->WindowHidden();
        }
        Frames(1);
        EXPECT_STREQ(Ui().OpenPopup(), c.popup);
        EXPECT_EQ(State(), GameState::Pause);
        Seconds(2);
        engine->ApplicationPause(false);
        Seconds(2);
        EXPECT_STREQ(Ui().OpenPopup(), c.popup);
        EXPECT_EQ(State(), GameState::Pause);
        while (Ui().Back() && Ui().OpenPopup()) {
        }
        EXPECT_EQ(State(), GameState::Playing);
        engine->SetBackend(nullptr);
    }
}

TEST_F(PopupTest, TheWindowGoingAwayAfterTheRunEndedLeavesTheEndPopupAlone) {
    GameManager::Instance->GameOver();
    Frames(2);
    ASSERT_STREQ(Ui().OpenPopup(), "EndPopup");
    engine->ApplicationPause(true);
    engine->WindowHidden();
    Frames(2);
    EXPECT_STREQ(Ui().OpenPopup(), "EndPopup");
    EXPECT_EQ(State(), GameState::End);
}

// What a pause writes is on the disk when the window goes, before a frame runs (the best
// count and the history write their own files then; the preferences go with them).
TEST_F(PopupTest, TheWindowGoingAwayWritesThePreferencesAtOnce) {
    engine->GetPreferences().SetInt("SomeKey", 7);
    engine->ApplicationPause(true);
    const auto stored = Preferences::Parse(dataDir.Read("preferences.json"));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->count("SomeKey"), 1u);
}

// Mend: taps and keys meant for the board just before the end restarted the run from the end
// popup before the player saw it. For its first half second it takes none.
TEST_F(PopupTest, TheEndPopupTakesNoTapOrKeyInItsFirstHalfSecond) {
    struct Case {
        const char* what;
        bool tap;      // else the keys: Enter twice (the first only shows the ring once allowed)
        double after;  // seconds from the end of the run
        bool restarts;
    };
    for (const Case& c : {Case{"a tap at once", true, 0.1, false}, Case{"a tap after half a second", true, 0.6, true},
                          Case{"keys at once", false, 0.1, false},
                          Case{"keys after half a second", false, 0.6, true}}) {
        SCOPED_TRACE(c.what);
        engine.reset();
        StartScene();
        engine->GetInput().QueueKey(Key::Left, true);  // the board's keys are in use
        Frames(1);
        engine->GetInput().QueueKey(Key::Left, false);
        GameManager::Instance->GameOver();
        Frames(1);
        ASSERT_STREQ(Ui().OpenPopup(), "EndPopup");
        EXPECT_EQ(engine->Focus().Focused(), nullptr);
        const uint32_t run = GameManager::Instance->RunNumber();
        Seconds(c.after);
        if (c.tap) {
            const Vec2 at = engine->FindObject("RestartButton")->GetComponent<RectTransform>()->ScreenRect().Center();
            engine->GetInput().QueuePointer({PointerEvent::Type::Down, at, 1});
            Frames(1);
            engine->GetInput().QueuePointer({PointerEvent::Type::Up, at, 1});
            Frames(1);
        } else {
            for (int i = 0; i < 2; ++i) {
                engine->GetInput().QueueKey(Key::Enter, true);
                Frames(1);
                engine->GetInput().QueueKey(Key::Enter, false);
                Frames(1);
            }
        }
        EXPECT_EQ(GameManager::Instance->RunNumber() != run, c.restarts);
        EXPECT_EQ(State(), c.restarts ? GameState::Playing : GameState::End);
    }
}

TEST_F(PopupTest, ARunEndingUnderAPopupClosesItAndTheRestartPlaysWithNone) {
    Press("SettingsButton");
    GameManager::Instance->GameOver();
    EXPECT_FALSE(Open("SettingsPopup"));
    EXPECT_STREQ(Ui().OpenPopup(), "EndPopup");
    EXPECT_EQ(State(), GameState::End);
    Press("RestartButton");
    EXPECT_EQ(Ui().OpenPopup(), nullptr);
    EXPECT_EQ(State(), GameState::Playing);
}

// Once the run has ended the back key does what the end popup's home does: no pause popup,
// the finished run stays finished, and the title loads.
TEST_F(PopupTest, TheBackKeyDoesNotPauseAFinishedRun) {
    GameManager::Instance->GameOver();
    EXPECT_TRUE(Ui().Back());
    EXPECT_FALSE(Open("PausePopup"));
    EXPECT_STREQ(Ui().OpenPopup(), "EndPopup");
    EXPECT_EQ(State(), GameState::End);
    Frames(2);
    EXPECT_EQ(engine->ActiveScene()->Name(), "Title");
}

TEST_F(PopupTest, ThePausePopupsRestartClosesItAndStartsAFreshRun) {
    Player::Instance->SlimeCountUpdate(4);
    Player::Instance->DecreaseHealth(40);
    const uint32_t run = GameManager::Instance->RunNumber();
    Ui().Back();
    Press("PauseRestartButton");
    EXPECT_FALSE(Open("PausePopup"));
    EXPECT_EQ(Ui().OpenPopup(), nullptr);
    EXPECT_EQ(State(), GameState::Playing);
    EXPECT_EQ(GameManager::Instance->RunNumber(), run + 1);
    EXPECT_EQ(Player::Instance->Health(), 100);
    EXPECT_EQ(Player::Instance->SlimeCount(), 0);
}

TEST_F(PopupTest, TheEndPopupsHomeLoadsTheTitle) {
    GameManager::Instance->GameOver();
    Press("EndHomeButton");
    Frames(2);
    EXPECT_EQ(engine->ActiveScene()->Name(), "Title");
}

// A finger on a button: the click sound and the press clip start as it goes down; a switch
// that swaps its controls mid-press shows the other control at its resting size later.
TEST_F(PopupTest, EveryPressedButtonClicksAndPlaysItsPress) {
    engine->GetScreen() = {2340, 1080};
    Frames(1);
    auto press = [&](const char* name) {
        GameObject* object = engine->FindObject(name);
        const Vec2 at = object->GetComponent<RectTransform>()->ScreenRect().Center();
        const auto clicks = [&] {
            const auto& records = engine->NullAudio().Records();
            return std::count_if(records.begin(), records.end(), [](const AudioRecord& r) {
                return r.kind == AudioRecord::Kind::Play && r.clip == "button_click";
            });
        };
        const auto before = clicks();
        engine->GetInput().QueuePointer({PointerEvent::Type::Down, at, 0});
        Frames(1);
        EXPECT_EQ(clicks(), before + 1) << name;
        const ClipPlayer* clip = object->GetComponent<ClipPlayer>();
        ASSERT_NE(clip, nullptr) << name;
        ASSERT_NE(clip->CurrentClip(), nullptr) << name;
        EXPECT_EQ(clip->CurrentClip()->name, "ButtonPress") << name;
        engine->GetInput().QueuePointer({PointerEvent::Type::Up, at, 0});
        Frames(1);
    };
    press("FastButton");
    press("SettingsButton");
    ASSERT_TRUE(Open("SettingsPopup"));
    press("SettingsMusicOnButton");
    press("SettingsMusicOffButton");
    Seconds(0.5);
    EXPECT_FLOAT_EQ(engine->FindObject("SettingsMusicOnButton")->transform.localScale.x, 1.0f);
    press("SettingsCloseButton");
    Ui().Back();
    press("PauseRestartButton");
    EXPECT_EQ(State(), GameState::Playing);
}

TEST_F(PopupTest, ThePausePopupsHomeLoadsTheTitleWhilePaused) {
    Ui().Back();
    Press("PauseHomeButton");
    Frames(2);
    EXPECT_EQ(engine->ActiveScene()->Name(), "Title");
}

}  // namespace
