// A bot that plays the merge board as a player would: it reads only what the screen shows
// (the board's blocks, whether the board takes a swipe, the game state, the traps on the
// lane: the state dump's fields, read straight from the game as a BoardView), looks a few
// swipes ahead over the random blocks that may come, and makes the best swipe through the
// real pointer path. When the frozen board offers its rescue, it taps the SHAKE button.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <optional>

#include <nlohmann/json.hpp>

#include "app/BoardView.h"
#include "app/QaActions.h"
#include "platform/math/Math.h"

class Engine;

class BoardBot {
public:
    // A cell as the dump shows it: a block's type code (11 … 43), 0 a completed block, FREE
    // a free slot. Row 0 is the top row, each row from the left.
    static constexpr int32_t FREE = BoardView::FREE;
    using Grid = BoardView::Grid;

    // What one swipe does to a board, by the board's rules.
    struct Outcome {
        Grid grid{};
        bool changed = false;
        int32_t merges = 0;
        int32_t completions = 0;  // merges that made a completed block
        int32_t mergeScore = 0;   // merges weighted by the level they reach
        int32_t freeCells = 0;
    };

    // What the bot knows besides the board: the elements new blocks are drawn from (bit
    // e - 1 for element e) and how many traps on the lane wait for a completed block, each
    // of which takes one off the board.
    struct Outlook {
        uint32_t elements = 0b111;
        int32_t trapsWaiting = 0;
    };

    // How often the bot looks at the board, in game seconds.
    static constexpr double THINK_INTERVAL = 0.15;

    static Grid ReadBoard(const nlohmann::ordered_json& board);
    static Outcome Simulate(const Grid& grid, QaActions::SwipeDirection direction);
    // Higher is better; a swipe that changes nothing scores below every one that does.
    static double Score(const Outcome& outcome);
    static double Score(const Outcome& outcome, const Outlook& outlook);
    // The best swipe, ties going to the first in the order down, left, right, up; nullopt
    // exactly when no swipe changes the board.
    // Without an outlook: all three elements, no trap waiting.
    static std::optional<QaActions::SwipeDirection> ChooseMove(const Grid& grid);
    static std::optional<QaActions::SwipeDirection> ChooseMove(const Grid& grid, const Outlook& outlook);

    // The best swipe on the board of `view`, with what the bot has learnt of the elements so
    // far (it learns from this board too); nullopt when no swipe changes it.
    std::optional<QaActions::SwipeDirection> Choose(const BoardView& view);
    // Looks at the game and, when it is Playing: taps the SHAKE button when the rescue is
    // offered (2 or 3 frames), else, when the board takes a swipe, makes the best one (2
    // frames). Tells whether it acted.
    bool Act(Engine& engine);
    // Plays for `frames` fixed frames: a look every THINK_INTERVAL, frames stepped between.
    // Stops early once `stop` reads true (a quit signal).
    void Play(Engine& engine, long long frames, const std::atomic<bool>* stop = nullptr);

    int32_t Swipes() const { return swipes; }
    int32_t Rescues() const { return rescues; }
    int32_t AimTaps() const { return aimTaps; }

    // With the aim on: the trap the bot wants the next completed block to mend, as a cell of
    // the trap grid, or nullopt when it has no choice to make (no trap). With matched repairs
    // on it is a trap of the element the bot expects to complete next (that of a completed
    // block waiting on the board, else of the board's most advanced pair) nearest to a slime;
    // otherwise, or with no trap of that element, the trap nearest to a slime.
    static std::optional<Vec3i> AimTarget();
    // Taps one trap on the lane when the aims differ from the bot's choice: takes back an
    // aim it does not want, or aims at its choice. Tells whether it tapped (2 frames).
    bool Aim(Engine& engine);

private:
    int32_t swipes = 0;
    int32_t rescues = 0;
    uint32_t elementsSeen = 0;  // the elements this bot has seen on the board so far
    int32_t aimTaps = 0;
    uint64_t aimRestUntil = 0;  // after a tap that changed nothing, no aiming until this frame
};
