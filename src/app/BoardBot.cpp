#include "app/BoardBot.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "platform/Engine.h"

namespace {

using Direction = QaActions::SwipeDirection;

struct Step {
    int32_t dx = 0;
    int32_t dy = 0;  // rows: +1 is down the screen
};

Step StepOf(Direction direction) {
    switch (direction) {
        case Direction::Left: return {-1, 0};
        case Direction::Right: return {1, 0};
        case Direction::Up: return {0, -1};
        case Direction::Down: return {0, 1};
    }
    return {};
}

int32_t Level(int32_t code) { return code / 10; }

// A completed block (0) and a level-4 block, which a merge has just completed, take no merge.
bool Completed(int32_t code) { return code == 0 || Level(code) >= 4; }

bool Inside(int32_t x, int32_t y) { return x >= 0 && x < 4 && y >= 0 && y < 4; }

}  // namespace

BoardBot::Grid BoardBot::ReadBoard(const nlohmann::ordered_json& board) {
    Grid grid{};
    for (auto& row : grid) row.fill(FREE);
    if (!board.is_array()) return grid;
    for (std::size_t y = 0; y < 4 && y < board.size(); ++y) {
        const auto& row = board[y];
        if (!row.is_array()) continue;
        for (std::size_t x = 0; x < 4 && x < row.size(); ++x)
            if (row[x].is_number_integer()) grid[y][x] = row[x].get<int32_t>();
    }
    return grid;
}

// The board's own order: the lines nearest the edge the blocks move toward go first; each
// block slides over free cells and merges into an equal neighbour that is neither completed
// nor has taken a merge in this swipe.
BoardBot::Outcome BoardBot::Simulate(const Grid& grid, Direction direction) {
    Outcome outcome;
    outcome.grid = grid;
    Grid& cells = outcome.grid;
    std::array<std::array<bool, 4>, 4> locked{};
    const Step step = StepOf(direction);
    const auto visit = [&](int32_t x, int32_t y) {
        const int32_t code = cells[y][x];
        if (code == FREE) return;
        int32_t tx = x, ty = y;
        int32_t nx = x + step.dx, ny = y + step.dy;
        while (Inside(nx, ny) && cells[ny][nx] == FREE) {
            tx = nx;
            ty = ny;
            nx += step.dx;
            ny += step.dy;
        }
        if (Inside(nx, ny)) {
            const int32_t other = cells[ny][nx];
            if (other == code && !Completed(code) && !locked[ny][nx]) {
                const int32_t level = Level(code) + 1;
                cells[y][x] = FREE;
                cells[ny][nx] = code + 10;
                locked[ny][nx] = true;
                outcome.changed = true;
                ++outcome.merges;
                outcome.mergeScore += level == 2 ? 9 : level == 3 ? 27 : 81;  // three times more a level
                if (level >= 4) ++outcome.completions;
                return;
            }
        }
        if (tx == x && ty == y) return;
        cells[ty][tx] = code;
        cells[y][x] = FREE;
        locked[ty][tx] = locked[y][x];
        locked[y][x] = false;
        outcome.changed = true;
    };
    // Columns (or rows) in the board's visiting order: from the second line off the far edge.
    for (int32_t i = 0; i < 3; ++i) {
        const int32_t line = (step.dx > 0 || step.dy > 0) ? 2 - i : 1 + i;
        for (int32_t j = 0; j < 4; ++j) {
            if (step.dx != 0) visit(line, j);
            else visit(j, line);
        }
    }
    for (const auto& row : cells)
        for (const int32_t code : row) outcome.freeCells += code == FREE ? 1 : 0;
    return outcome;
}

namespace {

// The search's weights, in the unit of one free cell.
struct Weights {
    double freeCell = 10;
    std::array<double, 5> tight{-60, -25, -8, -2, 0};  // extra for a board with 0 … 4 free cells
    double pair = 6;       // two equal blocks in line with only free cells between, times the level
    double chain = 3;      // a block in line with one of its own element a level up: the next merge
    double stray = 0.5;    // a completed block that stays, per step off the nearest corner
    double mergeGain = 1;  // a merge to level 2 (three times as much to level 3)
    double completion = 25;  // a merge that completes a block: a trap repaired
    double dead = -400;        // no swipe changes the board and nothing will clear it
    double blockedDead = -150; // no swipe changes it until completed blocks fly off
};

constexpr Weights weights;

constexpr Direction ORDER[] = {Direction::Down, Direction::Left, Direction::Right, Direction::Up};

int32_t Element(int32_t code) { return code % 10; }

// The spawn draws a slot at random up to 16 times and spawns nothing when each draw lands
// on an occupied one: the chance that a block comes, by the number of free cells.
const std::array<double, 17>& SpawnChance() {
    static const std::array<double, 17> table = [] {
        std::array<double, 17> t{};
        for (int32_t f = 0; f <= 16; ++f) t[f] = 1 - std::pow(1 - f / 16.0, 16);
        return t;
    }();
    return table;
}

// How promising a board is to go on with: room above all (a board with less than five free
// cells costs more than its cells), equal blocks that a swipe can bring together, blocks in
// line with their own element a level up, completed blocks that stay kept in a corner, and
// a board no swipe changes worst of all.
double Evaluate(const BoardBot::Grid& grid) {
    int32_t free = 0;
    bool merge = false;
    bool completed = false;
    double value = 0;
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 4; ++x) {
            const int32_t code = grid[y][x];
            if (code == BoardBot::FREE) {
                ++free;
                continue;
            }
            if (Completed(code)) {
                completed = true;
                value -= weights.stray * (std::min(x, 3 - x) + std::min(y, 3 - y));
                continue;
            }
            const auto neighbour = [&](int32_t other) {
                if (other == BoardBot::FREE || Completed(other)) return;
                if (other == code) {
                    merge = true;
                    value += weights.pair * Level(code);
                } else if (Element(other) == Element(code) && std::abs(Level(other) - Level(code)) == 1) {
                    value += weights.chain;
                }
            };
            // The next block to the right and below, over free cells: a swipe brings them together.
            int32_t nx = x + 1;
            while (nx < 3 && grid[y][nx] == BoardBot::FREE) ++nx;
            if (nx <= 3) neighbour(grid[y][nx]);
            int32_t ny = y + 1;
            while (ny < 3 && grid[ny][x] == BoardBot::FREE) ++ny;
            if (ny <= 3) neighbour(grid[ny][x]);
        }
    value += weights.freeCell * free;
    if (free < 5) value += weights.tight[free];
    if (free == 0 && !merge) value += completed ? weights.blockedDead : weights.dead;
    return value;
}

// What a swipe's merges are worth by themselves (the Outcome weighs them 9, 27, 81 by level).
double Gain(const BoardBot::Outcome& outcome) {
    return weights.mergeGain * (outcome.mergeScore / 9.0 - 9.0 * outcome.completions) +
           weights.completion * outcome.completions;
}

// Completed blocks fly off to the traps waiting on the lane, one each, a frame after the
// block that follows the swipe has come.
int32_t ClearCompleted(BoardBot::Grid& grid, int32_t traps) {
    for (auto& row : grid)
        for (int32_t& code : row)
            if (traps > 0 && code != BoardBot::FREE && Completed(code)) {
                code = BoardBot::FREE;
                --traps;
            }
    return traps;
}

// Expectimax over the random block after each swipe: `depth` swipes of the bot's own, each
// followed by every block that may come (every free slot, every element in use, and none).
class Search {
public:
    explicit Search(const BoardBot::Outlook& outlook) {
        for (int32_t element = 1; element <= 9; ++element)
            if (outlook.elements & (1u << (element - 1))) elements[count++] = element;
        if (count == 0) elements[count++] = 1;
    }

    // The best a player can make of `grid` in `depth` swipes; a board no swipe changes is
    // judged as it stands.
    double Best(const BoardBot::Grid& grid, int32_t depth, int32_t traps) const {
        double best = -std::numeric_limits<double>::infinity();
        for (const Direction direction : ORDER) {
            const BoardBot::Outcome outcome = BoardBot::Simulate(grid, direction);
            if (outcome.changed) best = std::max(best, Value(outcome, depth, traps));
        }
        return best == -std::numeric_limits<double>::infinity() ? Evaluate(grid) : best;
    }

    // A swipe's worth: its merges and, on average over the block that comes, what follows.
    double Value(const BoardBot::Outcome& outcome, int32_t depth, int32_t traps) const {
        BoardBot::Grid next = outcome.grid;
        double total = 0;
        int32_t boards = 0;
        for (int32_t y = 0; y < 4; ++y)
            for (int32_t x = 0; x < 4; ++x) {
                if (next[y][x] != BoardBot::FREE) continue;
                for (int32_t i = 0; i < count; ++i) {
                    next[y][x] = 10 + elements[i];
                    total += After(next, depth, traps);
                    ++boards;
                }
                next[y][x] = BoardBot::FREE;
            }
        const double chance = boards > 0 ? SpawnChance()[outcome.freeCells] : 0;
        double future = (1 - chance) * After(next, depth, traps);
        if (boards > 0) future += chance * total / boards;
        return Gain(outcome) + future;
    }

private:
    double After(const BoardBot::Grid& spawned, int32_t depth, int32_t traps) const {
        BoardBot::Grid grid = spawned;
        const int32_t left = ClearCompleted(grid, traps);
        return depth > 1 ? Best(grid, depth - 1, left) : Evaluate(grid);
    }

    std::array<int32_t, 9> elements{};
    int32_t count = 0;
};

int32_t FreeCells(const BoardBot::Grid& grid) {
    int32_t free = 0;
    for (const auto& row : grid)
        for (const int32_t code : row) free += code == BoardBot::FREE ? 1 : 0;
    return free;
}

// Deeper where the board is tight: fewer blocks can come there, and each swipe matters more.
int32_t DepthFor(const BoardBot::Grid& grid) {
    const int32_t free = FreeCells(grid);
    return free <= 2 ? 3 : 2;
}

}  // namespace

double BoardBot::Score(const Outcome& outcome) { return Score(outcome, Outlook{}); }

double BoardBot::Score(const Outcome& outcome, const Outlook& outlook) {
    if (!outcome.changed) return -std::numeric_limits<double>::infinity();
    return Search(outlook).Value(outcome, DepthFor(outcome.grid), outlook.trapsWaiting);
}

std::optional<Direction> BoardBot::ChooseMove(const Grid& grid) { return ChooseMove(grid, Outlook{}); }

std::optional<Direction> BoardBot::ChooseMove(const Grid& grid, const Outlook& outlook) {
    const Search search(outlook);
    const int32_t depth = DepthFor(grid);
    std::optional<Direction> best;
    double bestScore = -std::numeric_limits<double>::infinity();
    for (const Direction direction : ORDER) {
        const Outcome outcome = Simulate(grid, direction);
        if (!outcome.changed) continue;
        const double score = search.Value(outcome, depth, outlook.trapsWaiting);
        if (!best || score > bestScore) {
            best = direction;
            bestScore = score;
        }
    }
    return best;
}

bool BoardBot::Act(Engine& engine) {
    const BoardView view = BoardView::Now();
    if (!view.playing) return false;
    // A frozen board that offers its rescue: the bot presses SHAKE, as a player would.
    if (view.rescueOffered) {
        if (!QaActions::TapRescue(engine)) return false;
        ++rescues;
        return true;
    }
    if (!view.hasBoard || view.waiting) return false;
    // The elements that come up are learnt from the board, as a player learns them; until
    // two have shown, all three are expected.
    for (const auto& row : view.grid)
        for (const int32_t code : row)
            if (code != FREE && !Completed(code) && Element(code) >= 1 && Element(code) <= 9)
                elementsSeen |= 1u << (Element(code) - 1);
    Outlook outlook;
    if (std::popcount(elementsSeen) >= 2) outlook.elements = elementsSeen;
    outlook.trapsWaiting = view.traps;
    const auto move = ChooseMove(view.grid, outlook);
    if (!move || !QaActions::Swipe(engine, *move)) return false;
    ++swipes;
    return true;
}

void BoardBot::Play(Engine& engine, long long frames, const std::atomic<bool>* stop) {
    const auto interval = static_cast<long long>(std::lround(THINK_INTERVAL / engine.FixedStep()));
    long long stepped = 0;
    long long nextLook = 0;
    while (stepped < frames && !engine.QuitRequested() && !(stop && *stop)) {
        if (stepped >= nextLook && stepped + 2 <= frames) {  // a swipe takes 2 frames
            nextLook = stepped + std::max(1LL, interval);
            const long long before = static_cast<long long>(engine.GetTime().frameCount);
            if (Act(engine)) {
                stepped += static_cast<long long>(engine.GetTime().frameCount) - before;
                continue;
            }
        }
        engine.StepFixed();
        ++stepped;
    }
}
