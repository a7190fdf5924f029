// Timed routines: how long each kind of wait lasts on the fixed clock, where in the frame a
// routine resumes, and that a routine whose owner is stopped, deactivated or destroyed
// never resumes.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>

#include "HookRecorder.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Routine.h"

namespace {

// Routines here are coroutines that write into a HookLog, the list the recorded components also
// write their hooks to, so one ordered list shows who ran when. Lines about timing end in the
// frame number. The fixture and the table cases step their engine once before a routine is
// started, so the first frame a routine can wait for is frame 2. StepFixed alone moves the clock,
// by 1/60 second a frame, so waits can be checked as exact frame counts. A local's destructor
// notes when a coroutine's frame is destroyed, which a routine stopped in mid-wait could not
// report itself.
std::string At(const Engine& engine) { return "@" + std::to_string(engine.GetTime().frameCount); }

// Notes "<name>.freed" when the routine's frame goes, whether it returned or was ended.
struct FrameGuard {
    // Borrowed, and still written to when the routine's frame is destroyed, so the log must
    // outlive the engine that may hold the routine. The tests declare it before the engine for
    // that reason.
    HookLog* log;
    std::string name;
    ~FrameGuard() { log->push_back(name + ".freed"); }
};

// Lets a table row choose its wait by value, since the four waits are different types.
enum class WaitKind { Scaled, Real, NextFrame, EndOfFrame };

// The callback is taken by value so that it moves into the coroutine's frame: a reference to the
// caller's temporary would dangle after the first wait. What the callback itself captures by
// reference must still outlive the routine.
Routine WaitOnce(WaitKind kind, double seconds, std::function<void()> done) {
    switch (kind) {
        case WaitKind::Scaled: co_await WaitSeconds{seconds}; break;
        case WaitKind::Real: co_await WaitRealSeconds{seconds}; break;
        case WaitKind::NextFrame: co_await NextFrame{}; break;
        case WaitKind::EndOfFrame: co_await EndOfFrame{}; break;
    }
    done();
}

// Notes "<name>.tick@<frame>" once per frame until it is ended.
Routine Ticker(HookLog* log, const Engine* engine, std::string name) {
    // Made before the first wait, so a routine ended before its first tick also notes that its
    // frame went.
    FrameGuard guard{log, name};
    for (;;) {
        // Waiting comes before noting, so starting the routine after frame 1 logs nothing and the
        // first line is tick@2.
        co_await NextFrame{};
        log->push_back(name + ".tick" + At(*engine));
    }
}

class RoutineTest : public ::testing::Test {
protected:
    RoutineTest() {
        HookRecorder& parentRecorder = AddRecorded(engine, hooks, "Parent");
        parent = &parentRecorder.GetGameObject();
        owner = &AddRecorded(engine, hooks, "Owner", &parent->transform);
        engine.StepFixed();  // both have started
        // Drops the lines of waking, starting and the first update, but the frame count stays at
        // 1: the first frame a test runs is frame 2.
        hooks.clear();
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) engine.StepFixed();
    }

    // Members are destroyed in reverse order, so the folder, the log capture and the hook list
    // must stand before the engine, which uses them until its own teardown is over.
    TempDir dir;
    LogCapture log;
    HookLog hooks;
    Engine engine{EngineDef{0, dir.Path(), {}, 1.0 / 60, false}};
    GameObject* parent = nullptr;
    HookRecorder* owner = nullptr;
};

TEST_F(RoutineTest, WaitsEndInTheFrameTheirTimeIsReached) {
    struct Case {
        const char* what;
        WaitKind kind;
        float timeScale;
        double seconds;
        int frames;  // frames after the start until the routine resumes; -1: never
    };
    // The frame count is the wait divided by the scaled step: at scale 5 a frame adds 5/60 s, so
    // 1.5 s takes 18 frames; at scale 0.5 it adds 1/120 s, so 0.25 s takes 30. Real waits divide
    // by the plain 1/60 s whatever the scale.
    const std::vector<Case> cases = {
        {"scaled time runs five times as fast at time scale 5", WaitKind::Scaled, 5, 1.5, 18},
        {"scaled time at time scale 1", WaitKind::Scaled, 1, 0.5, 30},
        {"scaled time at half speed", WaitKind::Scaled, 0.5f, 0.25, 30},
        {"a zero wait lasts until the next frame", WaitKind::Scaled, 1, 0, 1},
        {"scaled time stands still at time scale 0", WaitKind::Scaled, 0, 0.1, -1},
        {"real time ignores a fast time scale", WaitKind::Real, 5, 0.5, 30},
        {"real time ignores a stopped clock", WaitKind::Real, 0, 0.5, 30},
        {"next frame", WaitKind::NextFrame, 0, 0, 1},
        {"end of frame is within the next frame when started between frames", WaitKind::EndOfFrame, 1, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine.SetTimeScale(c.timeScale);
        const uint64_t startFrame = engine.GetTime().frameCount;
        // The cases share one engine whose clock runs on, so frames and time are measured from
        // here.
        const double startTime = engine.GetTime().time;
        int resumedAfter = -1;
        double scaledWaited = -1;
        owner->StartRoutine(WaitOnce(c.kind, c.seconds, [&] {
            resumedAfter = static_cast<int>(engine.GetTime().frameCount - startFrame);
            scaledWaited = engine.GetTime().time - startTime;
        }));
        // Stops at the frame of the resume, or gives up after 300 frames, ten times the longest
        // wait expected to end, which is how "never" is told.
        for (int i = 0; i < 300 && resumedAfter < 0; ++i) engine.StepFixed();
        EXPECT_EQ(resumedAfter, c.frames);
        // A zero wait still takes one whole step, and a wait that never ends leaves -1 here, so
        // neither can be compared with the seconds asked for. The tolerance covers the rounding of
        // many added steps.
        if (c.kind == WaitKind::Scaled && c.frames > 1) {
            EXPECT_NEAR(scaledWaited, c.seconds, 1e-6);
        }
        // The case at time scale 0 is still waiting here. Left alone, it would resume once the
        // next case sets the scale to 5 and write to variables of this iteration that are gone.
        owner->StopAllRoutines();
    }
}

TEST_F(RoutineTest, RoutinesResumeAfterTheUpdatesAndAtTheEndOfTheFrame) {
    owner->onUpdate = [this](HookRecorder& self) {
        self.onUpdate = nullptr;
        // The lambda captures nothing and gets its pointers as parameters: a coroutine's frame
        // keeps copies of its parameters, but captures would stay in the lambda object, which is
        // gone after this statement.
        self.StartRoutine([](HookLog* log, const Engine* e) -> Routine {
            log->push_back("r.begin" + At(*e));
            co_await EndOfFrame{};
            log->push_back("r.endOfFrame" + At(*e));
            co_await NextFrame{};
            log->push_back("r.next" + At(*e));
            co_await EndOfFrame{};
            log->push_back("r.endOfFrame" + At(*e));
        }(&hooks, &engine));
    };
    // Runs frames 2 to 4. The routine starts during the updates of frame 2 and finishes at the end
    // of frame 3, so frame 4 shows updates alone.
    Frames(3);
    // A routine runs at once up to its first wait.
    EXPECT_EQ(hooks, (HookLog{"Parent.Update", "Owner.Update", "r.begin@2", "r.endOfFrame@2", "Parent.Update",
                              "Owner.Update", "r.next@3", "r.endOfFrame@3", "Parent.Update", "Owner.Update"}));
}

TEST_F(RoutineTest, ARoutineEndsWithItsOwnersObjectAndNeverResumes) {
    struct Case {
        const char* what;
        std::function<void(Engine&, GameObject& parent, HookRecorder& owner)> act;
        HookLog expected;  // after one frame, the action, then three frames
    };
    // The action falls between frames 2 and 3, so each list begins with r.tick@2. A tick@3 means
    // the routine outlived the action: for one frame when the object is destroyed, because that
    // waits for the frame's end, and through frame 5 when only the component is disabled.
    const std::vector<Case> cases = {
        {"the object is deactivated",
         [](Engine&, GameObject&, HookRecorder& o) { o.GetGameObject().SetActive(false); },
         {"r.tick@2", "Owner.OnDisable", "r.freed"}},
        {"the object is deactivated and at once reactivated",
         [](Engine&, GameObject&, HookRecorder& o) {
             o.GetGameObject().SetActive(false);
             // Reactivation brings back OnEnable but not the routine, which ended for good with
             // the deactivation.
             o.GetGameObject().SetActive(true);
         },
         {"r.tick@2", "Owner.OnDisable", "r.freed", "Owner.OnEnable"}},
        {"the parent is deactivated",
         [](Engine&, GameObject& p, HookRecorder&) { p.SetActive(false); },
         {"r.tick@2", "Parent.OnDisable", "Owner.OnDisable", "r.freed"}},
        {"the object is destroyed (at the end of the frame)",
         [](Engine& e, GameObject&, HookRecorder& o) { e.Destroy(o.GetGameObject()); },
         {"r.tick@2", "r.tick@3", "Owner.OnDisable", "r.freed", "Owner.OnDestroy"}},
        {"the component stops all its routines",
         [](Engine&, GameObject&, HookRecorder& o) { o.StopAllRoutines(); },
         {"r.tick@2", "r.freed"}},
        {"the component alone is disabled: its routines go on",
         [](Engine&, GameObject&, HookRecorder& o) { o.SetEnabled(false); },
         {"r.tick@2", "Owner.OnDisable", "r.tick@3", "r.tick@4", "r.tick@5"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir caseDir;
        HookLog caseHooks;
        // An engine per case starts the frame count afresh and keeps a destroyed or inactive
        // object out of the next case.
        Engine e{EngineDef{0, caseDir.Path(), {}, 1.0 / 60, false}};
        GameObject& p = AddRecorded(e, caseHooks, "Parent").GetGameObject();
        HookRecorder& o = AddRecorded(e, caseHooks, "Owner", &p.transform);
        e.StepFixed();
        caseHooks.clear();
        const RoutineId id = o.StartRoutine(Ticker(&caseHooks, &e, "r"));
        e.StepFixed();
        c.act(e, p, o);
        for (int i = 0; i < 3; ++i) e.StepFixed();
        // Only the routine and the enable, disable and destroy hooks matter here.
        HookLog seen;
        for (const auto& line : caseHooks)
            if (line.find(".Update") == std::string::npos) seen.push_back(line);
        EXPECT_EQ(seen, c.expected);
        // The runner's answer must agree with the frame's fate: an id counts as running exactly as
        // long as no r.freed was noted.
        const bool ended = std::find(seen.begin(), seen.end(), "r.freed") != seen.end();
        EXPECT_EQ(e.Routines().IsRunning(id), !ended);
    }
}

TEST_F(RoutineTest, AnInactiveObjectRunsNoRoutine) {
    owner->GetGameObject().SetActive(false);
    hooks.clear();
    bool ran = false;
    const RoutineId id = owner->StartRoutine(WaitOnce(WaitKind::NextFrame, 0, [&] { ran = true; }));
    // Reactivated before any frame runs, so a routine merely held back while the object was
    // inactive would show itself in the next two frames.
    owner->GetGameObject().SetActive(true);
    Frames(2);
    EXPECT_FALSE(ran);
    EXPECT_FALSE(engine.Routines().IsRunning(id));
    EXPECT_EQ(engine.Routines().Count(), 0u);
}

TEST_F(RoutineTest, StoppingARoutineFromInsideARoutineIsSafe) {
    struct Case {
        const char* what;
        bool stopperFirst;  // the stopping routine was started before its target
        bool stopItself;    // the stopping routine also stops itself
        HookLog expected;
    };
    // The stopper resumes in frames 2 and 3 and acts in frame 3. t.freed stands between s.stop and
    // s.done because the target's frame is destroyed within the StopRoutine call. A routine
    // stopping itself is still executing, so its frame goes only at its next wait, after s.done.
    const std::vector<Case> cases = {
        {"the target comes later: it does not run in the frame it is stopped", true, false,
         {"t.tick@2", "s.stop@3", "t.freed", "s.done@3", "s.freed"}},
        {"the target comes first: it already ran in that frame", false, false,
         {"t.tick@2", "t.tick@3", "s.stop@3", "t.freed", "s.done@3", "s.freed"}},
        {"a routine stopping itself runs on to its next wait, then ends", true, true,
         {"t.tick@2", "s.stop@3", "t.freed", "s.done@3", "s.freed"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir caseDir;
        HookLog caseHooks;
        Engine e{EngineDef{0, caseDir.Path(), {}, 1.0 / 60, false}};
        HookRecorder& o = AddRecorded(e, caseHooks, "Owner");
        e.StepFixed();
        RoutineId target;
        RoutineId self;
        // The ids are passed by address because a stopper started first runs to its first wait
        // before either id is assigned; it reads them only in frame 3.
        const auto stopper = [](HookLog* log, const Engine* engine, Component* host, const RoutineId* target,
                                const RoutineId* self, bool stopItself) -> Routine {
            FrameGuard guard{log, "s"};
            co_await NextFrame{};
            co_await NextFrame{};
            log->push_back("s.stop" + At(*engine));
            host->StopRoutine(*target);
            if (stopItself) host->StopRoutine(*self);
            log->push_back("s.done" + At(*engine));
            if (!stopItself) co_return;
            co_await NextFrame{};
            log->push_back("s.resumed after stopping itself");
        };
        // Starting order decides the order of resuming within a frame, and so whether the target
        // still ticks in frame 3.
        if (c.stopperFirst) self = o.StartRoutine(stopper(&caseHooks, &e, &o, &target, &self, c.stopItself));
        target = o.StartRoutine(Ticker(&caseHooks, &e, "t"));
        if (!c.stopperFirst) self = o.StartRoutine(stopper(&caseHooks, &e, &o, &target, &self, c.stopItself));
        caseHooks.clear();
        for (int i = 0; i < 4; ++i) e.StepFixed();
        HookLog routineLines;
        // Keeps the lines of "s" and "t"; the component's own lines begin with "Owner".
        for (const auto& line : caseHooks)
            if (line[0] == 's' || line[0] == 't') routineLines.push_back(line);
        EXPECT_EQ(routineLines, c.expected);
        EXPECT_EQ(e.Routines().Count(), 0u);
    }
}

TEST_F(RoutineTest, ARoutineMayStartManyOthersWhileItRuns) {
    int finished = 0;
    owner->StartRoutine([](HookRecorder* host, int* finished) -> Routine {
        co_await NextFrame{};
        // More than the runner keeps room for, so its list grows while this one runs.
        for (int i = 0; i < 600; ++i)
            host->StartRoutine(WaitOnce(WaitKind::NextFrame, 0, [finished] { ++*finished; }));
        co_await NextFrame{};
        ++*finished;
    }(owner, &finished));
    // The starter resumes and adds 600 routines, each of which stops at its own NextFrame. None
    // may finish in this same frame, so 600 and the starter make 601.
    Frames(1);
    EXPECT_EQ(finished, 0);
    EXPECT_EQ(engine.Routines().Count(), 601u);
    Frames(1);
    EXPECT_EQ(finished, 601);
    EXPECT_EQ(engine.Routines().Count(), 0u);
}

TEST_F(RoutineTest, ARoutineThatThrowsEndsWithOneErrorLine) {
    const RoutineId id = owner->StartRoutine([]() -> Routine {
        // The wait makes the exception come out while the runner resumes the routine, not inside
        // StartRoutine.
        co_await NextFrame{};
        throw std::runtime_error("the wave table ran out");
    }());
    EXPECT_TRUE(engine.Routines().IsRunning(id));
    // The throw comes in the first frame; the second would show a further resume or a repeated
    // error line.
    Frames(2);
    EXPECT_FALSE(engine.Routines().IsRunning(id));
    EXPECT_EQ(log.Count("a routine ended with an error: the wave table ran out", Log::Level::Error), 1);
    EXPECT_EQ(log.ErrorCount(), 1);
}

}  // namespace
