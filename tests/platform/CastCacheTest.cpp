// Component look-ups answer as dynamic_cast does, the first time a pair of classes is met and
// every time after (when the answer is remembered), and past a full table of remembered pairs.
#include <gtest/gtest.h>

#include <cstddef>
#include <utility>

#include "platform/CastCache.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "support/TempDir.h"

namespace {

// A second base whose part of the object does not start where the component's does.
class Listener {
public:
    virtual ~Listener() = default;
    int heard = 0;
};

class Body : public Component {};
class Ball : public Body {};
class Switch : public Component, public Listener {};
class Marker : public Component {};

template <std::size_t N>
class Numbered : public Component {};

TEST(CastCacheTest, GetComponentAnswersAsDynamicCastEveryTime) {
    TempDir dir;
    Engine engine{EngineDef{0, dir.Path(), {}, 1.0 / 60, false}};
    GameObject& object = engine.CreateObject("Thing");
    Marker& marker = object.AddComponent<Marker>();
    Ball& ball = object.AddComponent<Ball>();
    Switch& toggle = object.AddComponent<Switch>();
    GameObject& bare = engine.CreateObject("Bare");
    bare.AddComponent<Marker>();

    struct Case {
        const char* what;
        const void* found;
        const void* expected;
    };
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        const Case cases[] = {
            {"the class itself", object.GetComponent<Ball>(), &ball},
            {"a base class: the first component of it", object.GetComponent<Body>(), &ball},
            {"Component: the first component", object.GetComponent<Component>(), &marker},
            {"a second base, at its own address", object.GetComponent<Listener>(), static_cast<Listener*>(&toggle)},
            {"a class the object lacks", bare.GetComponent<Ball>(), nullptr},
            {"a second base the object lacks", bare.GetComponent<Listener>(), nullptr},
            {"the engine's search", engine.FindComponent<Listener>(), static_cast<Listener*>(&toggle)},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            EXPECT_EQ(c.found, c.expected);
        }
    }
    object.GetComponent<Listener>()->heard = 3;
    EXPECT_EQ(toggle.heard, 3);
}

// More pairs than the table holds: the pairs it could not keep are cast each time, and right.
template <std::size_t N>
void AskTwice(CastCache& casts) {
    Numbered<N> component;
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(casts.As<Component>(component), &component);
        EXPECT_EQ(casts.As<Body>(component), nullptr);
        EXPECT_EQ(casts.As<Listener>(component), nullptr);
    }
}

template <std::size_t... N>
void AskEveryPair(CastCache& casts, std::index_sequence<N...>) {
    (AskTwice<N>(casts), ...);
}

TEST(CastCacheTest, AFullTableStillAnswers) {
    CastCache casts;
    AskEveryPair(casts, std::make_index_sequence<300>());
    EXPECT_EQ(casts.Pairs(), CastCache::MAX_PAIRS);
    Ball ball;
    EXPECT_EQ(casts.As<Body>(ball), &ball);
    EXPECT_EQ(casts.As<Marker>(ball), nullptr);
}

}  // namespace
