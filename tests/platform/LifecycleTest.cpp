// The component lifecycle as game code sees it: wake-up before start when a scene loads,
// enable and disable with the object's active state, deferred destruction, class-wide
// Instance registrations, and the pause and quit notifications.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "HookRecorder.h"
#include "platform/Prefab.h"
#include "platform/Preferences.h"
#include "platform/SceneManager.h"

namespace {

// Builds one scene from `build`, loads it now and returns the engine.
std::unique_ptr<Engine> LoadBuilt(const TempDir& dir, std::function<void(Engine&)> build) {
    // The engine works in the caller's directory, and builders store pointers to the caller's log
    // in their recorders. Callers therefore declare the directory and the log before the engine:
    // locals are destroyed in reverse order, so both outlive it.
    auto engine = std::make_unique<Engine>(EngineDef{0, dir.Path(), {}, 1.0 / 60, false});
    engine->Scenes().Register("Test", std::move(build));
    // The builder runs inside this call, so pointers it stores in the caller's variables are set
    // when LoadBuilt returns. A failed load is recorded, but the engine is still returned.
    EXPECT_TRUE(engine->LoadSceneNow("Test"));
    return engine;
}

// The log is compared once after the load and again after one frame, so a Start that ran during
// the load would show in the first list.
TEST(LifecycleTest, ASceneWakesEveryComponentBeforeAnyStarts) {
    struct Case {
        const char* what;
        std::function<void(Engine&, HookLog&)> build;
        HookLog afterLoad;
        HookLog firstFrame;
    };
    const std::vector<Case> cases = {
        {"wake-ups in creation order, each followed by its enable; starts before updates",
         [](Engine& e, HookLog& log) {
             AddRecorded(e, log, "A");
             HookRecorder& b = AddRecorded(e, log, "B");
             // C is a child of B, yet it comes last because it was created last.
             AddRecorded(e, log, "C", &b.GetTransform());
         },
         {"A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable", "C.Awake", "C.OnEnable"},
         {"A.Start", "B.Start", "C.Start", "A.Update", "B.Update", "C.Update"}},
        {"an object made while another wakes wakes at once",
         [](Engine& e, HookLog& log) {
             // The extra work runs after "A.Awake" is written and before A is enabled, so P's two
             // hooks land between "A.Awake" and "A.OnEnable". P is created after B, which puts it
             // last in the starts and updates of the first frame.
             AddRecorded(e, log, "A").onAwake = [&log](HookRecorder& a) {
                 const Prefab prefab{"P", {}, 0, {1, 1, 1}, true,
                                     [&log](GameObject& root) { root.AddComponent<HookRecorder>(log, "P"); }};
                 a.GetEngine().Instantiate(prefab);
             };
             AddRecorded(e, log, "B");
         },
         {"A.Awake", "P.Awake", "P.OnEnable", "A.OnEnable", "B.Awake", "B.OnEnable"},
         {"A.Start", "B.Start", "P.Start", "A.Update", "B.Update", "P.Update"}},
        {"an object made by the scene builder wakes with the scene",
         [](Engine& e, HookLog& log) {
             AddRecorded(e, log, "A");
             // Unlike the case before, this call comes from the builder, so P simply takes its
             // place by creation order, between A and B.
             e.Instantiate(Prefab{"P", {}, 0, {1, 1, 1}, true,
                                  [&log](GameObject& root) { root.AddComponent<HookRecorder>(log, "P"); }});
             AddRecorded(e, log, "B");
         },
         {"A.Awake", "A.OnEnable", "P.Awake", "P.OnEnable", "B.Awake", "B.OnEnable"},
         {"A.Start", "P.Start", "B.Start", "A.Update", "P.Update", "B.Update"}},
        {"a disabled component wakes but is neither enabled nor started",
         [](Engine& e, HookLog& log) {
             // The flag is set after the component was added, and still no "A.OnEnable" appears:
             // waking is held back until the builder has finished.
             AddRecorded(e, log, "A").SetEnabled(false);
             AddRecorded(e, log, "B");
         },
         {"A.Awake", "B.Awake", "B.OnEnable"},
         {"B.Start", "B.Update"}},
        {"an inactive object and its children do not wake",
         [](Engine& e, HookLog& log) {
             HookRecorder& a = AddRecorded(e, log, "A");
             // C is attached while A is still active and its own flag is never touched; it stays
             // asleep only because its parent is inactive.
             AddRecorded(e, log, "C", &a.GetTransform());
             a.GetGameObject().SetActive(false);
             AddRecorded(e, log, "B");
         },
         {"B.Awake", "B.OnEnable"},
         {"B.Start", "B.Update"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        HookLog log;
        // The builder passed to LoadBuilt takes only an engine, so this wrapper supplies the log
        // of the current case.
        auto engine = LoadBuilt(dir, [&](Engine& e) { c.build(e, log); });
        EXPECT_EQ(log, c.afterLoad);
        log.clear();
        engine->StepFixed();
        EXPECT_EQ(log, c.firstFrame);
    }
}

// Each case starts from a scene that has already run one frame. A "Start" in a result would
// therefore mean that a component was started twice.
TEST(LifecycleTest, ActiveAndEnabledStateDrivesEnableDisableAndUpdate) {
    struct Case {
        const char* what;
        std::function<void(HookRecorder& parent, HookRecorder& child)> act;
        HookLog expected;  // the hooks of the action, then of one frame
    };
    const std::vector<Case> cases = {
        {"deactivating an object disables it and its children; none of them updates",
         [](HookRecorder& p, HookRecorder&) { p.GetGameObject().SetActive(false); },
         {"P.OnDisable", "C.OnDisable"}},
        {"reactivating enables again and updates resume without a second start",
         [](HookRecorder& p, HookRecorder&) {
             p.GetGameObject().SetActive(false);
             p.GetGameObject().SetActive(true);
         },
         {"P.OnDisable", "C.OnDisable", "P.OnEnable", "C.OnEnable", "P.Update", "C.Update"}},
        {"a child switched off on its own stays off when its parent comes back",
         [](HookRecorder& p, HookRecorder& c) {
             // An object's own flag is separate from its parent's. C is already off when P goes
             // off, so it gets no second OnDisable, and P coming back does not touch C's own flag.
             c.GetGameObject().SetActive(false);
             p.GetGameObject().SetActive(false);
             p.GetGameObject().SetActive(true);
         },
         {"C.OnDisable", "P.OnDisable", "P.OnEnable", "P.Update"}},
        {"disabling a component stops only its own updates",
         [](HookRecorder&, HookRecorder& c) { c.SetEnabled(false); },
         {"C.OnDisable", "P.Update"}},
        {"enabling a component again enables it without a second start",
         [](HookRecorder&, HookRecorder& c) {
             c.SetEnabled(false);
             c.SetEnabled(true);
         },
         {"C.OnDisable", "C.OnEnable", "P.Update", "C.Update"}},
        {"enabling a component of an inactive object waits for the object",
         [](HookRecorder& p, HookRecorder& c) {
             // P going off has already disabled C, so switching C's component off and on again
             // while P is inactive runs no hook. With P still off at the frame, nothing updates
             // either.
             p.GetGameObject().SetActive(false);
             c.SetEnabled(false);
             c.SetEnabled(true);
         },
         {"P.OnDisable", "C.OnDisable"}},
        {"setting the flags to the values they have changes nothing",
         [](HookRecorder& p, HookRecorder& c) {
             // Hooks follow a change of state, not the call, so these two calls leave only the
             // updates of the frame in the log.
             p.GetGameObject().SetActive(true);
             c.SetEnabled(true);
         },
         {"P.Update", "C.Update"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        HookLog log;
        HookRecorder* parent = nullptr;
        HookRecorder* child = nullptr;
        auto engine = LoadBuilt(dir, [&](Engine& e) {
            parent = &AddRecorded(e, log, "P");
            child = &AddRecorded(e, log, "C", &parent->GetTransform());
        });
        // This frame runs both Starts, which are cleared from the log before the action.
        engine->StepFixed();
        log.clear();
        c.act(*parent, *child);
        engine->StepFixed();
        EXPECT_EQ(log, c.expected);
    }
}

TEST(LifecycleTest, AComponentFirstMadeActiveLaterWakesThenAndStartsInTheNextFrame) {
    TempDir dir;
    HookLog log;
    HookRecorder* sleeping = nullptr;
    HookRecorder* disabled = nullptr;
    auto engine = LoadBuilt(dir, [&](Engine& e) {
        sleeping = &AddRecorded(e, log, "A");
        // The two sleepers differ: A's whole object is inactive, so A does not even wake with the
        // scene, while B below only has its component disabled, so it wakes but is not enabled.
        sleeping->GetGameObject().SetActive(false);
        disabled = &AddRecorded(e, log, "B");
        disabled->SetEnabled(false);
    });
    engine->StepFixed();
    log.clear();

    sleeping->GetGameObject().SetActive(true);
    disabled->SetEnabled(true);
    // Checked before another frame runs, so these hooks come from inside SetActive and SetEnabled
    // themselves. B has no Awake here because it woke at the load.
    EXPECT_EQ(log, (HookLog{"A.Awake", "A.OnEnable", "B.OnEnable"}));
    log.clear();
    engine->StepFixed();
    // Both starts run before either update, just as for components active from the beginning.
    EXPECT_EQ(log, (HookLog{"A.Start", "B.Start", "A.Update", "B.Update"}));
}

// Components whose class has no Update of its own among those that have one: the engine
// leaves the former out after their first frame, and the others go on in creation order.
TEST(LifecycleTest, EveryFrameUpdatesTheComponentsWithAnUpdateInCreationOrder) {
    // Overrides no hook at all, so it leaves no trace in the log; what matters is that its
    // presence does not disturb the others.
    class Plain : public Component {};
    TempDir dir;
    HookLog log;
    HookRecorder* first = nullptr;
    auto engine = LoadBuilt(dir, [&](Engine& e) {
        e.CreateObject("Plain").AddComponent<Plain>();
        first = &AddRecorded(e, log, "A");
        // A second Plain, on A's own object, sits between the two recorders in creation order.
        first->GetGameObject().AddComponent<Plain>();
        AddRecorded(e, log, "B");
    });
    engine->StepFixed();
    log.clear();
    // A's next update adds one more Plain and a recorder N in the middle of the frame, while the
    // engine is going through its updates.
    first->onUpdate = [&log](HookRecorder& a) {
        a.onUpdate = nullptr;
        a.GetGameObject().AddComponent<Plain>();
        AddRecorded(a.GetEngine(), log, "N");
    };
    // N wakes as soon as it is added, so its two hooks follow "A.Update" and come before
    // "B.Update". It neither starts nor updates in that frame; its Start opens the next one, and
    // from then on it updates last.
    const std::vector<HookLog> frames = {
        {"A.Update", "N.Awake", "N.OnEnable", "B.Update"},
        {"N.Start", "A.Update", "B.Update", "N.Update"},
        {"A.Update", "B.Update", "N.Update"},
    };
    for (const HookLog& expected : frames) {
        engine->StepFixed();
        EXPECT_EQ(log, expected);
        log.clear();
    }
}

// The frame's updates go in creation order and ask each component as they reach it whether
// it is active and enabled: an Update that switches another one on or off decides that
// component's own update in the same frame only if it comes later.
TEST(LifecycleTest, AnUpdateSwitchingAnotherComponentCountsForTheRestOfTheFrame) {
    struct Case {
        const char* what;
        const char* acting;     // whose first Update acts
        const char* target;
        bool enable;            // switch the target on (it starts the frame off) or off
        HookLog frame, next;
    };
    // In the third case C is off when the frame begins. A's update enables it, B updates, and C is
    // then reached and found enabled. In the fourth, A's turn has passed by the time C enables it,
    // so A first updates in the next frame.
    const std::vector<Case> cases = {
        {"a later one switched off is not updated", "A", "B", false,
         {"A.Update", "B.OnDisable", "C.Update"}, {"A.Update", "C.Update"}},
        {"an earlier one switched off has been updated already", "C", "A", false,
         {"A.Update", "B.Update", "C.Update", "A.OnDisable"}, {"B.Update", "C.Update"}},
        {"a later one switched on is updated", "A", "C", true,
         {"A.Update", "C.OnEnable", "B.Update", "C.Update"}, {"A.Update", "B.Update", "C.Update"}},
        {"an earlier one switched on waits for the next frame", "C", "A", true,
         {"B.Update", "C.Update", "A.OnEnable"}, {"A.Update", "B.Update", "C.Update"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        HookLog log;
        std::map<std::string, HookRecorder*> named;
        auto engine = LoadBuilt(dir, [&](Engine& e) {
            // Creation order comes from this list; the map only finds a recorder by name.
            for (const char* name : {"A", "B", "C"}) named[name] = &AddRecorded(e, log, name);
        });
        // All three start here, while they are enabled, so a target switched on again later shows
        // no Start.
        engine->StepFixed();
        HookRecorder* target = named[c.target];
        // Done before the log is cleared, so this OnDisable stays out of the expected hooks.
        if (c.enable) target->SetEnabled(false);
        log.clear();
        named[c.acting]->onUpdate = [target, enable = c.enable](HookRecorder& acting) {
            acting.onUpdate = nullptr;
            target->SetEnabled(enable);
        };
        engine->StepFixed();
        EXPECT_EQ(log, c.frame);
        log.clear();
        engine->StepFixed();
        EXPECT_EQ(log, c.next);
    }
}

TEST(LifecycleTest, DestructionWaitsForTheEndOfTheFrame) {
    TempDir dir;
    HookLog log;
    HookRecorder* a = nullptr;
    HookRecorder* b = nullptr;
    auto engine = LoadBuilt(dir, [&](Engine& e) {
        a = &AddRecorded(e, log, "A");
        b = &AddRecorded(e, log, "B");
        AddRecorded(e, log, "C", &b->GetTransform());
    });
    engine->StepFixed();
    log.clear();

    GameObject& doomed = b->GetGameObject();
    // The handle is taken while the object exists, because after the frame the reference must no
    // longer be used.
    const ObjectHandle handle = doomed.Handle();
    // Both flags begin at the opposite of what is expected, so the checks fail if the hook never
    // runs.
    bool pendingInFrame = false;
    bool resolvableInFrame = true;
    a->onUpdate = [&](HookRecorder& self) {
        self.GetEngine().Destroy(doomed);
        self.GetEngine().Destroy(doomed);  // asking twice is harmless
        // Read inside the frame, while the object is still there to be asked.
        pendingInFrame = doomed.IsDestroyPending();
        resolvableInFrame = self.GetEngine().Resolve(handle) != nullptr;
        self.onUpdate = nullptr;
    };
    engine->StepFixed();
    // The object and its child still update in the frame of the request; their disable and
    // destroy hooks run at its end, disables of the whole tree before any destroy.
    EXPECT_EQ(log, (HookLog{"A.Update", "B.Update", "C.Update", "B.OnDisable", "C.OnDisable", "B.OnDestroy",
                            "C.OnDestroy"}));
    EXPECT_TRUE(pendingInFrame);
    // A handle reads as absent as soon as the destruction is asked for.
    EXPECT_FALSE(resolvableInFrame);
    // The checks after the frame go through the handle, the names and the object count, and do not
    // touch the destroyed object.
    EXPECT_EQ(engine->Resolve(handle), nullptr);
    EXPECT_EQ(engine->FindObject("B"), nullptr);
    EXPECT_EQ(engine->FindObject("C"), nullptr);
    // Only A is left of the three objects, since the child C went with B.
    EXPECT_EQ(engine->Objects().size(), 1u);

    log.clear();
    engine->StepFixed();
    // A further frame repeats no disable or destroy hook.
    EXPECT_EQ(log, (HookLog{"A.Update"}));
}

TEST(LifecycleTest, DestroyHooksReachOnlyWokenComponentsAndMayDestroyMore) {
    TempDir dir;
    HookLog log;
    HookRecorder* sleeping = nullptr;
    HookRecorder* first = nullptr;
    HookRecorder* second = nullptr;
    auto engine = LoadBuilt(dir, [&](Engine& e) {
        sleeping = &AddRecorded(e, log, "S");
        sleeping->GetGameObject().SetActive(false);
        first = &AddRecorded(e, log, "F");
        second = &AddRecorded(e, log, "G");
    });
    engine->StepFixed();
    log.clear();

    GameObject& secondObject = second->GetGameObject();
    // G is not asked to go until F's destroy hook runs, which is when the end of the frame is
    // already being worked through.
    first->onDestroy = [&secondObject](HookRecorder& self) { self.GetEngine().Destroy(secondObject); };
    // Requested between frames, so both destructions wait for the end of the next one, and F and G
    // still update first.
    engine->Destroy(sleeping->GetGameObject());
    engine->Destroy(first->GetGameObject());
    engine->StepFixed();
    // The sleeping object never woke, so it hears nothing; the object destroyed by a destroy
    // hook goes in the same frame.
    EXPECT_EQ(log, (HookLog{"F.Update", "G.Update", "F.OnDisable", "F.OnDestroy", "G.OnDisable", "G.OnDestroy"}));
    // S is removed as well, although it received no hook.
    EXPECT_TRUE(engine->Objects().empty());
}

// A class-wide manager in the style of the game's own.
class Manager : public Component {
public:
    // The slot is thread_local, so each thread has its own and an engine on one thread does not
    // see the manager of another.
    static inline thread_local Manager* Instance = nullptr;
    // The last manager to wake takes the slot. The registration is also what lets the slot be
    // emptied when that manager goes, with no OnDestroy needed here.
    void Awake() override { RegisterInstance(Instance); }
};

// An action receives the owning pointer by reference, so that a case can end the engine itself.
TEST(LifecycleTest, InstanceRegistrationsAreClearedWhenTheirObjectGoes) {
    struct Case {
        const char* what;
        // Ends the life of `first` (registered first) some way; `second` registered after.
        std::function<void(std::unique_ptr<Engine>&, Manager& first, Manager& second)> act;
        bool secondStays;  // Instance still names `second` afterwards (else: nothing)
    };
    const std::vector<Case> cases = {
        {"the registered object is destroyed",
         [](std::unique_ptr<Engine>& e, Manager&, Manager& second) {
             e->Destroy(second.GetGameObject());
             EXPECT_EQ(Manager::Instance, &second);  // until the end of the frame
             e->StepFixed();
         },
         false},
        {"an older registration is destroyed after a newer one took the slot",
         [](std::unique_ptr<Engine>& e, Manager& first, Manager&) {
             // The slot names `second` by now, so removing `first` may clear it only if it still
             // pointed to `first`.
             e->Destroy(first.GetGameObject());
             e->StepFixed();
         },
         true},
        {"the scene is replaced",
         [](std::unique_ptr<Engine>& e, Manager&, Manager&) {
             e->Scenes().Register("Empty", [](Engine&) {});
             // No frame is stepped here: the old scene's objects, and their registrations, must be
             // gone when the load returns.
             e->LoadSceneNow("Empty");
         },
         false},
        {"the engine goes",
         [](std::unique_ptr<Engine>& e, Manager&, Manager&) { e.reset(); },
         false},
        {"the engine goes while a destruction is still pending",
         [](std::unique_ptr<Engine>& e, Manager&, Manager& second) {
             // The end of the frame that would carry out this destruction never comes, so the
             // engine's own teardown has to clear the slot.
             e->Destroy(second.GetGameObject());
             e.reset();
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        Manager* first = nullptr;
        Manager* second = nullptr;
        auto engine = LoadBuilt(dir, [&](Engine& e) {
            first = &e.CreateObject("First").AddComponent<Manager>();
            second = &e.CreateObject("Second").AddComponent<Manager>();
        });
        // Both managers woke in creation order, so the second holds the slot. The test stops here
        // if not, since the cases build on it.
        ASSERT_EQ(Manager::Instance, second);
        c.act(engine, *first, *second);
        // In some cases `second` no longer exists at this point; its address is compared, but it
        // is not dereferenced.
        EXPECT_EQ(Manager::Instance, c.secondStays ? second : nullptr);
        // Ends the engine where the case left it alive, so a registration that stayed must now be
        // cleared too. If the case already ended it, this does nothing.
        engine.reset();
        EXPECT_EQ(Manager::Instance, nullptr);
        // Keeps a pointer left behind by a failed case from reaching the next one.
        Manager::Instance = nullptr;
    }
}

TEST(LifecycleTest, PauseReachesActiveEnabledComponentsWithItsFlag) {
    // Each value gets a fresh engine, so the resume notice is delivered even without a pause
    // before it.
    for (const bool paused : {true, false}) {
        SCOPED_TRACE(paused ? "paused" : "resumed");
        TempDir dir;
        HookLog log;
        auto engine = LoadBuilt(dir, [&](Engine& e) {
            AddRecorded(e, log, "A");
            AddRecorded(e, log, "Off").SetEnabled(false);
            // "Off" has a disabled component and "Hidden" an inactive object; either is enough to
            // miss the notice.
            AddRecorded(e, log, "Hidden").GetGameObject().SetActive(false);
        });
        engine->StepFixed();
        log.clear();
        // The hooks run inside this call, with no frame stepped before the check.
        engine->ApplicationPause(paused);
        EXPECT_EQ(log, (HookLog{paused ? "A.OnApplicationPause(true)" : "A.OnApplicationPause(false)"}));
    }
}

TEST(LifecycleTest, QuitIsDeliveredOnceAndWritesThePreferences) {
    TempDir dir;
    HookLog log;
    auto engine = LoadBuilt(dir, [&](Engine& e) {
        AddRecorded(e, log, "A");
        AddRecorded(e, log, "Off").SetEnabled(false);
    });
    engine->StepFixed();
    log.clear();
    // Gives the preferences a value to save.
    engine->GetPreferences().SetInt("volume", 3);
    EXPECT_FALSE(engine->QuitRequested());

    engine->Quit();
    // The second request adds no second hook, and the disabled component hears neither.
    engine->Quit();
    EXPECT_EQ(log, (HookLog{"A.OnApplicationQuit"}));
    EXPECT_TRUE(engine->QuitRequested());
    // The file lands in the data directory given to the engine, which is this temporary one.
    EXPECT_TRUE(dir.Exists("preferences.json"));
}

}  // namespace
