// The recorder and the replay's backend: each step's input, from a script's queue or from the
// device, is kept at its step, written only when the recorder flushes, and a replay played
// back through the replay's backend gives the engine the same input at the same steps.
#include "platform/replay/ReplayRecorder.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/Engine.h"
#include "platform/replay/ReplayBackend.h"
#include "support/TempDir.h"

namespace {

constexpr double STEP = 1.0 / 60.0;

// A device that reports a finger down at step 3 and up at step 5, as a window's poll would.
class FingerBackend final : public Backend {
public:
    void PollInput(Engine& engine) override {
        const uint64_t step = engine.GetTime().frameCount;
        if (step == 3) engine.GetInput().PushPointer({PointerEvent::Type::Down, {10.5f, 20.25f}, 1});
        if (step == 5) engine.GetInput().PushPointer({PointerEvent::Type::Up, {11, 19}, 1});
    }
    void Render(Engine&) override {}
    const char* Name() const override { return "finger"; }
};

ReplayHeader Header() {
    ReplayHeader header;
    header.game = "test";
    header.scene = "Game";
    return header;
}

// Plays 14 steps: a key pressed and released in step 2, the finger of steps 3 and 5, a key
// held from step 4 to step 6, a command and a new screen size before step 4.
void PlayInput(Engine& engine, ReplayRecorder& recorder) {
    engine.StepFixed();
    engine.GetInput().QueueKey(Key::Left, true);
    engine.GetInput().QueueKey(Key::Left, false);
    engine.StepFixed();
    engine.StepFixed();
    recorder.RecordCommand(engine, {"health", "50"});
    engine.GetScreen() = {800, 600};
    engine.GetInput().QueueKey(Key::Space, true);
    engine.StepFixed();
    engine.StepFixed();
    engine.GetInput().QueueKey(Key::Space, false);
    for (int i = 0; i < 9; ++i) engine.StepFixed();
}

TEST(ReplayRecorderTest, EachStepsInputIsKeptAtItsStepAndWrittenOnlyWhenItFlushes) {
    TempDir dir;
    Engine engine(EngineDef{0, dir.Path(), {}, STEP, false});
    FingerBackend finger;
    engine.SetBackend(&finger);
    ReplayRecorder recorder(Header());
    std::string error;
    ASSERT_TRUE(recorder.Open(dir / "run.replay", error)) << error;
    engine.SetRecorder(&recorder);
    PlayInput(engine, recorder);

    // Fourteen steps are far from a flush: the file holds the header alone.
    EXPECT_EQ(dir.Read("run.replay"), ReplayFile::HeaderLine(Header()) + "\n");
    engine.ApplicationPause(true);
    const ReplayFile flushed = ReplayFile::Parse(dir.Read("run.replay"), "run.replay", "test");
    EXPECT_EQ(flushed.steps.size(), 5u);
    EXPECT_FALSE(flushed.end.has_value());

    recorder.End(14, "00000000000000ff");
    const ReplayFile replay = ReplayFile::Parse(dir.Read("run.replay"), "run.replay", "test");
    ASSERT_EQ(replay.steps.size(), 5u);
    const auto& steps = replay.steps;
    EXPECT_EQ(steps[0].step, 2);
    ASSERT_EQ(steps[0].events.size(), 2u);  // down, then up: the key is up at the step's end
    EXPECT_EQ(steps[0].events[0].key, Key::Left);
    EXPECT_TRUE(steps[0].events[0].down);
    EXPECT_FALSE(steps[0].events[1].down);
    EXPECT_EQ(steps[1].step, 3);
    ASSERT_EQ(steps[1].events.size(), 1u);
    EXPECT_EQ(steps[1].events[0].pointer.position.x, 10.5f);
    EXPECT_EQ(steps[1].events[0].pointer.id, 1);
    EXPECT_EQ(steps[2].step, 4);
    ASSERT_EQ(steps[2].events.size(), 3u);
    EXPECT_EQ(steps[2].events[0].words, (std::vector<std::string>{"health", "50"}));
    EXPECT_EQ(steps[2].events[1].kind, ReplayEvent::Kind::Screen);
    EXPECT_EQ(steps[2].events[1].screen.width, 800);
    EXPECT_EQ(steps[2].events[2].key, Key::Space);
    EXPECT_EQ(steps[3].step, 5);
    EXPECT_EQ(steps[3].events[0].pointer.type, PointerEvent::Type::Up);
    EXPECT_EQ(steps[4].step, 6);
    EXPECT_EQ(steps[4].events[0].key, Key::Space);
    EXPECT_FALSE(steps[4].events[0].down);
    EXPECT_EQ(replay.end, 14);
    EXPECT_EQ(replay.endHash, "00000000000000ff");
}

TEST(ReplayRecorderTest, AReplayPlayedBackGivesTheSameInputAtTheSameSteps) {
    TempDir dir;
    std::string recorded;
    {
        Engine engine(EngineDef{0, dir.Path(), {}, STEP, false});
        FingerBackend finger;
        engine.SetBackend(&finger);
        ReplayRecorder recorder(Header(), true);
        engine.SetRecorder(&recorder);
        PlayInput(engine, recorder);
        recorder.End(static_cast<int64_t>(engine.GetTime().frameCount), "1");
        recorded = recorder.History();
    }
    const ReplayFile replay = ReplayFile::Parse(recorded, "run.replay", "test");
    Engine engine(EngineDef{0, dir.Path(), {}, STEP, false});
    NullBackend nothing;
    ReplayBackend player(replay, nothing);
    engine.SetBackend(&player);
    ReplayRecorder again(Header(), true);
    engine.SetRecorder(&again);
    for (int64_t step = 1; step <= replay.LastStep(); ++step) {
        // What the caller sets between the steps: the screen, and the commands kept again.
        if (const ReplayStep* entry = player.At(step))
            for (const ReplayEvent& event : entry->events) {
                if (event.kind == ReplayEvent::Kind::Screen) engine.GetScreen() = event.screen;
                if (event.kind == ReplayEvent::Kind::Command) again.RecordCommand(engine, event.words);
            }
        engine.StepFixed();
    }
    again.End(static_cast<int64_t>(engine.GetTime().frameCount), "1");
    EXPECT_EQ(again.History(), recorded);
}

}  // namespace
