// UI animators: the press clip picked by index and played on pointer down (the button still
// clicks), the hide clips with the first player's timing and short clip lists, the coin shown
// for its clip's length.
#include <gtest/gtest.h>

#include "effects/FxFixture.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "ui/ButtonAnimator.h"
#include "ui/CoinAnimation.h"
#include "ui/GetAnimator.h"
#include "ui/HideAnimator.h"

namespace {

// Each test builds a small scene in a lambda handed to Scene, keeps pointers to the components
// made there, and then drives them with queued pointers, routines or direct calls. The clips
// differ in name and length, so a player's current clip or an animator's duration tells which one
// was picked.
class UiAnimatorTest : public FxFixture {
protected:
    std::vector<const Clip*> Abc() { return {TestClip("a", 0.1f), TestClip("b", 0.2f), TestClip("c", 0.3f)}; }
};

TEST_F(UiAnimatorTest, ThePressClipIsTheClipAtTheIndexOrNone) {
    struct Case {
        int32_t index;
        const char* clip;  // nullptr: no press clip
    };
    // Index 2 is the last of the three clips and 3 is one past it. -1 must give no clip as well,
    // not wrap round to the end of the list.
    for (const Case c : {Case{0, "a"}, Case{1, "b"}, Case{2, "c"}, Case{3, nullptr}, Case{-1, nullptr}}) {
        SCOPED_TRACE(c.index);
        ButtonAnimator* press = nullptr;
        GetAnimator* get = nullptr;
        Scene([&](Engine& e) {
            GameObject& object = e.CreateObject("Button");
            auto& player = object.AddComponent<ClipPlayer>(Abc());
            // Both animators share one player and one index, so they have to agree in every case.
            press = &object.AddComponent<ButtonAnimator>(&player, c.index);
            get = &object.AddComponent<GetAnimator>(&player, c.index);
        }, "Case" + std::to_string(c.index));
        if (c.clip) {
            ASSERT_NE(press->ClickAnimation(), nullptr);
            EXPECT_EQ(press->ClickAnimation()->name, c.clip);
            EXPECT_EQ(get->ClickAnimation()->name, c.clip);
        } else {
            EXPECT_EQ(press->ClickAnimation(), nullptr);
            EXPECT_EQ(get->ClickAnimation(), nullptr);
            get->PlayAnimationWithSound();  // plays nothing, fails nowhere
        }
    }
}

// A button and its animator on one object: the press clip starts on the pointer going down,
// and the button's click still comes on release.
TEST_F(UiAnimatorTest, PressingPlaysTheClipOnPointerDownAndTheButtonStillClicks) {
    ClipPlayer* player = nullptr;
    int clicks = 0;
    // Held outside the lambda, with the counter it changes, so that both last until the release at
    // the end of the test.
    Event::Subscription counting;
    Scene([&](Engine& e) {
        GameObject& canvas = e.CreateObject("Canvas");
        canvas.AddComponent<RectTransform>();
        canvas.AddComponent<Canvas>();
        GameObject& object = e.CreateObject("Button", &canvas.transform);
        // Large enough for the pointer position used below to land on the button.
        object.AddComponent<RectTransform>().sizeDelta = {4000, 4000};
        object.AddComponent<Image>();
        auto& button = object.AddComponent<Button>();
        counting = button.onClick.Subscribe([&] { ++clicks; });
        player = &object.AddComponent<ClipPlayer>(Abc());
        // Index 1 means "b", so an animator that simply played the first clip of the list would
        // fail.
        object.AddComponent<ButtonAnimator>(player, 1, &button);
    });
    engine->GetInput().QueuePointer({PointerEvent::Type::Down, {800, 370}, 0});
    Frames(1);
    ASSERT_NE(player->CurrentClip(), nullptr);
    EXPECT_EQ(player->CurrentClip()->name, "b");
    // Down and up are handled in separate frames. A count still at 0 here shows that the click
    // counted later belongs to the release.
    EXPECT_EQ(clicks, 0);
    engine->GetInput().QueuePointer({PointerEvent::Type::Up, {800, 370}, 0});
    Frames(1);
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiAnimatorTest, HidePlaysEveryHideClipAndLastsTheFirstPlayersClip) {
    std::vector<ClipPlayer*> players;
    HideAnimator* hide = nullptr;
    // The first player has the shorter clip, so a hide timed by the longest one would last 0.8
    // instead of 0.4 and fail.
    const Clip* quick = TestClip("HideQuick", 0.4f);
    const Clip* slow = TestClip("HideSlow", 0.8f);
    Scene([&](Engine& e) {
        GameObject& panel = e.CreateObject("Panel");
        players.push_back(&e.CreateObject("Front", &panel.transform).AddComponent<ClipPlayer>(std::vector<const Clip*>{quick}));
        players.push_back(&e.CreateObject("Back", &panel.transform).AddComponent<ClipPlayer>(std::vector<const Clip*>{slow}));
        hide = &panel.AddComponent<HideAnimator>(players, 0);
    });
    bool done = false;
    // Routines are started on a component; this empty one runs the wait apart from the panel being
    // hidden.
    struct Waiter : Component {};
    auto& waiter = engine->CreateObject("Waiter").AddComponent<Waiter>();
    // The lambda captures nothing and takes parameters instead: it is a temporary, gone after this
    // statement, and captures would go with it while the routine is still waiting. The references
    // stay good because hide's component and done outlive the wait.
    waiter.StartRoutine([](HideAnimator& h, bool& flag) -> Routine {
        // The hide is started but not awaited, so the flag depends on Duration alone, as for a
        // caller that waits out the hide by its length.
        h.StartRoutine(h.PlayAnim());
        co_await WaitSeconds{h.Duration()};
        flag = true;
    }(*hide, done));
    // No frame has run since the routine started, so both clips must begin within that call.
    EXPECT_EQ(players[0]->CurrentClip(), quick);
    EXPECT_EQ(players[1]->CurrentClip(), slow);
    EXPECT_FLOAT_EQ(hide->Duration(), 0.4f);
    // 0.35 seconds is just short of the 0.4 and the next 0.1 goes past it to 0.45, still well
    // before the slow clip's 0.8.
    Seconds(0.35);
    EXPECT_FALSE(done);
    Seconds(0.1);
    EXPECT_TRUE(done);
}

// Mend: a player with too short a list is skipped; the others keep their own clip names.
TEST_F(UiAnimatorTest, APlayerWithoutAHideClipIsSkippedAndNoClipAtAllLastsNoTime) {
    struct Case {
        std::vector<int> listLengths;  // clips per player; the hide clip is at index 1
        float duration;
    };
    // Clip k of player p lasts 0.1 * (p + k + 1). In the first row player 0's clip 1 gives 0.1 * 2
    // = 0.2, though player 2's lasts 0.4; in the second, player 1's gives 0.1 * 3 = 0.3.
    const Case cases[] = {
        {{2, 1, 2}, 0.2f},   // the middle player lacks it
        {{1, 2}, 0.3f},      // the first lacks it: the next one times the hide
        {{1, 0}, 0.0f},      // nobody has it
        {{}, 0.0f},          // no player at all
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(n);
        std::vector<ClipPlayer*> players;
        HideAnimator* hide = nullptr;
        Scene([&](Engine& e) {
            GameObject& panel = e.CreateObject("Panel");
            for (std::size_t p = 0; p < c.listLengths.size(); ++p) {
                std::vector<const Clip*> clips;
                for (int k = 0; k < c.listLengths[p]; ++k)
                    clips.push_back(TestClip("P" + std::to_string(p) + "C" + std::to_string(k), 0.1f * static_cast<float>(p + k + 1) - (p == 0 ? 0.0f : 0.0f)));
                players.push_back(&e.CreateObject("Player", &panel.transform).AddComponent<ClipPlayer>(clips));
            }
            hide = &panel.AddComponent<HideAnimator>(players, 1);
        }, "Hide" + std::to_string(n++));
        EXPECT_NEAR(hide->Duration(), c.duration, 1e-6);
        // The names keep one entry per player, empty for a skipped one, so index p means the same
        // player in both lists. For lengths 2, 1, 2 they are P0C1, an empty name and P2C1.
        ASSERT_EQ(hide->HideAnimationNames().size(), players.size());
        for (std::size_t p = 0; p < players.size(); ++p)
            EXPECT_EQ(hide->HideAnimationNames()[p], c.listLengths[p] > 1 ? "P" + std::to_string(p) + "C1" : "");
        hide->StartRoutine(hide->PlayAnim());
        for (std::size_t p = 0; p < players.size(); ++p)
            EXPECT_EQ(players[p]->CurrentClip() != nullptr, c.listLengths[p] > 1);
        // A list that is too short is an accepted setup, so skipping its player must not be logged
        // as an error.
        EXPECT_EQ(log.ErrorCount(), 0);
    }
}

TEST_F(UiAnimatorTest, TheCoinShowsForTheLengthOfItsClipWhateverThePlayerPlays) {
    CoinAnimation* coin = nullptr;
    GameObject* picture = nullptr;
    Scene([&](Engine& e) {
        GameObject& object = e.CreateObject("CoinAnimation");
        picture = &e.CreateObject("Coin", &object.transform);
        // Hidden beforehand, so that finding it active after the routine starts shows the routine
        // switched it on.
        picture->SetActive(false);
        CoinAnimation::Fields fields;
        fields.coin = picture;
        fields.animationClip = TestClip("CoinTimer", 0.5f);
        // Four times as long as the coin's own clip: if the player's clip timed the coin, it would
        // stay for 2 seconds instead of 0.5.
        const Clip* longer = TestClip("CoinSpin", 2.0f);
        fields.anim = &picture->AddComponent<ClipPlayer>(std::vector<const Clip*>{longer}, "CoinSpin");
        coin = &object.AddComponent<CoinAnimation>(fields);
    });
    // Taken before the routine starts, so the whole showing is measured. The loop below gives up
    // after 3 seconds, which makes a coin that never hides fail the check instead of hanging the
    // test.
    const double start = Now();
    coin->StartRoutine(coin->AnimationPlay());
    EXPECT_TRUE(picture->ActiveSelf());
    while (picture->ActiveSelf() && Now() - start < 3) Frames(1);
    // The loop looks only after whole frames, so the measured time may be off by one fixed step;
    // the small extra absorbs rounding.
    EXPECT_NEAR(Now() - start, 0.5, engine->FixedStep() + 1e-6);
}

}  // namespace
