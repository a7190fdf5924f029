// Check-box groups (the last clicked box is the one on, whatever order the group and its
// boxes woke in) and the UI object registry (markers on active and inactive objects, missing
// keys, duplicate keys, destroyed objects, a second registry).
#include <gtest/gtest.h>

#include "effects/FxFixture.h"
#include "platform/ui/Button.h"
#include "ui/CheckBox.h"
#include "ui/CheckBoxButton.h"
#include "ui/RegisterUIObject.h"
#include "ui/UIObjectRegistry.h"

namespace {

// Builds scenes of check boxes or of marked objects, presses buttons or queries the registry, and
// compares what is shown or found. For check boxes, Group records each box's button and mark in
// matching positions, the test presses buttons by index, and Shown turns the marks into a string
// of digits. The registry tests place the markers first and the registry after them, then ask it
// through its static Instance. Scene comes from the shared fixture and runs the given builder, so
// pointers set inside it are used only afterwards.
class CheckBoxTest : public FxFixture {
protected:
    std::vector<Button*> buttons;
    std::vector<GameObject*> marks;  // the on-object of each box

    void Group(Engine& e, bool groupFirst) {
        // The CheckBox component is added last in either order, since it takes the finished list
        // of boxes. What groupFirst changes is whether the group's object is created before or
        // after the boxes.
        auto makeGroup = [&] { return &e.CreateObject("Group"); };
        GameObject* group = groupFirst ? makeGroup() : nullptr;
        std::vector<CheckBoxButton*> boxes;
        for (int i = 0; i < 3; ++i) {
            GameObject& object = e.CreateObject("Box" + std::to_string(i));
            buttons.push_back(&object.AddComponent<Button>());
            GameObject& mark = e.CreateObject("Check", &object.transform);
            // Marks start hidden, so a group without clicks must read "000".
            mark.SetActive(false);
            marks.push_back(&mark);
            boxes.push_back(&object.AddComponent<CheckBoxButton>(buttons.back(), std::vector<GameObject*>{&mark}));
        }
        if (!group) group = makeGroup();
        group->AddComponent<CheckBox>(boxes);
    }
    // One digit per box in creation order, 1 for a visible mark: "010" means that only the middle
    // box is on.
    std::string Shown() const {
        std::string on;
        for (const GameObject* mark : marks) on += mark->ActiveSelf() ? '1' : '0';
        return on;
    }
};

TEST_F(CheckBoxTest, OnlyTheLastClickedBoxIsOn) {
    struct Case {
        std::vector<int> clicks;
        const char* shown;
    };
    // {1, 1} shows that a second click on the same box keeps it on instead of toggling it; {2, 0}
    // shows that the choice can also move back to an earlier box.
    const Case cases[] = {{{}, "000"}, {{1}, "010"}, {{1, 1}, "010"}, {{1, 2}, "001"}, {{2, 0}, "100"}};
    for (const bool groupFirst : {true, false}) {
        int n = 0;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(groupFirst ? "group first, " : "boxes first, ") + c.shown);
            // Group appends to both lists. Without clearing, the indices and Shown would still
            // refer to the boxes of the previous case.
            buttons.clear();
            marks.clear();
            // The flag and the counter give each of the ten scenes its own name: "Boxes10" to
            // "Boxes14", then "Boxes00" to "Boxes04".
            Scene([&](Engine& e) { Group(e, groupFirst); }, "Boxes" + std::to_string(groupFirst) + std::to_string(n++));
            for (const int click : c.clicks) buttons[static_cast<std::size_t>(click)]->Press();
            EXPECT_EQ(Shown(), c.shown);
        }
    }
}

class UIObjectRegistryTest : public FxFixture {};

TEST_F(UIObjectRegistryTest, MarkedObjectsAreFoundByKeyAlsoOnInactivePanels) {
    GameObject* store = nullptr;
    GameObject* quest = nullptr;
    Scene([&](Engine& e) {
        GameObject& panel = e.CreateObject("Panel");
        store = &e.CreateObject("Store", &panel.transform);
        store->AddComponent<RegisterUIObject>(UIObjectKey::STORE_BUTTON);
        // Switched off before the registry is even created, so the registry has to find a marker
        // whose parent is inactive.
        panel.SetActive(false);
        quest = &e.CreateObject("Quest");
        quest->AddComponent<RegisterUIObject>(UIObjectKey::QUEST_BUTTON);
        e.CreateObject("Registry").AddComponent<UIObjectRegistry>();
    });
    UIObjectRegistry* registry = UIObjectRegistry::Instance;
    ASSERT_NE(registry, nullptr);
    EXPECT_EQ(registry->Get(UIObjectKey::STORE_BUTTON), store);
    EXPECT_EQ(registry->Get(UIObjectKey::QUEST_BUTTON), quest);
    // Mend: a key nothing registered is a failure the caller can test.
    EXPECT_THROW(registry->Get(UIObjectKey::CRAFT_BUTTON), UIObjectKeyNotFound);
    EXPECT_EQ(registry->TryGet(UIObjectKey::CRAFT_BUTTON), nullptr);
    // Mend: a destroyed object reads as absent.
    engine->Destroy(*quest);
    // Destruction takes effect at the end of a frame, so one has to pass before the object reads
    // as gone.
    Frames(1);
    // Get returns null here but throws for a key that was never registered, so a caller of Get has
    // to handle both.
    EXPECT_EQ(registry->Get(UIObjectKey::QUEST_BUTTON), nullptr);
}

// Mend: a duplicate key keeps the first object, logs one error and the rest still register.
TEST_F(UIObjectRegistryTest, ADuplicateKeyKeepsTheFirstAndTheRestStillRegister) {
    GameObject* first = nullptr;
    GameObject* later = nullptr;
    Scene([&](Engine& e) {
        first = &e.CreateObject("First");
        first->AddComponent<RegisterUIObject>(UIObjectKey::STORE_BUTTON);
        e.CreateObject("Second").AddComponent<RegisterUIObject>(UIObjectKey::STORE_BUTTON);
        later = &e.CreateObject("Later");
        // None is a key like the others: it can be registered and looked up. Coming after the
        // duplicate, it also shows that registration goes on past the error.
        later->AddComponent<RegisterUIObject>(UIObjectKey::None);
        e.CreateObject("Registry").AddComponent<UIObjectRegistry>();
    });
    EXPECT_EQ(UIObjectRegistry::Instance->Get(UIObjectKey::STORE_BUTTON), first);
    EXPECT_EQ(UIObjectRegistry::Instance->Get(UIObjectKey::None), later);
    // Exactly one error for the whole scene, so registering under None logs nothing.
    EXPECT_EQ(log.ErrorCount(), 1);
}

TEST_F(UIObjectRegistryTest, ASecondRegistryLeavesTheFirstInChargeAndRegistersNothing) {
    UIObjectRegistry* second = nullptr;
    Scene([&](Engine& e) {
        e.CreateObject("Quest").AddComponent<RegisterUIObject>(UIObjectKey::QUEST_BUTTON);
        e.CreateObject("Registry").AddComponent<UIObjectRegistry>();
        second = &e.CreateObject("Registry2").AddComponent<UIObjectRegistry>();
    });
    EXPECT_NE(UIObjectRegistry::Instance, second);
    // The quest marker was there before either registry, so the second one is empty because it
    // stood down, not for want of markers.
    EXPECT_FALSE(second->Has(UIObjectKey::QUEST_BUTTON));
    EXPECT_FALSE(second->Enabled());
    EXPECT_TRUE(UIObjectRegistry::Instance->Has(UIObjectKey::QUEST_BUTTON));
}

}  // namespace
