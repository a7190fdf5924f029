// The keyboard's focus on a menu of buttons: reading order (or a layout's own), Tab and
// Shift+Tab round the menu, arrows to the nearest button that way, Enter pressing the focused
// button once its menu has been open a moment, a pointer hiding the ring, and a popup taking
// the focus and giving it back.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Event.h"
#include "platform/GameObject.h"
#include "platform/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FocusNavigator.h"
#include "platform/ui/FocusScope.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "support/TempDir.h"

namespace {

// A 200 × 100 button centred at `at` (pixels from the screen's centre, y up) that counts
// its presses under its name.
Button& MakeButton(Engine& e, GameObject& parent, const std::string& name, Vec2 at,
                          std::vector<std::string>* presses = nullptr) {
    static std::vector<Event::Subscription> kept;  // the presses are counted for the test's life
    GameObject& object = e.CreateObject(name, &parent.transform);
    auto& rect = object.AddComponent<RectTransform>();
    rect.anchoredPosition = at;
    rect.sizeDelta = {200, 100};
    object.AddComponent<Image>();
    auto& button = object.AddComponent<Button>();
    if (presses) kept.push_back(button.onClick.Subscribe([presses, name] { presses->push_back(name); }));
    return button;
}

class FocusNavigatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine = std::make_unique<Engine>(EngineDef{0, dataDir.Path(), {}, 1.0 / 60, false});
        engine->GetScreen() = {2340, 1080};  // the canvas's reference size: one unit is one pixel
    }

    // A menu (a focus scope on a canvas) built by `build`, then one frame so everything started.
    void Menu(const std::function<void(Engine&, GameObject&)>& build) {
        engine->Scenes().Register("Menu", [build](Engine& e) {
            GameObject& canvas = e.CreateObject("Canvas");
            canvas.AddComponent<Canvas>();
            canvas.AddComponent<RectTransform>();
            canvas.AddComponent<FocusScope>();
            build(e, canvas);
        });
        ASSERT_TRUE(engine->LoadSceneNow("Menu"));
        engine->StepFixed();
    }

    void Press(Key key, bool shift = false) {
        Input& input = engine->GetInput();
        if (shift) input.QueueKey(Key::Shift, true);
        input.QueueKey(key, true);
        engine->StepFixed();
        input.QueueKey(key, false);
        if (shift) input.QueueKey(Key::Shift, false);
        engine->StepFixed();
    }

    std::string FocusName() const {
        const Button* focused = engine->Focus().Focused();
        return focused ? focused->GetGameObject().name : "none";
    }

    std::vector<std::string> OrderNames() {
        std::vector<std::string> names;
        for (const Button* button : engine->Focus().Order()) names.push_back(button->GetGameObject().name);
        return names;
    }

    void Seconds(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) engine->StepFixed();
    }

    TempDir dataDir;
    std::unique_ptr<Engine> engine;
};

// Three rows, laid out of order: the top row's buttons sit a little apart in height (a row
// holds centres within half a button's height), and the middle one is made first.
void Grid(Engine& e, GameObject& canvas, std::vector<std::string>* presses = nullptr) {
    MakeButton(e, canvas, "Middle", {0, 0}, presses);
    MakeButton(e, canvas, "TopRight", {300, 320}, presses);
    MakeButton(e, canvas, "TopLeft", {-300, 290}, presses);
    MakeButton(e, canvas, "Bottom", {-300, -300}, presses);
}

}  // namespace

TEST_F(FocusNavigatorTest, ButtonsAreInReadingOrderUnlessTheLayoutGivesAnOrder) {
    Menu([](Engine& e, GameObject& canvas) { Grid(e, canvas); });
    EXPECT_EQ(OrderNames(), (std::vector<std::string>{"TopLeft", "TopRight", "Middle", "Bottom"}));

    engine->FindObject("Bottom")->GetComponent<Button>()->focusOrder = -1;
    engine->FindObject("TopLeft")->GetComponent<Button>()->focusOrder = 1;
    EXPECT_EQ(OrderNames(), (std::vector<std::string>{"Bottom", "TopRight", "Middle", "TopLeft"}));
}

TEST_F(FocusNavigatorTest, TheFirstKeyShowsTheRingAndTabGoesRoundBothWays) {
    Menu([](Engine& e, GameObject& canvas) { Grid(e, canvas); });
    EXPECT_EQ(FocusName(), "none");
    EXPECT_FALSE(engine->Focus().Ring());

    Press(Key::Tab);
    EXPECT_EQ(FocusName(), "TopLeft");  // shown, not moved
    EXPECT_TRUE(engine->Focus().Ring());
    const std::vector<std::string> forward = {"TopRight", "Middle", "Bottom", "TopLeft"};
    for (const std::string& name : forward) {
        Press(Key::Tab);
        EXPECT_EQ(FocusName(), name);
    }
    Press(Key::Tab, true);
    EXPECT_EQ(FocusName(), "Bottom");  // Shift+Tab wraps back from the first
}

TEST_F(FocusNavigatorTest, AnArrowGoesToTheNearestButtonThatWayOrStays) {
    Menu([](Engine& e, GameObject& canvas) { Grid(e, canvas); });
    Press(Key::Down);
    ASSERT_EQ(FocusName(), "TopLeft");
    struct Case {
        Key key;
        const char* to;
    };
    // A sideways offset counts twice: from Middle, Left is TopLeft (300 along, 290 aside) over
    // Bottom (300, 300); from TopLeft, Down is Bottom straight under it rather than Middle,
    // nearer but aside.
    const Case moves[] = {{Key::Right, "TopRight"}, {Key::Right, "TopRight"}, {Key::Down, "Middle"},
                          {Key::Left, "TopLeft"},   {Key::Down, "Bottom"},    {Key::Down, "Bottom"},
                          {Key::Up, "TopLeft"},     {Key::Right, "TopRight"}, {Key::Left, "TopLeft"}};
    for (const Case& move : moves) {
        Press(move.key);
        EXPECT_EQ(FocusName(), move.to) << KeyName(move.key);
    }
}

TEST_F(FocusNavigatorTest, EnterPressesTheFocusedButtonOnlyOnceTheMenuHasBeenOpenAMoment) {
    std::vector<std::string> presses;
    Menu([&](Engine& e, GameObject& canvas) { Grid(e, canvas, &presses); });
    Press(Key::Enter);  // shows the ring
    Press(Key::Tab);
    Press(Key::Enter);  // too soon after the menu opened
    EXPECT_TRUE(presses.empty());
    Seconds(FocusNavigator::PRESS_GUARD_SECONDS);
    Press(Key::Enter);
    Press(Key::Space);
    EXPECT_EQ(presses, (std::vector<std::string>{"TopRight", "TopRight"}));
}

TEST_F(FocusNavigatorTest, APointerHidesTheRingAndTheNextKeyBringsItBackWhereItWas) {
    Menu([](Engine& e, GameObject& canvas) { Grid(e, canvas); });
    Press(Key::Tab);
    Press(Key::Tab);
    ASSERT_EQ(FocusName(), "TopRight");
    engine->GetInput().QueuePointer({PointerEvent::Type::Move, {10, 10}, 0});
    engine->StepFixed();
    EXPECT_EQ(FocusName(), "none");
    Press(Key::Tab);
    EXPECT_EQ(FocusName(), "TopRight");
}

TEST_F(FocusNavigatorTest, APopupTakesTheFocusWhileOpenAndGivesItBack) {
    GameObject* popup = nullptr;
    std::vector<std::string> presses;
    Menu([&](Engine& e, GameObject& canvas) {
        Grid(e, canvas, &presses);
        popup = &e.CreateObject("Popup", &canvas.transform);
        popup->AddComponent<RectTransform>().Stretch();
        popup->AddComponent<Image>();  // its dim background covers the menu
        popup->AddComponent<FocusScope>();
        MakeButton(e, *popup, "Close", {0, -200}, &presses);
        MakeButton(e, *popup, "Ok", {0, 200}, &presses);
        popup->SetActive(false);
    });
    Press(Key::Tab);
    Press(Key::Tab);
    ASSERT_EQ(FocusName(), "TopRight");

    popup->SetActive(true);  // opened while the keys are in use: its first button at once
    engine->StepFixed();
    EXPECT_EQ(FocusName(), "Ok");
    EXPECT_EQ(OrderNames(), (std::vector<std::string>{"Ok", "Close"}));
    Seconds(FocusNavigator::PRESS_GUARD_SECONDS);
    Press(Key::Down);
    Press(Key::Enter);
    EXPECT_EQ(presses, (std::vector<std::string>{"Close"}));

    popup->SetActive(false);
    engine->StepFixed();
    EXPECT_EQ(FocusName(), "TopRight");
}

TEST_F(FocusNavigatorTest, WithoutAScopeNothingIsFocused) {
    Menu([](Engine& e, GameObject& canvas) {
        Grid(e, canvas);
        canvas.GetComponent<FocusScope>()->SetEnabled(false);
    });
    Press(Key::Tab);
    Press(Key::Down);
    EXPECT_EQ(FocusName(), "none");
    EXPECT_TRUE(engine->Focus().Order().empty());
}

// A switch shows its other button in the place of the one pressed: the ring stays there,
// rather than jumping back to the menu's first button.
TEST_F(FocusNavigatorTest, AFocusedButtonThatGoesLeavesTheRingOnTheNearestOne) {
    GameObject* other = nullptr;
    Menu([&](Engine& e, GameObject& canvas) {
        Grid(e, canvas);
        other = &MakeButton(e, canvas, "MiddleOff", {0, 10}).GetGameObject();
        other->SetActive(false);
    });
    Press(Key::Tab);
    Press(Key::Tab);
    Press(Key::Tab);
    ASSERT_EQ(FocusName(), "Middle");
    engine->FindObject("Middle")->SetActive(false);
    other->SetActive(true);
    engine->StepFixed();
    EXPECT_EQ(FocusName(), "MiddleOff");
}

// A screen whose arrows swipe a board (the game's HUD): only Tab brings the ring, the swipe
// keys hide it and leave it hidden, Enter presses nothing without it, and a popup closing over
// it while the keys are in use does not bring it up by itself. A button that is not focusable
// is passed by.
TEST_F(FocusNavigatorTest, InAScopeWithoutArrowKeysOnlyTabShowsTheRingAndASwipeHidesIt) {
    GameObject* popup = nullptr;
    std::vector<std::string> presses;
    Menu([&](Engine& e, GameObject& canvas) {
        canvas.GetComponent<FocusScope>()->arrowKeys = false;
        Grid(e, canvas, &presses);
        e.FindObject("Middle")->GetComponent<Button>()->focusable = false;
        popup = &e.CreateObject("Popup", &canvas.transform);
        popup->AddComponent<RectTransform>().Stretch();
        popup->AddComponent<Image>();
        popup->AddComponent<FocusScope>();
        MakeButton(e, *popup, "Ok", {0, 200});
        popup->SetActive(false);
    });
    Seconds(FocusNavigator::PRESS_GUARD_SECONDS);
    for (const Key key : {Key::Down, Key::Enter, Key::Space, Key::W}) {
        Press(key);
        EXPECT_EQ(FocusName(), "none") << KeyName(key);
    }
    EXPECT_TRUE(presses.empty());
    EXPECT_EQ(OrderNames(), (std::vector<std::string>{"TopLeft", "TopRight", "Bottom"}));

    Press(Key::Tab);
    EXPECT_EQ(FocusName(), "TopLeft");
    Press(Key::Tab);
    Press(Key::Tab);
    EXPECT_EQ(FocusName(), "Bottom");
    Press(Key::Enter);
    EXPECT_EQ(presses, (std::vector<std::string>{"Bottom"}));
    for (const Key key : {Key::Up, Key::A}) {
        Press(Key::Tab);
        ASSERT_NE(FocusName(), "none");
        Press(key);
        EXPECT_EQ(FocusName(), "none") << KeyName(key);
    }
    Press(Key::Enter);
    EXPECT_EQ(presses.size(), 1u);

    popup->SetActive(true);  // a popup's own scope keeps the arrows and shows its ring at once
    engine->StepFixed();
    EXPECT_EQ(FocusName(), "Ok");
    popup->SetActive(false);
    engine->StepFixed();
    EXPECT_EQ(FocusName(), "none");
    Press(Key::Tab);
    EXPECT_NE(FocusName(), "none");
}
