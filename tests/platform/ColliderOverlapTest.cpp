// When two trigger colliders overlap: box-box, box-circle and circle-circle tables, with
// offsets and scale. Shapes are closed, so colliders whose edges just touch overlap. Each case
// is checked both by the shapes and by the contact delivered in a frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "support/TempDir.h"

namespace {

// Counts the entries delivered to its own object, so a check can tell one delivery from none and
// from a repeat.
struct Touches : Component {
    int count = 0;
    void OnTriggerEnter2D(Collider2D&) override { ++count; }
};

// One record describes either kind of collider, so a table row can pair a box with a circle as
// easily as two of a kind. The flag decides how the size is read.
struct Shape {
    bool circle;
    Vec2 size;  // box size, or (radius, unused)
    Vec2 offset;
    Vec3 position;
    Vec3 scale{1, 1, 1};
};

Shape Box(Vec2 size, Vec3 position, Vec2 offset = {}, Vec3 scale = {1, 1, 1}) { return {false, size, offset, position, scale}; }
Shape Circle(float radius, Vec3 position, Vec2 offset = {}, Vec3 scale = {1, 1, 1}) {
    return {true, {radius, 0}, offset, position, scale};
}

struct Case {
    const char* what;
    Shape a, b;
    bool overlap;
};

// Each row gets its own engine: most shapes sit near the origin, so colliders left from an earlier
// row would add contacts and spoil the counts.
void Check(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        Engine engine(EngineDef{0, dir.Path(), {}, 1.0 / 60, false});
        std::vector<Collider2D*> colliders;
        std::vector<Touches*> touches;
        // The order fixes the indexes used below: 0 is a, 1 is b, in both lists.
        for (const Shape* s : {&c.a, &c.b}) {
            GameObject& object = engine.CreateObject("Shape");
            object.transform.localPosition = s->position;
            object.transform.localScale = s->scale;
            if (s->circle)
                colliders.push_back(&object.AddComponent<CircleCollider2D>(s->size.x, s->offset, true));
            else
                colliders.push_back(&object.AddComponent<BoxCollider2D>(s->size, s->offset, true));
            touches.push_back(&object.AddComponent<Touches>());
        }
        // Asked in both directions, because a box tested against a circle must agree with the
        // circle tested against the box. No frame has run yet, so the answer has to come from the
        // transforms as just set.
        EXPECT_EQ(colliders[0]->Overlaps(*colliders[1]), c.overlap);
        EXPECT_EQ(colliders[1]->Overlaps(*colliders[0]), c.overlap);
        engine.StepFixed();
        EXPECT_EQ(touches[0]->count, c.overlap ? 1 : 0);
        EXPECT_EQ(touches[1]->count, c.overlap ? 1 : 0);
    }
}

// A box of size 2 at the origin spans -1 to 1. Its neighbour at x 2 spans 1 to 3 and touches; at
// 2.01 a gap of 0.01 is left. The offset rows put the centre at 5 - 3 = 2 and at 1 + 2 = 3.
TEST(ColliderOverlapTest, BoxAgainstBox) {
    Check({
        {"one inside the other", Box({4, 4}, {0, 0}), Box({1, 1}, {0.5f, -0.5f}), true},
        {"overlapping corners", Box({2, 2}, {0, 0}), Box({2, 2}, {1.5f, 1.5f}), true},
        {"touching edges", Box({2, 2}, {0, 0}), Box({2, 2}, {2, 0.5f}), true},
        {"touching corners", Box({2, 2}, {0, 0}), Box({2, 2}, {-2, 2}), true},
        {"apart in x", Box({2, 2}, {0, 0}), Box({2, 2}, {2.01f, 0}), false},
        {"apart in y only", Box({2, 2}, {0, 0}), Box({2, 2}, {0, -2.01f}), false},
        {"brought together by an offset", Box({2, 2}, {0, 0}), Box({2, 2}, {5, 0}, {-3, 0}), true},
        {"kept apart by an offset", Box({2, 2}, {0, 0}), Box({2, 2}, {1, 0}, {2, 0}), false},
        {"grown to touch by scale", Box({2, 2}, {0, 0}), Box({1, 1}, {3, 0}, {}, {4, 1, 1}), true},
        {"a flipped scale keeps the size", Box({2, 2}, {0, 0}), Box({1, 1}, {3, 0}, {}, {-4, 1, 1}), true},
        {"a zero size box is a point on the edge", Box({2, 2}, {0, 0}), Box({0, 0}, {1, 1}), true},
    });
}

// The corner at (1, 1) is about 0.99 from (1.7, 1.7) and 1.06 from (1.75, 1.75), either side of
// radius 1. From (4, 5) it is 3 across and 4 up, exactly 5. In the last row radius 0.5 times 4
// gives 2, reaching from x 3 back to the edge at 1.
TEST(ColliderOverlapTest, BoxAgainstCircle) {
    Check({
        {"centre inside the box", Box({4, 2}, {0, 0}), Circle(0.5f, {1.5f, 0.5f}), true},
        {"box inside the circle", Box({1, 1}, {0, 0}), Circle(5, {0.5f, 0}), true},
        {"touching the side", Box({2, 2}, {0, 0}), Circle(1, {2, 0.3f}), true},
        {"apart from the side", Box({2, 2}, {0, 0}), Circle(1, {2.01f, 0.3f}), false},
        {"reaching over the corner", Box({2, 2}, {0, 0}), Circle(1, {1.7f, 1.7f}), true},
        {"near the corner, but the corner is round", Box({2, 2}, {0, 0}), Circle(1, {1.75f, 1.75f}), false},
        {"touching the corner", Box({2, 2}, {0, 0}), Circle(5, {4, 5}), true},
        {"circle offset onto the box", Box({2, 2}, {0, 0}), Circle(0.5f, {6, 0}, {-5, 0}), true},
        {"radius scaled by the larger axis", Box({2, 2}, {0, 0}), Circle(0.5f, {3, 0}, {}, {1, 4, 1}), true},
    });
}

// Centres (0, 0) and (1.5, 2) are 2.5 apart, the sum of the radii. In the last row the offset
// becomes -4 and the radius 0.5, so 4 exceeds 3.5; an unscaled offset of -2 would overlap.
TEST(ColliderOverlapTest, CircleAgainstCircle) {
    Check({
        {"same centre", Circle(1, {0, 0}), Circle(0.1f, {0, 0}), true},
        {"overlapping", Circle(1, {0, 0}), Circle(1, {1.2f, 1.2f}), true},
        {"touching", Circle(1, {0, 0}), Circle(1.5f, {1.5f, 2}), true},
        {"apart on the diagonal", Circle(1, {0, 0}), Circle(1, {1.5f, 1.5f}), false},
        {"offsets bring them together", Circle(1, {0, 0}, {10, 0}), Circle(1, {11, 0}), true},
        {"the offset scales with the object", Circle(0.25f, {0, 0}, {-2, 0}, {2, 2, 1}), Circle(3, {0, 0}), false},
    });
}

}  // namespace
