// The board bot's search: one choice of swipe on boards as a run meets them (from nearly
// empty to full, completed blocks and traps waiting among them), the cost of each look the
// simulator's bot makes while the board takes a swipe.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "app/BoardBot.h"

namespace {

struct Look {
    BoardBot::Grid grid;
    BoardBot::Outlook outlook;
};

// 256 boards from a fixed seed: 2 to 15 blocks of the three elements, levels 1 to 3 mostly,
// now and then a completed block, 0 to 3 traps waiting.
std::vector<Look> Looks() {
    std::mt19937 random(17);
    std::vector<Look> looks;
    for (int i = 0; i < 256; ++i) {
        Look look;
        const int blocks = 2 + static_cast<int>(random() % 14);
        for (auto& row : look.grid) row.fill(BoardBot::FREE);
        for (int placed = 0; placed < blocks;) {
            int32_t& cell = look.grid[random() % 4][random() % 4];
            if (cell != BoardBot::FREE) continue;
            const int32_t level = random() % 12 == 0 ? 4 : 1 + static_cast<int32_t>(random() % 3);
            cell = level == 4 ? 0 : level * 10 + 1 + static_cast<int32_t>(random() % 3);
            ++placed;
        }
        look.outlook.trapsWaiting = static_cast<int32_t>(random() % 4);
        looks.push_back(look);
    }
    return looks;
}

void BM_BoardBotChooseMove(benchmark::State& state) {
    const std::vector<Look> looks = Looks();
    std::size_t next = 0;
    for (auto _ : state) {
        const Look& look = looks[next];
        next = (next + 1) % looks.size();
        benchmark::DoNotOptimize(BoardBot::ChooseMove(look.grid, look.outlook));
    }
    state.counters["looks/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BoardBotChooseMove)->Unit(benchmark::kMicrosecond);

}  // namespace
