#include "app/BoardBot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/StateDump.h"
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

constexpr double COMPLETION = 40;  // a completed block repairs a trap: worth most of all
constexpr double FREE_CELL = 4;
constexpr double PAIR = 2;          // two equal blocks side by side: a merge in waiting, by level
constexpr double LOOKAHEAD = 0.5;  // the weight of the best swipe after the next spawn

constexpr Direction ORDER[] = {Direction::Down, Direction::Left, Direction::Right, Direction::Up};

// How promising a board is to go on with: room, and equal neighbours that can still merge.
double Promise(const BoardBot::Grid& grid) {
    double value = 0;
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 4; ++x) {
            const int32_t code = grid[y][x];
            if (code == BoardBot::FREE) {
                value += FREE_CELL;
                continue;
            }
            if (Completed(code)) continue;
            if (x < 3 && grid[y][x + 1] == code) value += PAIR * Level(code);
            if (y < 3 && grid[y + 1][x] == code) value += PAIR * Level(code);
        }
    return value;
}

// What a swipe's merges are worth now.
double Gain(const BoardBot::Outcome& outcome) { return outcome.mergeScore + COMPLETION * outcome.completions; }

// The best a swipe can make of a board, looking no further.
double BestNext(const BoardBot::Grid& grid) {
    double best = 0;
    for (const Direction direction : ORDER) {
        const BoardBot::Outcome outcome = BoardBot::Simulate(grid, direction);
        if (outcome.changed) best = std::max(best, Gain(outcome) + Promise(outcome.grid));
    }
    return best;
}

}  // namespace

double BoardBot::Score(const Outcome& outcome) {
    if (!outcome.changed) return -std::numeric_limits<double>::infinity();
    // A block of a random element comes on a random free slot after the swipe: the next swipe
    // is judged on every such board, evenly weighted.
    double next = 0;
    int32_t boards = 0;
    Grid after = outcome.grid;
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 4; ++x) {
            if (after[y][x] != FREE) continue;
            for (int32_t element = 1; element <= 3; ++element) {
                after[y][x] = 10 + element;
                next += BestNext(after);
                ++boards;
            }
            after[y][x] = FREE;
        }
    const double future = boards > 0 ? next / boards : BestNext(after);
    return Gain(outcome) + Promise(outcome.grid) + LOOKAHEAD * future;
}

std::optional<Direction> BoardBot::ChooseMove(const Grid& grid) {
    std::optional<Direction> best;
    double bestScore = -std::numeric_limits<double>::infinity();
    for (const Direction direction : ORDER) {
        const Outcome outcome = Simulate(grid, direction);
        if (!outcome.changed) continue;
        const double score = Score(outcome);
        if (!best || score > bestScore) {
            best = direction;
            bestScore = score;
        }
    }
    return best;
}

bool BoardBot::Act(Engine& engine) {
    const auto dump = StateDump::Capture(engine);
    const auto state = dump.find("state");
    const auto waiting = dump.find("waiting");
    const auto board = dump.find("board");
    if (state == dump.end() || !state->is_string() || state->get<std::string>() != "Playing") return false;
    if (waiting == dump.end() || !waiting->is_boolean() || waiting->get<bool>()) return false;
    if (board == dump.end()) return false;
    const auto move = ChooseMove(ReadBoard(*board));
    if (!move || !QaActions::Swipe(engine, *move)) return false;
    ++swipes;
    return true;
}

void BoardBot::Play(Engine& engine, long long frames) {
    const auto interval = static_cast<long long>(std::lround(THINK_INTERVAL / engine.FixedStep()));
    long long stepped = 0;
    long long nextLook = 0;
    while (stepped < frames && !engine.QuitRequested()) {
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
