// The engine's draw registry: it lists exactly the cameras, canvases and world renderers a walk
// over every object and component would find, in the same order, whatever the scene does
// between frames (components enabled and disabled, objects switched off, moved under other
// parents, destroyed, scenes loaded), including hooks that switch things off as they wake.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Prefab.h"
#include "platform/Random.h"
#include "platform/SceneManager.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawRegistry.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/tilemap/TilemapRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "support/TempDir.h"

namespace {

// What a backend is to draw, each list in drawing-tie order: world renderers (sprites and tile
// maps together), cameras, canvases. Components are named "<object>#<component index>".
struct DrawLists {
    std::vector<std::string> world, cameras, canvases;
    bool operator==(const DrawLists&) const = default;
};

std::string NameOf(const Component& component) {
    const auto& all = component.GetGameObject().Components();
    const auto at = std::find_if(all.begin(), all.end(), [&](const auto& c) { return c.get() == &component; });
    return component.GetGameObject().name + "#" + std::to_string(at - all.begin());
}

// The search the registry replaces: every object in creation order, every component in its
// object's order, cast to each drawable type. `drawnOnly` keeps what shows in this frame: the
// object is active and not waiting to be destroyed, a sprite renderer has a sprite, a canvas
// is a root (its parent is no UI object).
DrawLists Walk(const Engine& engine, bool drawnOnly) {
    DrawLists lists;
    for (const auto& object : engine.Objects()) {
        if (drawnOnly && (object->IsDestroyPending() || !object->ActiveInHierarchy())) continue;
        for (const auto& component : object->Components()) {
            if (!component->IsActiveAndEnabled()) continue;
            const Component* c = component.get();
            if (const auto* sprite = dynamic_cast<const SpriteRenderer*>(c)) {
                if (!drawnOnly || sprite->sprite) lists.world.push_back(NameOf(*c));
            } else if (dynamic_cast<const TilemapRenderer*>(c)) {
                lists.world.push_back(NameOf(*c));
            } else if (dynamic_cast<const Camera*>(c)) {
                lists.cameras.push_back(NameOf(*c));
            } else if (dynamic_cast<const Canvas*>(c)) {
                const Transform* parent = object->transform.Parent();
                const bool root = !parent || !parent->GetGameObject().GetComponent<RectTransform>();
                if (!drawnOnly || root) lists.canvases.push_back(NameOf(*c));
            }
        }
    }
    return lists;
}

// What the registry lists; with `drawnOnly`, what it says is drawn in this frame.
DrawLists Listed(const Engine& engine, bool drawnOnly) {
    const DrawRegistry& registry = engine.Drawing();
    DrawLists lists;
    const auto copy = [drawnOnly](std::vector<std::string>& to, const auto& from) {
        for (const Component* c : from)
            if (!drawnOnly || DrawRegistry::IsDrawn(*c)) to.push_back(NameOf(*c));
    };
    copy(lists.world, registry.World());
    copy(lists.cameras, registry.Cameras());
    copy(lists.canvases, registry.Canvases());
    return lists;
}

// A component whose hooks meddle with its own object: flips the enabled flag of one of its
// drawable siblings whenever it is enabled or disabled, or switches its object off as soon as
// it is enabled.
class Meddler : public Component {
public:
    enum class Act { FlipSibling, SwitchObjectOff };
    Meddler(Act act, std::size_t sibling) : act(act), sibling(sibling) {}

    void OnEnable() override { Meddle(); }
    void OnDisable() override {
        if (act == Act::FlipSibling) Meddle();
    }

private:
    void Meddle() {
        if (act == Act::SwitchObjectOff) {
            GetGameObject().SetActive(false);
            return;
        }
        const auto& all = GetGameObject().Components();
        // Only drawables: two meddlers flipping each other would never stop.
        if (sibling < all.size() && all[sibling]->GetDrawKind() != DrawKind::None)
            all[sibling]->SetEnabled(!all[sibling]->Enabled());
    }

    Act act;
    std::size_t sibling;
};

// Random scene changes, the same for the same seed.
class Scenario {
public:
    Scenario(Engine& engine, uint64_t seed) : engine(engine), random(seed) {
        picture.name = "Picture";
        engine.Scenes().Register("Test", [this](Engine&) {
            for (int i = 0; i < 3; ++i) Make(nullptr);
        });
        engine.LoadSceneNow("Test");
    }

    // Makes one change and says what it was.
    std::string Change() {
        const int roll = random.Range(0, 100);
        GameObject* object = Pick();
        if (roll < 18 || !object) {
            GameObject& made = Make(random.Range(0, 2) == 0 ? object : nullptr);
            return "made " + made.name;
        }
        if (roll < 26) {
            AddOne(*object);
            return "added a component to " + object->name;
        }
        if (roll < 46) {
            const auto& all = object->Components();
            if (all.empty()) return "nothing";
            Component& c = *all[static_cast<std::size_t>(random.Range(0, static_cast<int32_t>(all.size())))];
            c.SetEnabled(!c.Enabled());
            return "flipped " + NameOf(c) + (c.Enabled() ? " on" : " off");
        }
        if (roll < 61) {
            object->SetActive(!object->ActiveSelf());
            return "switched " + object->name + (object->ActiveSelf() ? " on" : " off");
        }
        if (roll < 71) {
            GameObject* parent = random.Range(0, 4) == 0 ? nullptr : Pick();
            object->transform.SetParent(parent ? &parent->transform : nullptr, random.Range(0, 2) == 0);
            return "moved " + object->name + " under " + (parent ? parent->name : "nothing");
        }
        if (roll < 77) {
            engine.Destroy(*object);
            return "destroyed " + object->name;
        }
        if (roll < 85) {
            engine.StepFixed();
            return "stepped";
        }
        if (roll < 89) {
            GameObject& root = engine.Instantiate(MakePrefab(), random.Range(0, 2) == 0 ? &object->transform : nullptr);
            made.push_back(root.Handle());
            for (const Transform* child : root.transform.Children()) made.push_back(child->GetGameObject().Handle());
            return "instantiated " + root.name;
        }
        if (roll < 95) {
            if (auto* sprite = object->GetComponent<SpriteRenderer>()) {
                sprite->sprite = sprite->sprite ? nullptr : &picture;
                return "changed the sprite of " + NameOf(*sprite);
            }
            return "nothing";
        }
        if (roll < 98) {
            engine.DontDestroyOnLoad(*object);
            return "kept " + object->name + " over loads";
        }
        engine.LoadSceneNow("Test");
        return "loaded the scene";
    }

private:
    // A live object made earlier, or nullptr.
    GameObject* Pick() {
        std::erase_if(made, [this](ObjectHandle h) { return !engine.Resolve(h); });
        if (made.empty()) return nullptr;
        return engine.Resolve(made[static_cast<std::size_t>(random.Range(0, static_cast<int32_t>(made.size())))]);
    }

    GameObject& Make(GameObject* parent) {
        GameObject& object = engine.CreateObject("O" + std::to_string(++names), parent ? &parent->transform : nullptr);
        made.push_back(object.Handle());
        const int count = random.Range(1, 4);
        for (int i = 0; i < count; ++i) AddOne(object);
        return object;
    }

    void AddOne(GameObject& object) {
        const int roll = random.Range(0, 100);
        if (roll < 35)
            object.AddComponent<SpriteRenderer>(&picture);
        else if (roll < 42)
            object.AddComponent<SpriteRenderer>();
        else if (roll < 52)
            object.AddComponent<TilemapRenderer>();
        else if (roll < 60)
            object.AddComponent<Camera>();
        else if (roll < 70)
            object.AddComponent<Canvas>();
        else if (roll < 85)
            object.AddComponent<RectTransform>();
        else if (roll < 98)
            object.AddComponent<Meddler>(Meddler::Act::FlipSibling, static_cast<std::size_t>(random.Range(0, 4)));
        else
            object.AddComponent<Meddler>(Meddler::Act::SwitchObjectOff, 0);
    }

    // A root with a sprite over a UI child with a canvas (nested once the root is a UI object)
    // and a switched-off child with a camera; sometimes made switched off.
    Prefab MakePrefab() {
        Prefab prefab;
        prefab.name = "P" + std::to_string(++names);
        prefab.active = random.Range(0, 3) != 0;
        prefab.build = [this, name = prefab.name](GameObject& root) {
            root.AddComponent<SpriteRenderer>(&picture);
            GameObject& ui = engine.CreateObject(name + ".ui", &root.transform);
            ui.AddComponent<RectTransform>();
            ui.AddComponent<Canvas>();
            GameObject& off = engine.CreateObject(name + ".off", &root.transform);
            off.AddComponent<Camera>();
            off.SetActive(false);
        };
        return prefab;
    }

    Engine& engine;
    Random random;
    Sprite picture;
    std::vector<ObjectHandle> made;
    int names = 0;
};

TEST(DrawRegistryTest, ListsWhatAWalkOverEveryObjectFindsInTheSameOrder) {
    for (const uint64_t seed : {1u, 7u, 42u, 2024u, 90210u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        TempDir dir;
        Engine engine(EngineDef{seed, dir.Path(), {}, 1.0 / 60, false});
        Scenario scenario(engine, seed);
        for (int i = 0; i < 2500; ++i) {
            const std::string change = scenario.Change();
            SCOPED_TRACE("change " + std::to_string(i) + ": " + change);
            ASSERT_EQ(Listed(engine, false), Walk(engine, false));
            ASSERT_EQ(Listed(engine, true), Walk(engine, true));
        }
    }
}

TEST(DrawRegistryTest, ARendererSwitchedOffAndOnAgainKeepsItsPlaceInCreationOrder) {
    TempDir dir;
    Engine engine(EngineDef{0, dir.Path(), {}, 1.0 / 60, false});
    Sprite picture;
    GameObject& a = engine.CreateObject("A");
    SpriteRenderer& first = a.AddComponent<SpriteRenderer>(&picture);
    GameObject& b = engine.CreateObject("B");
    b.AddComponent<SpriteRenderer>(&picture);
    GameObject& c = engine.CreateObject("C");
    c.AddComponent<TilemapRenderer>();
    const std::vector<std::string> order{"A#0", "A#1", "B#0", "C#0"};

    a.AddComponent<SpriteRenderer>(&picture);  // added last, still drawn with its object
    EXPECT_EQ(Listed(engine, true).world, order);
    first.SetEnabled(false);
    first.SetEnabled(true);
    EXPECT_EQ(Listed(engine, true).world, order);
    a.SetActive(false);
    a.SetActive(true);
    EXPECT_EQ(Listed(engine, true).world, order);
    c.transform.SetParent(&a.transform);  // a parent does not change the order
    EXPECT_EQ(Listed(engine, true).world, order);
}

TEST(DrawRegistryTest, WhatIsSwitchedOffOrGoneIsNotListed) {
    struct Case {
        const char* what;
        void (*hide)(Engine& engine, GameObject& parent, GameObject& child);
        bool listed;  // still listed, though not drawn
    };
    const Case cases[] = {
        {"the parent switched off", [](Engine&, GameObject& parent, GameObject&) { parent.SetActive(false); }, false},
        {"the renderer disabled",
         [](Engine&, GameObject&, GameObject& child) { child.GetComponent<SpriteRenderer>()->SetEnabled(false); },
         false},
        {"moved under a switched-off object",
         [](Engine& engine, GameObject&, GameObject& child) {
             GameObject& off = engine.CreateObject("Off");
             off.SetActive(false);
             child.transform.SetParent(&off.transform);
         },
         false},
        {"the parent waiting to be destroyed",
         [](Engine& engine, GameObject& parent, GameObject&) { engine.Destroy(parent); }, true},
        {"the parent destroyed",
         [](Engine& engine, GameObject& parent, GameObject&) {
             engine.Destroy(parent);
             engine.StepFixed();
         },
         false},
        {"no sprite",
         [](Engine&, GameObject&, GameObject& child) { child.GetComponent<SpriteRenderer>()->sprite = nullptr; }, true},
        {"destroyed while a disable hook enables it again",
         [](Engine& engine, GameObject& parent, GameObject& child) {
             child.AddComponent<Meddler>(Meddler::Act::FlipSibling, 0);  // switches the sprite off now
             engine.Destroy(parent);
             engine.StepFixed();  // the meddler's disable hook switches the sprite on again
         },
         false},
    };
    Sprite picture;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        Engine engine(EngineDef{0, dir.Path(), {}, 1.0 / 60, false});
        GameObject& parent = engine.CreateObject("Parent");
        GameObject& child = engine.CreateObject("Child", &parent.transform);
        child.AddComponent<SpriteRenderer>(&picture);
        ASSERT_EQ(Listed(engine, true).world, std::vector<std::string>{"Child#0"});
        c.hide(engine, parent, child);
        ASSERT_EQ(engine.Drawing().World().size(), c.listed ? 1u : 0u);  // before anything listed is read
        EXPECT_TRUE(Listed(engine, true).world.empty());
    }
}

}  // namespace
