// The merge board's costs: one swipe on a full board (every block visited, merges and
// slides), and a frame of the game scene with all 16 blocks tweening and animating.
#include <benchmark/benchmark.h>

#include <array>
#include <optional>

#include "AllocationCounter.h"
#include "BenchSupport.h"
#include "board/MergeBlock.h"
#include "board/MergeBoard.h"
#include "board/MergeSlot.h"
#include "platform/Engine.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/tween/TweenRunner.h"
#include "platform/ui/RectTransform.h"
#include "scenes/Scenes.h"

namespace {

// Pairs that merge to the left on every row, so a swipe does the most work.
std::array<std::optional<MergeType>, 16> FullBoard() {
    using M = MergeType;
    return {M::Water1, M::Water1, M::Fire2, M::Fire2,   M::Ground1, M::Ground1, M::Water3, M::Water3,
            M::Fire1,  M::Fire1,  M::Water2, M::Water2, M::Ground2, M::Ground2, M::Fire3,  M::Fire3};
}

void BM_BoardMoveOnAFullBoard(benchmark::State& state) {
    GameBench scene;
    if (!scene.Start(Scenes::GAME, 10)) {
        state.SkipWithError("the game scene did not load");
        return;
    }
    MergeBoard& board = *MergeBoard::Instance;
    uint64_t allocations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        board.LayBoard(FullBoard());
        state.ResumeTiming();
        const uint64_t before = AllocationCounter::Allocations();
        board.Move({-1, 0}, 1, 1, 0, 1);
        allocations += AllocationCounter::Allocations() - before;
        state.PauseTiming();
        // The slides and the wait after the move play out, untimed, as they would in play.
        for (int frame = 0; frame < 8; ++frame) scene.engine.StepFixed();
        state.ResumeTiming();
    }
    state.counters["allocs/move"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
}
// Laying the board again between moves is not timed, so the iterations are fixed: left to
// itself the library would lay millions of boards to gather enough timed moves.
BENCHMARK(BM_BoardMoveOnAFullBoard)->Iterations(5000);

void BM_FrameWithSixteenBlocksTweening(benchmark::State& state) {
    GameBench scene;
    if (!scene.Start(Scenes::GAME, 10)) {
        state.SkipWithError("the game scene did not load");
        return;
    }
    MergeBoard& board = *MergeBoard::Instance;
    board.LayBoard(FullBoard());
    for (MergeBlock* block : board.blocks) {
        auto& rect = *block->GetGameObject().GetComponent<RectTransform>();
        TweenDef def;
        def.duration = 1.0e6f;  // still moving for the whole benchmark
        scene.engine.Tweens().MoveToScreenPoint(rect, block->CurrentSlot()->ScreenPosition() + Vec2{300, 0}, std::move(def));
        block->GetGameObject().GetComponent<ClipPlayer>()->Play("Complete");
    }
    for (int i = 0; i < 5; ++i) scene.engine.StepFixed();
    TimeFrames(state, scene.engine);
}
BENCHMARK(BM_FrameWithSixteenBlocksTweening);

}  // namespace
