// The cost of the tweens and clip players per frame once they run: many long tweens moving
// objects and fading colours, and many clip players looping a clip; both should allocate
// nothing per frame.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "BenchSupport.h"
#include "platform/Engine.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/anim/ClipRunner.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenRunner.h"

namespace {

// At 60 fixed steps a second this is about 60 million frames, so no tween completes and the number
// running stays constant while frames are timed.
constexpr float LONG_TWEEN = 1.0e6f;  // seconds; never over while the benchmark runs
constexpr int WARM_UP_FRAMES = 10;

void BM_FrameWithTweens(benchmark::State& state) {
    const ScratchDirectory data;
    Engine engine(PlainEngineDef(data));
    const int64_t count = state.range(0);
    // Room for every tween is asked for before any is added, to keep growth of the runner's
    // storage out of the frames.
    engine.Tweens().Reserve(static_cast<std::size_t>(count));
    for (int64_t i = 0; i < count; ++i) {
        GameObject& object = engine.CreateObject("Mover");
        TweenDef def;
        def.duration = LONG_TWEEN;
        def.ease = Ease::OutQuad;
        int completions = 0;
        // The counter is captured by value, so the callback stays valid once this pass of the loop
        // ends and its local is gone.
        def.onComplete = [completions]() mutable { ++completions; };
        // Even indices move a transform and odd ones fade a sprite: an argument of 1000 gives 500
        // of each.
        if (i % 2 == 0)
            engine.Tweens().MoveTo(object.transform, {100, 50, 0}, std::move(def));
        else
            engine.Tweens().FadeTo(object.AddComponent<SpriteRenderer>(), {1, 1, 1, 0}, std::move(def));
    }
    // Work done only in the first frames, such as starting new objects, happens here and stays out
    // of the timing.
    for (int i = 0; i < WARM_UP_FRAMES; ++i) engine.StepFixed();
    // A tween that was dropped or had already ended would make the timed frames cheaper than the
    // argument claims, so the benchmark reports an error instead of a figure.
    if (engine.Tweens().Count() != static_cast<std::size_t>(count)) {
        state.SkipWithError("the tweens did not all run");
        return;
    }
    TimeFrames(state, engine);
}
BENCHMARK(BM_FrameWithTweens)->Arg(1000);

void BM_FrameWithClipPlayers(benchmark::State& state) {
    const ScratchDirectory data;
    Engine engine(PlainEngineDef(data));
    Clip clip;
    clip.name = "Pulse";
    clip.key = "bench/Pulse";
    clip.length = 1.2f;
    // Without looping, a 1.2 s clip would be over after 72 frames at 60 a second, and later frames
    // would measure idle players.
    clip.loop = true;
    // The last key sits at the clip's length and repeats the first key's value, so wrapping from
    // 1.2 back to 0 causes no jump; the colour track does the same.
    clip.scale = {{0, {1, 1, 1}}, {0.6f, {1.1f, 0.9f, 1}}, {1.2f, {1, 1, 1}}};
    clip.color = {{0, {1, 1, 1, 1}}, {0.6f, {1, 0.9f, 0.6f, 1}}, {1.2f, {1, 1, 1, 1}}};
    const int64_t count = state.range(0);
    engine.Clips().Reserve(static_cast<std::size_t>(count));
    for (int64_t i = 0; i < count; ++i) {
        GameObject& object = engine.CreateObject("Pulsing");
        object.AddComponent<SpriteRenderer>();
        // Every player gets a pointer to the same clip, and the name passed here has to match
        // clip.name.
        object.AddComponent<ClipPlayer>(std::vector<const Clip*>{&clip}, "Pulse");
    }
    for (int i = 0; i < WARM_UP_FRAMES; ++i) engine.StepFixed();
    if (engine.Clips().Count() != static_cast<std::size_t>(count)) {
        state.SkipWithError("the players did not all run");
        return;
    }
    TimeFrames(state, engine);
}
BENCHMARK(BM_FrameWithClipPlayers)->Arg(1000);

}  // namespace
