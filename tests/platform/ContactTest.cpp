// Trigger contacts as game code sees them: a contact that begins is delivered once to both
// sides, in collider creation order, at the world positions of this frame; it is delivered
// again after the two separate; inactive objects and disabled colliders are left out; a hook
// may deactivate, pool or destroy objects, and later deliveries to them are skipped.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavGrid.h"
#include "platform/nav/NavMesh.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "support/TempDir.h"

namespace {

using ContactLog = std::vector<std::string>;

// Writes "<receiver> < <other>:<other's tag>" for each contact it receives.
struct ContactRecorder : Component {
    // Keeps the address of the caller's log, so recorders on several objects write to one list and
    // the order between them can be compared.
    explicit ContactRecorder(ContactLog& log) : log(&log) {}
    void OnTriggerEnter2D(Collider2D& other) override {
        // Written before the hook runs, so the entry is there even when the hook switches off or
        // destroys one of the two objects.
        log->push_back(GetGameObject().name + " < " + other.GetGameObject().name + ":" + other.Tag());
        if (onEnter) onEnter(other);
    }
    ContactLog* log;
    // Empty unless a test sets it; the recorder then only logs.
    std::function<void(Collider2D&)> onEnter;
};

// Shared setup: one engine and one log for every recorder the helpers make. The helpers return the
// recorder, from which a test reaches the object to move it or switch it off.
class ContactTest : public ::testing::Test {
protected:
    GameObject& Make(const char* name, const char* tag, Vec3 at) {
        GameObject& object = engine.CreateObject(name);
        object.tag = tag;
        object.transform.localPosition = at;
        return object;
    }
    // The default box reaches 2 to each side of its position, which is where the edge positions in
    // the tests come from.
    ContactRecorder& Box(const char* name, const char* tag, Vec3 at, Vec2 size = {4, 4}) {
        GameObject& object = Make(name, tag, at);
        object.AddComponent<BoxCollider2D>(size, Vec2{}, true);
        return object.AddComponent<ContactRecorder>(log);
    }
    ContactRecorder& Slime(const char* name, Vec3 at, float radius = 0.5f) {
        GameObject& object = Make(name, "Slime", at);
        object.AddComponent<CircleCollider2D>(radius, Vec2{}, true);
        return object.AddComponent<ContactRecorder>(log);
    }
    // Clears the log before the step, so the result holds the deliveries of that one frame. It is
    // returned by value and stays as it was when the next frame clears the log.
    ContactLog Frame() {
        log.clear();
        engine.StepFixed();
        return log;
    }

    // Declared before the engine because the engine's initialiser asks it for its path; members
    // are built in this order and destroyed in reverse, so the directory also outlasts the engine.
    TempDir dir;
    Engine engine{EngineDef{0, dir.Path(), {}, 1.0 / 60, false}};
    ContactLog log;
};

TEST_F(ContactTest, AContactBeginsOnceAndAgainAfterTheTwoSeparate) {
    Box("Trap", "Trap", {10, 0, 0});
    GameObject& slime = Slime("Slime", {0, 0, 0}).GetGameObject();
    EXPECT_EQ(Frame(), ContactLog{});

    slime.transform.localPosition.x = 7.6f;  // radius 0.5 reaches the box's edge at 8: touching
    EXPECT_EQ(Frame(), (ContactLog{"Trap < Slime:Slime", "Slime < Trap:Trap"}));
    // The trap spans 8 to 12. At 12.4 the slime's left side is at 11.9, still inside, so the
    // contact goes on without a new delivery.
    for (const float x : {9.0f, 10.0f, 11.5f, 12.4f}) {
        slime.transform.localPosition.x = x;
        EXPECT_EQ(Frame(), ContactLog{}) << "still inside at " << x;
    }
    // One contact stands for the pair, though it was delivered to two sides.
    EXPECT_EQ(engine.Physics().ContactCount(), 1);

    // The left side is now at 12.1, past the edge at 12. The end of a contact is not delivered;
    // only the count shows it.
    slime.transform.localPosition.x = 12.6f;  // out
    EXPECT_EQ(Frame(), ContactLog{});
    EXPECT_EQ(engine.Physics().ContactCount(), 0);
    slime.transform.localPosition.x = 12.4f;  // in again
    EXPECT_EQ(Frame(), (ContactLog{"Trap < Slime:Slime", "Slime < Trap:Trap"}));
}

TEST_F(ContactTest, WorldPositionsCountWhateverMovedThem) {
    // A slime under a moving parent, and one walking as a navigation agent.
    GameObject& lane = Make("Lane", "Untagged", {0, 0, 0});
    // Created before the goal, so its side is delivered first below. Its own local position stays
    // at 1, and only the parent's move can bring it to the goal.
    GameObject& carried = engine.CreateObject("Carried", &lane.transform);
    carried.tag = "Slime";
    carried.transform.localPosition = {1, 0, 0};
    carried.AddComponent<CircleCollider2D>(0.5f, Vec2{}, true);
    carried.AddComponent<ContactRecorder>(log);
    Box("Goal", "Goal", {20, 2, 0});
    EXPECT_EQ(Frame(), ContactLog{});
    lane.transform.localPosition.x = 17;  // the child is at 18, touching the goal's edge
    EXPECT_EQ(Frame(), (ContactLog{"Carried < Goal:Goal", "Goal < Carried:Slime"}));

    ASSERT_TRUE(engine.Navigation().Build(NavGrid(10, 1, 4, {0, 0})));
    GameObject& walker = Make("Walker", "Slime", {2, 2, 0});
    walker.AddComponent<CircleCollider2D>(0.5f, Vec2{}, true);
    walker.AddComponent<ContactRecorder>(log);
    NavAgent& agent = walker.AddComponent<NavAgent>();
    // The destination lies beyond the goal, which spans 18 to 22, so the walker has to cross its
    // edge. While it keeps to y 2 it passes clear of the carried slime, whose top is at 0.5.
    agent.SetDestination({38, 2, 0});
    // Navigation moves before the contacts are tested: the frame that brings the walker to
    // the goal's edge delivers the contact.
    for (int frame = 0; frame < 600; ++frame) {
        const ContactLog delivered = Frame();
        // With radius 0.5 the walker reaches the goal's edge at 18 when its centre is at 17.5. The
        // two checks below tie this to the delivery from both sides: no contact before that
        // position, and no frame at it without one.
        const bool touching = walker.transform.Position().x >= 17.5f;
        if (!delivered.empty()) {
            EXPECT_TRUE(touching);
            EXPECT_EQ(delivered, (ContactLog{"Goal < Walker:Slime", "Walker < Goal:Goal"}));
            return;
        }
        ASSERT_FALSE(touching) << "touching in frame " << frame << " without a contact";
    }
    // The loop is bounded so that an agent that stops short fails the test instead of hanging it.
    FAIL() << "the walker never reached the goal";
}

// Pairs are ordered by their earlier collider, then by their later one, and within a pair the
// earlier side hears first. That is why both deliveries of A with D come before those of B with C.
TEST_F(ContactTest, ContactsAreDeliveredInColliderCreationOrder) {
    Box("A", "Trap", {0, 0, 0});
    ContactRecorder& b = Box("B", "Trap", {50, 0, 0});
    ContactRecorder& c = Slime("C", {50, 0, 0});
    Box("D", "Goal", {0, 0, 0});
    // Shuffle the order the colliders were enabled in; delivery stays in creation order.
    b.GetGameObject().SetActive(false);
    b.GetGameObject().SetActive(true);
    EXPECT_EQ(Frame(), (ContactLog{"A < D:Goal", "D < A:Trap", "B < C:Slime", "C < B:Trap"}));

    // A and D were already touching and are not delivered again, and the end of B with C is
    // silent, so only the two new pairs appear.
    c.GetGameObject().transform.localPosition = {0, 0, 0};  // leaves B, joins A and D
    EXPECT_EQ(Frame(), (ContactLog{"A < C:Slime", "C < A:Trap", "C < D:Goal", "D < C:Slime"}));
}

TEST_F(ContactTest, InactiveObjectsAndDisabledCollidersTakeNoPart) {
    // Each row changes one thing about a trap and a slime that would otherwise touch, and lists
    // what is still delivered.
    struct Case {
        const char* what;
        std::function<void(GameObject& trap, GameObject& slime)> setUp;
        ContactLog expected;
    };
    const std::vector<Case> cases = {
        {"both in play", [](GameObject&, GameObject&) {}, {"Trap < Slime:Slime", "Slime < Trap:Trap"}},
        {"an inactive object", [](GameObject&, GameObject& s) { s.SetActive(false); }, {}},
        {"an inactive parent",
         [](GameObject&, GameObject& s) {
             // Made through the slime's own engine, since each row runs in a separate one and not
             // in the fixture's.
             GameObject& holder = s.GetEngine().CreateObject("Holder");
             s.transform.SetParent(&holder.transform);
             holder.SetActive(false);
         },
         {}},
        {"a disabled collider", [](GameObject& t, GameObject&) { t.GetComponent<Collider2D>()->SetEnabled(false); }, {}},
        {"a disabled receiver gets nothing, the other side does",
         [](GameObject& t, GameObject&) { t.GetComponent<ContactRecorder>()->SetEnabled(false); },
         {"Slime < Trap:Trap"}},
        {"neither a trigger", [](GameObject& t, GameObject& s) {
             // Both flags have to be cleared, as the next row shows that a single trigger still
             // gives a contact to both sides.
             t.GetComponent<Collider2D>()->isTrigger = false;
             s.GetComponent<Collider2D>()->isTrigger = false;
         }, {}},
        {"one trigger is enough",
         [](GameObject& t, GameObject&) { t.GetComponent<Collider2D>()->isTrigger = false; },
         {"Trap < Slime:Slime", "Slime < Trap:Trap"}},
        {"an object being destroyed", [](GameObject& t, GameObject&) { t.GetEngine().Destroy(t); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir caseDir;
        Engine caseEngine(EngineDef{0, caseDir.Path(), {}, 1.0 / 60, false});
        ContactLog caseLog;
        GameObject& trap = caseEngine.CreateObject("Trap");
        trap.tag = "Trap";
        trap.AddComponent<BoxCollider2D>(Vec2{4, 4}, Vec2{}, true);
        trap.AddComponent<ContactRecorder>(caseLog);
        GameObject& slime = caseEngine.CreateObject("Slime");
        slime.tag = "Slime";
        slime.AddComponent<CircleCollider2D>(0.5f, Vec2{}, true);
        slime.AddComponent<ContactRecorder>(caseLog);
        // Runs before the first step, so a row tests whether a contact may begin at all, not how
        // an existing one ends.
        c.setUp(trap, slime);
        caseEngine.StepFixed();
        EXPECT_EQ(caseLog, c.expected);
    }
}

TEST_F(ContactTest, TwoCollidersOnOneObjectNeverTouchEachOther) {
    ContactRecorder& trap = Box("Trap", "Trap", {0, 0, 0});
    // The circle lies inside the box and both are triggers, so sharing an object is the only thing
    // that keeps them from a contact.
    trap.GetGameObject().AddComponent<CircleCollider2D>(1.0f, Vec2{}, true);
    EXPECT_EQ(Frame(), ContactLog{});
}

// The slime stays in the middle of the trap throughout, so each end and new beginning comes from
// switching, not from movement.
TEST_F(ContactTest, DeactivationEndsAContactSilentlyAndReactivationBeginsItAgain) {
    Box("Trap", "Trap", {0, 0, 0});
    GameObject& slime = Slime("Slime", {0, 0, 0}).GetGameObject();
    EXPECT_EQ(Frame().size(), 2u);

    slime.SetActive(false);  // back to its pool, say
    EXPECT_EQ(Frame(), ContactLog{});
    EXPECT_EQ(engine.Physics().ContactCount(), 0);
    slime.SetActive(true);
    EXPECT_EQ(Frame(), (ContactLog{"Trap < Slime:Slime", "Slime < Trap:Trap"}));

    // Off and on again between two frames still ends the contact.
    slime.SetActive(false);
    slime.SetActive(true);
    EXPECT_EQ(Frame(), (ContactLog{"Trap < Slime:Slime", "Slime < Trap:Trap"}));
    // Switching just the collider off and on between frames has the same effect as switching its
    // object.
    slime.GetComponent<Collider2D>()->SetEnabled(false);
    slime.GetComponent<Collider2D>()->SetEnabled(true);
    EXPECT_EQ(Frame(), (ContactLog{"Trap < Slime:Slime", "Slime < Trap:Trap"}));
}

TEST_F(ContactTest, AHookMayDeactivateOrDestroyObjectsAndLaterDeliveriesToThemAreSkipped) {
    // The hook runs in the middle of delivery, after the trap has logged its first contact. The
    // expected log therefore starts with that entry in every row, and the rest shows which of the
    // remaining deliveries survive the change.
    struct Case {
        const char* what;
        std::function<void(GameObject& self, Collider2D& other)> onTrapEnter;
        ContactLog expected;
    };
    const std::vector<Case> cases = {
        {"the trap returns the slime to its pool: the slime hears nothing",
         [](GameObject&, Collider2D& other) { other.GetGameObject().SetActive(false); },
         {"Trap < Slime:Slime", "Goal < Other:Slime", "Other < Goal:Goal"}},
        {"the trap destroys the slime",
         [](GameObject& self, Collider2D& other) { self.GetEngine().Destroy(other.GetGameObject()); },
         {"Trap < Slime:Slime", "Goal < Other:Slime", "Other < Goal:Goal"}},
        {"the trap switches itself off: the slime no longer hears of it",
         [](GameObject& self, Collider2D&) { self.SetActive(false); },
         {"Trap < Slime:Slime", "Goal < Slime:Slime", "Slime < Goal:Goal", "Goal < Other:Slime", "Other < Goal:Goal"}},
        {"the trap switches the goal off: its contacts are skipped",
         [](GameObject& self, Collider2D&) { self.GetEngine().FindObject("Goal")->SetActive(false); },
         {"Trap < Slime:Slime", "Slime < Trap:Trap"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir caseDir;
        Engine caseEngine(EngineDef{0, caseDir.Path(), {}, 1.0 / 60, false});
        ContactLog caseLog;
        const auto make = [&](const char* name, const char* tag, bool box, float x) -> ContactRecorder& {
            GameObject& object = caseEngine.CreateObject(name);
            object.tag = tag;
            object.transform.localPosition = {x, 0, 0};
            if (box)
                object.AddComponent<BoxCollider2D>(Vec2{4, 4}, Vec2{}, true);
            else
                object.AddComponent<CircleCollider2D>(0.5f, Vec2{}, true);
            return object.AddComponent<ContactRecorder>(caseLog);
        };
        // Creation order Trap, Goal, Slime, Other: the pairs go Trap-Slime, Goal-Slime, Goal-Other
        // (the slime touches both boxes, which do not touch each other).
        ContactRecorder& trap = make("Trap", "Trap", true, 0);
        // The trap spans -2 to 2 and the goal 2.5 to 6.5. The slime covers 1.75 to 2.75 and so
        // reaches both, while Other covers 5.5 to 6.5 and meets the goal alone.
        make("Goal", "Goal", true, 4.5f);
        make("Slime", "Slime", false, 2.25f);
        make("Other", "Slime", false, 6);
        // Only the trap acts; the other recorders just log. The captured references are good for
        // this pass of the loop, which is also where both steps run.
        trap.onEnter = [&](Collider2D& other) { c.onTrapEnter(trap.GetGameObject(), other); };
        caseEngine.StepFixed();
        EXPECT_EQ(caseLog, c.expected);
        // The log is not cleared in between, so a late or repeated delivery would be appended and
        // fail the second comparison.
        caseEngine.StepFixed();  // nothing is delivered twice, nothing breaks
        EXPECT_EQ(caseLog, c.expected);
    }
}

// Compares the engine's contacts with a plain test of each pair, so a pair missed by the search
// and a pair wrongly reported both fail.
TEST_F(ContactTest, TheBroadPhaseFindsExactlyTheOverlappingPairs) {
    // Slimes and boxes spread over negative and positive cells, one collider wider than the
    // grid handles cell by cell, and a non-trigger box: contacts match a test of every pair.
    Random random(7);
    std::vector<Collider2D*> colliders;
    for (int i = 0; i < 300; ++i) {
        // The seed is fixed and values in braces are evaluated left to right, so each run gets the
        // same layout.
        GameObject& object = Make("Shape", "Untagged", {random.Range(-60.0f, 60.0f), random.Range(-20.0f, 20.0f), 0});
        if (i % 3 == 0)
            colliders.push_back(&object.AddComponent<BoxCollider2D>(Vec2{random.Range(0.0f, 6.0f), random.Range(0.0f, 6.0f)},
                                                                    Vec2{}, i % 30 != 0));
        else
            colliders.push_back(&object.AddComponent<CircleCollider2D>(random.Range(0.1f, 2.5f), Vec2{}, true));
    }
    // Spans -150 to 150, far past the others on both sides, so it meets whatever comes within 1.5
    // of y 0.
    colliders.push_back(&Make("Wide", "Untagged", {0, 0, 0}).AddComponent<BoxCollider2D>(Vec2{300, 3}, Vec2{}, true));
    for (int step = 0; step < 3; ++step) {
        engine.StepFixed();
        int expected = 0;
        for (std::size_t i = 0; i < colliders.size(); ++i)
            for (std::size_t j = i + 1; j < colliders.size(); ++j) {
                // Two colliders that overlap still make no contact if neither is a trigger. That
                // can happen here between two of the boxes made with i a multiple of 30.
                const bool touching = colliders[i]->Overlaps(*colliders[j]) &&
                                      (colliders[i]->isTrigger || colliders[j]->isTrigger);
                expected += touching ? 1 : 0;
                ASSERT_EQ(engine.Physics().InContact(*colliders[i], *colliders[j]), touching) << i << " and " << j;
            }
        // The loop visits each pair once, so the totals must agree; a contact kept for anything
        // else would show up here.
        EXPECT_EQ(engine.Physics().ContactCount(), expected);
        // Guards against a layout with hardly any contacts, where the comparison would pass while
        // proving little.
        EXPECT_GT(expected, 50);
        // All colliders shift by the same amount, so the pairs stay much the same while their
        // places in the grid change. The next step must find them again from the new positions.
        for (Collider2D* collider : colliders) collider->GetTransform().localPosition.x += 1.3f;
    }
}

}  // namespace
