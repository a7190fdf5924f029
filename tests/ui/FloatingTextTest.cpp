// Floating texts and icons: the amount text's words, rise and end; the thrown icon's arch;
// the icon shower before and after its icon; the on/off groups.
#include <gtest/gtest.h>

#include "effects/FxFixture.h"
#include "platform/Prefab.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "ui/GetCoinAmountTextDisplay.h"
#include "ui/HumanIconShower.h"
#include "ui/OnOffShower.h"

namespace {

// Drives floating texts, a thrown icon and on/off groups through the engine clock and checks
// positions, visibility and lifetime. Tests that need a canvas build it with MakeCanvas inside the
// scene builder; MakeText then hangs a text under it in the running scene, so it must come after
// Scene. Formatting and the arch are also checked directly through static functions, without a
// scene. Objects expected to disappear are followed by handle, because a pointer to them would
// dangle.
class FloatingTextTest : public FxFixture {
protected:
    GameObject* canvas = nullptr;
    void MakeCanvas(Engine& e) {
        canvas = &e.CreateObject("Canvas");
        canvas->AddComponent<RectTransform>();
        canvas->AddComponent<Canvas>();
    }
    GetCoinAmountTextDisplay& MakeText(float lifeTime, float startHeight, float endHeight) {
        GameObject& object = engine->CreateObject("CoinText", &canvas->transform);
        object.AddComponent<RectTransform>();
        // The label is an argument of the call, so it exists before the display that writes into
        // it. The times and heights are set afterwards and must be in place before Show.
        auto& text = object.AddComponent<GetCoinAmountTextDisplay>(&object.AddComponent<Label>());
        text.lifeTime = lifeTime;
        text.startHeight = startHeight;
        text.endHeight = endHeight;
        return text;
    }
};

TEST_F(FloatingTextTest, AmountsAreWrittenInTheirShortestPlainForm) {
    struct Case {
        double amount;
        const char* text;
    };
    // 3.0 must lose its fraction and 1234567 must keep all its digits, where a default stream
    // would switch to an exponent after six.
    for (const Case c : {Case{2.5, "+2.5$"}, Case{100, "+100$"}, Case{0.25, "+0.25$"}, Case{3.0, "+3$"}, Case{1234567, "+1234567$"}})
        EXPECT_EQ(GetCoinAmountTextDisplay::FormatAmount(c.amount), c.text);
}

TEST_F(FloatingTextTest, TheTextRisesWithAnEaseAndIsDestroyedWhenItsTimeIsUp) {
    Scene([&](Engine& e) { MakeCanvas(e); });
    auto& text = MakeText(1, 10, 50);
    auto* rect = text.GetComponent<RectTransform>();
    const ObjectHandle handle = text.GetGameObject().Handle();
    text.Show(2.5, {100, 200, 0});
    EXPECT_EQ(text.amountText->Text(), "+2.5$");
    // Show places the text at once, before any frame: the given y of 200 plus the start height of
    // 10.
    EXPECT_EQ(rect->anchoredPosition, (Vec2{100, 210}));
    Seconds(0.5);
    // The 25 is half of endHeight. Midway between 210 and 250 would be 230, which the tolerance of
    // 0.5 rules out.
    EXPECT_NEAR(rect->anchoredPosition.y, 235, 0.5);  // half-way: 25 units above its first place
    // Now 0.95 s of the 1 s life are over and the text must still exist; the next 0.1 s carries it
    // past the end.
    Seconds(0.45);
    EXPECT_NE(engine->Resolve(handle), nullptr);
    Seconds(0.1);
    EXPECT_EQ(engine->Resolve(handle), nullptr);
}

// Mend: a life of 0, even with the clock stopped, ends at once and never places at NaN.
TEST_F(FloatingTextTest, ATextOfNoLifeWithTheClockStoppedIsDoneAtOnce) {
    Scene([&](Engine& e) { MakeCanvas(e); });
    // With no life and no elapsed time, a plain share of elapsed over life would be 0 / 0, which
    // is NaN.
    engine->SetTimeScale(0);
    auto& text = MakeText(0, 10, 50);
    const ObjectHandle handle = text.GetGameObject().Handle();
    text.Show(1, {5, 5, 0});
    // Read before the frame runs, since the text is gone after it.
    const Vec2 at = text.GetComponent<RectTransform>()->anchoredPosition;
    EXPECT_FALSE(std::isnan(at.x) || std::isnan(at.y));
    Frames(1);
    EXPECT_EQ(engine->Resolve(handle), nullptr);
}

TEST_F(FloatingTextTest, TheThrownIconFliesAnArchTwoHundredUnitsToTheLeft) {
    struct Case {
        float u;
        Vec2 point;
    };
    // x falls evenly by 200 while y rises and returns by 400 * u * (1 - u): at u = 0.25 that is
    // 300 - 50 = 250 and 100 + 75 = 175, with the top of 200 at u = 0.5.
    for (const Case c : {Case{0, {300, 100}}, Case{0.25f, {250, 175}}, Case{0.5f, {200, 200}}, Case{1, {100, 100}}}) {
        const Vec2 p = HumanIconShower::ArcPoint({300, 100}, c.u);
        EXPECT_NEAR(p.x, c.point.x, 1e-3);
        EXPECT_NEAR(p.y, c.point.y, 1e-3);
    }
    Prefab icon{"Icon", {}, 0, {1, 1, 1}, true, [](GameObject& root) {
        root.AddComponent<RectTransform>().anchoredPosition = {300, 100};
        root.AddComponent<Image>();
    }};
    HumanIconShower* shower = nullptr;
    Scene([&](Engine& e) {
        MakeCanvas(e);
        shower = &e.CreateObject("Shower").AddComponent<HumanIconShower>(&icon, &canvas->transform);
    });
    // Initialize has to come first, as it creates the icon, which stays hidden until Show.
    shower->Initialize();
    shower->Show();
    shower->StartRoutine(shower->IconThrow({0, 0, 0}, 0.5f));
    Seconds(0.6);
    // The icon lands 200 units left of the prefab's own {300, 100}, not of the zero vector passed
    // to IconThrow. The 0.6 s outlast the throw's 0.5.
    EXPECT_EQ(shower->Icon()->GetComponent<RectTransform>()->anchoredPosition, (Vec2{100, 100}));
}

// Mend: before the icon exists every operation does nothing; destroying the shower takes it.
TEST_F(FloatingTextTest, TheShowerDoesNothingBeforeItsIconAndTakesItAlongWhenDestroyed) {
    Prefab icon{"Icon", {}, 0, {1, 1, 1}, true, [](GameObject& root) {
        root.AddComponent<RectTransform>();
        root.AddComponent<Image>();
    }};
    HumanIconShower* shower = nullptr;
    Scene([&](Engine& e) {
        MakeCanvas(e);
        shower = &e.CreateObject("Shower").AddComponent<HumanIconShower>(&icon, &canvas->transform);
    });
    shower->Show();
    shower->Hide();
    shower->SetPosition({1, 2, 0});
    shower->SetIconSprite(engine->Sprites().Find("fx/Star"));
    shower->StartRoutine(shower->IconThrow({}, 0.5f));
    shower->DestroyIcon();
    // Gives the routine started without an icon frames to run in, so a late failure would show up
    // in the log.
    Frames(2);
    EXPECT_EQ(shower->Icon(), nullptr);
    EXPECT_EQ(log.ErrorCount(), 0);

    shower->Initialize();
    ASSERT_NE(shower->Icon(), nullptr);
    EXPECT_FALSE(shower->Icon()->ActiveSelf());
    shower->SetIconSprite(engine->Sprites().Find("fx/Star"));
    EXPECT_EQ(shower->Icon()->GetComponent<Image>()->sprite, engine->Sprites().Find("fx/Star"));
    // Taken while the shower is alive, because Icon() can't be asked once its object is destroyed.
    const ObjectHandle iconHandle = shower->Icon()->Handle();
    engine->Destroy(shower->GetGameObject());
    Frames(1);
    EXPECT_EQ(engine->Resolve(iconHandle), nullptr);
}

TEST_F(FloatingTextTest, OnAndOffShowOneGroupAndHideTheOtherTheSecondGroupLast) {
    std::vector<GameObject*> on, off;
    OnOffShower* shower = nullptr;
    Scene([&](Engine& e) {
        for (int i = 0; i < 2; ++i) on.push_back(&e.CreateObject("On"));
        for (int i = 0; i < 2; ++i) off.push_back(&e.CreateObject("Off"));
        // The shared object exposes the order of the two passes. Show(true) turns it on with the
        // first group and off again with the second; Show(false) does the reverse. With the groups
        // handled the other way round, the checks on off[0] would fail both times.
        on.push_back(off[0]);  // in both groups
        shower = &e.CreateObject("Shower").AddComponent<OnOffShower>(on, off);
    });
    shower->Show(true);
    EXPECT_TRUE(on[0]->ActiveSelf() && on[1]->ActiveSelf());
    EXPECT_FALSE(off[0]->ActiveSelf() || off[1]->ActiveSelf());
    shower->Show(false);
    EXPECT_FALSE(on[0]->ActiveSelf() || on[1]->ActiveSelf());
    EXPECT_TRUE(off[0]->ActiveSelf() && off[1]->ActiveSelf());
}

}  // namespace
