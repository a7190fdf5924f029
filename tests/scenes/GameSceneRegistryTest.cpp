// The game scene's UI object registry: an element of the layout marked with `uiObjectKey` is
// found under its key once the scene has started (inactive popups included), a key nothing
// marks is an error, a later load of the scene brings its own registry, and a key that is not
// one is refused at load naming the file and the field.
#include <gtest/gtest.h>

#include <string>

#include "platform/GameObject.h"
#include "platform/JsonAsset.h"
#include "scenes/SceneLayout.h"
#include "support/GameFixture.h"
#include "ui/UIObjectRegistry.h"

namespace {

UiElementLayout* Element(UiElementLayout& node, const std::string& name) {
    if (node.name == name) return &node;
    for (UiElementLayout& child : node.children)
        if (UiElementLayout* found = Element(child, name)) return found;
    return nullptr;
}

class GameSceneRegistryTest : public GameFixture {
protected:
    void Mark(const char* name, UIObjectKey key) {
        UiElementLayout* element = Element(assets.game.canvas.root, name);
        ASSERT_NE(element, nullptr) << name;
        element->uiObjectKey = key;
    }
};

TEST_F(GameSceneRegistryTest, TheMarkedElementsOfTheLayoutAreFoundByTheirKeys) {
    Mark("SettingsButton", UIObjectKey::STORE_BUTTON);   // on the HUD
    Mark("PauseBackButton", UIObjectKey::QUEST_BUTTON);  // in the pause popup, hidden at the start
    StartScene();
    ASSERT_NE(UIObjectRegistry::Instance, nullptr);
    const UIObjectRegistry& registry = *UIObjectRegistry::Instance;
    EXPECT_EQ(registry.Get(UIObjectKey::STORE_BUTTON), engine->FindObject("SettingsButton"));
    EXPECT_EQ(registry.Get(UIObjectKey::QUEST_BUTTON), engine->FindObject("PauseBackButton"));
    EXPECT_FALSE(engine->FindObject("PauseBackButton")->ActiveInHierarchy());
    EXPECT_THROW(registry.Get(UIObjectKey::CRAFT_BUTTON), UIObjectKeyNotFound);
}

TEST_F(GameSceneRegistryTest, ALaterLoadOfTheSceneBringsItsOwnRegistry) {
    Mark("SettingsButton", UIObjectKey::STORE_BUTTON);
    StartScene();
    ASSERT_NE(UIObjectRegistry::Instance, nullptr);
    const GameObject* before = UIObjectRegistry::Instance->Get(UIObjectKey::STORE_BUTTON);
    const ObjectHandle old = before->Handle();
    engine->LoadScene("Game");
    Frames(2);  // loaded at the end of the first frame, started in the second
    ASSERT_NE(UIObjectRegistry::Instance, nullptr);
    EXPECT_EQ(engine->Resolve(old), nullptr);
    GameObject* now = UIObjectRegistry::Instance->Get(UIObjectKey::STORE_BUTTON);
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(now, engine->FindObject("SettingsButton"));
}

TEST(SceneLayoutTest, AUiObjectKeyThatIsNotOneIsRefusedNamingTheField) {
    struct Case {
        const char* value;
        const char* message;
    };
    const Case cases[] = {
        {"13", "scenes/Test.json: /canvas/root/uiObjectKey: expected an integer from 0 to 12"},
        {"-1", "scenes/Test.json: /canvas/root/uiObjectKey: expected an integer from 0 to 12"},
        {"\"STORE_BUTTON\"", "scenes/Test.json: /canvas/root/uiObjectKey: expected an integer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        const std::string text =
            std::string(R"({"canvas": {"root": {"name": "Root", "uiObjectKey": )") + c.value + "}}}";
        try {
            CanvasLayout::FromJson(JsonAsset::Parse(text, "scenes/Test.json"), "/canvas");
            ADD_FAILURE() << "accepted";
        } catch (const AssetError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
    const JsonAsset marked = JsonAsset::Parse(R"({"canvas": {"root": {"name": "Root", "uiObjectKey": 0}}})", "x");
    EXPECT_EQ(CanvasLayout::FromJson(marked, "/canvas").root.uiObjectKey, UIObjectKey::None);
}

}  // namespace
