// What the board bot looks at before it acts, read straight from the running game's objects:
// the state, the frozen board's rescue, whether the board takes a swipe, its blocks and the
// traps on the lane. Each value equals the state dump's field of the same meaning (`state`,
// `rescue`, `waiting`, `board`, `traps`), without building the dump, which a look every
// 0.15 s of a long simulated run would spend most of its time on.
#pragma once

#include <array>
#include <cstdint>

struct BoardView {
    // A cell as the dump's `board` shows it: a block's type code (11 … 43), 0 a completed
    // block, FREE a free slot. Row 0 is the top row, each row from the left.
    static constexpr int32_t FREE = -1;
    using Grid = std::array<std::array<int32_t, 4>, 4>;

    bool playing = false;        // `state` is "Playing"
    bool rescueOffered = false;  // `rescue` is true
    bool hasBoard = false;       // the scene has a board: `waiting` and `board` are not null
    bool waiting = false;        // `waiting`: the board takes no swipe now
    Grid grid{};                 // `board`, every cell FREE without a board
    int32_t traps = 0;           // the length of `traps`, 0 without a lane

    // The view of the game on this thread (the game's managers register per thread).
    static BoardView Now();
};
