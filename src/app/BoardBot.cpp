#include "app/BoardBot.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <utility>

#include "board/MergeBlock.h"
#include "board/MergeBoard.h"
#include "core/PlaySettings.h"
#include "lane/Slime.h"
#include "lane/SlimeSpawner.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Transform.h"
#include "traps/FlexibleTrapFixer.h"
#include "traps/TrapBlock.h"
#include "traps/TrapTileHub.h"

namespace {

using Direction = QaActions::SwipeDirection;

int32_t Level(int32_t code) { return code / 10; }

// A completed block (0) and a level-4 block, which a merge has just completed, take no merge.
bool Completed(int32_t code) { return code == 0 || Level(code) >= 4; }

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

namespace {

// The cell at distance k from the edge the blocks move toward, in line j (a column for up and
// down, a row for left and right): its row and column.
template <Direction D>
constexpr int32_t RowOf(int32_t j, int32_t k) {
    if constexpr (D == Direction::Down) return 3 - k;
    if constexpr (D == Direction::Up) return k;
    return j;
}

template <Direction D>
constexpr int32_t ColumnOf(int32_t j, int32_t k) {
    if constexpr (D == Direction::Right) return 3 - k;
    if constexpr (D == Direction::Left) return k;
    return j;
}

// One swipe's lines, each played out in a copy of its cells that goes back to the board after.
template <Direction D>
void SwipeLines(BoardBot::Outcome& outcome) {
    BoardBot::Grid& cells = outcome.grid;
    for (int32_t j = 0; j < 4; ++j) {
        std::array<int32_t, 4> line{};
        for (int32_t k = 0; k < 4; ++k) line[k] = cells[RowOf<D>(j, k)][ColumnOf<D>(j, k)];
        std::array<bool, 4> locked{};
        for (int32_t k = 1; k < 4; ++k) {
            const int32_t code = line[k];
            if (code == BoardBot::FREE) continue;
            int32_t to = k;
            while (to > 0 && line[to - 1] == BoardBot::FREE) --to;
            if (to > 0) {
                const int32_t at = to - 1;
                if (line[at] == code && !Completed(code) && !locked[at]) {
                    const int32_t level = Level(code) + 1;
                    line[k] = BoardBot::FREE;
                    line[at] = code + 10;
                    locked[at] = true;
                    outcome.changed = true;
                    ++outcome.merges;
                    outcome.mergeScore += level == 2 ? 9 : level == 3 ? 27 : 81;  // three times more a level
                    if (level >= 4) ++outcome.completions;
                    continue;
                }
            }
            if (to == k) continue;
            line[to] = code;
            line[k] = BoardBot::FREE;
            locked[to] = locked[k];
            locked[k] = false;
            outcome.changed = true;
        }
        for (int32_t k = 0; k < 4; ++k) cells[RowOf<D>(j, k)][ColumnOf<D>(j, k)] = line[k];
    }
}

}  // namespace

// The board's own order: the lines nearest the edge the blocks move toward go first; each
// block slides over free cells and merges into an equal neighbour that is neither completed
// nor has taken a merge in this swipe. A block moves only along its own row (or column), so
// each one is played out by itself, from the edge inward.
BoardBot::Outcome BoardBot::Simulate(const Grid& grid, Direction direction) {
    Outcome outcome;
    outcome.grid = grid;
    switch (direction) {
        case Direction::Down: SwipeLines<Direction::Down>(outcome); break;
        case Direction::Up: SwipeLines<Direction::Up>(outcome); break;
        case Direction::Right: SwipeLines<Direction::Right>(outcome); break;
        case Direction::Left: SwipeLines<Direction::Left>(outcome); break;
    }
    for (const auto& row : outcome.grid)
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

// Boards are judged in half-units of the weights: every weight is a whole multiple of 0.5, so
// the sum of a board's terms is exact in either unit and the judgement is the same number as
// when the terms are added up in doubles, in any order.
constexpr int32_t Half(double weight) { return static_cast<int32_t>(weight * 2); }
constexpr bool InHalves(double weight) { return Half(weight) == weight * 2; }
static_assert(InHalves(weights.freeCell) && InHalves(weights.pair) && InHalves(weights.chain) &&
                  InHalves(weights.stray) && InHalves(weights.dead) && InHalves(weights.blockedDead) &&
                  InHalves(weights.tight[0]) && InHalves(weights.tight[1]) && InHalves(weights.tight[2]) &&
                  InHalves(weights.tight[3]) && InHalves(weights.tight[4]),
              "the board's weights are whole multiples of 0.5");

constexpr int32_t FREE_CELL = Half(weights.freeCell);
constexpr int32_t PAIR = Half(weights.pair);
constexpr int32_t CHAIN = Half(weights.chain);
constexpr int32_t STRAY = Half(weights.stray);

// The room term: the free cells, and the extra cost of a tight board.
int32_t Room(int32_t free) { return FREE_CELL * free + (free < 5 ? Half(weights.tight[free]) : 0); }

// What a block (not completed) gains from the next one in line over free cells: equal blocks
// a swipe brings together, by level, or one of its own element a level apart.
constexpr int32_t LinkOf(int32_t code, int32_t other) {
    if (other == BoardBot::FREE || other == 0 || other / 10 >= 4) return 0;
    if (other == code) return PAIR * (code / 10);
    const int32_t levels = other / 10 - code / 10;
    if (other % 10 == code % 10 && (levels == 1 || levels == -1)) return CHAIN;
    return 0;
}

// The search asks for links millions of times a second: a table over the codes a board holds
// (FREE and 0 … 62), the rule itself for anything else.
constexpr int32_t CODES = 64;
constexpr auto LINKS = [] {
    std::array<std::array<int16_t, CODES>, CODES> table{};
    for (int32_t code = -1; code < CODES - 1; ++code)
        for (int32_t other = -1; other < CODES - 1; ++other)
            table[code + 1][other + 1] = static_cast<int16_t>(LinkOf(code, other));
    return table;
}();

inline int32_t Link(int32_t code, int32_t other) {
    if (static_cast<uint32_t>(code + 1) < CODES && static_cast<uint32_t>(other + 1) < CODES)
        return LINKS[code + 1][other + 1];
    return LinkOf(code, other);
}

// How promising a board is to go on with: room above all (a board with less than five free
// cells costs more than its cells), equal blocks that a swipe can bring together, blocks in
// line with their own element a level up, completed blocks that stay kept in a corner, and
// a board no swipe changes worst of all. In half-units.
int32_t EvaluateHalves(const BoardBot::Grid& grid) {
    int32_t free = 0;
    bool merge = false;
    bool completed = false;
    int32_t value = 0;
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 4; ++x) {
            const int32_t code = grid[y][x];
            if (code == BoardBot::FREE) {
                ++free;
                continue;
            }
            if (Completed(code)) {
                completed = true;
                value -= STRAY * (std::min(x, 3 - x) + std::min(y, 3 - y));
                continue;
            }
            // The next block to the right and below, over free cells: a swipe brings them together.
            int32_t nx = x + 1;
            while (nx < 3 && grid[y][nx] == BoardBot::FREE) ++nx;
            if (nx <= 3) {
                value += Link(code, grid[y][nx]);
                merge = merge || grid[y][nx] == code;
            }
            int32_t ny = y + 1;
            while (ny < 3 && grid[ny][x] == BoardBot::FREE) ++ny;
            if (ny <= 3) {
                value += Link(code, grid[ny][x]);
                merge = merge || grid[ny][x] == code;
            }
        }
    value += Room(free);
    if (free == 0 && !merge) value += completed ? Half(weights.blockedDead) : Half(weights.dead);
    return value;
}

double Evaluate(const BoardBot::Grid& grid) { return 0.5 * EvaluateHalves(grid); }

// The judgements of one board with one new block put in one of its free cells, each found from
// the board's own judgement and what the block changes: a free cell less, its own two looks
// (right and down), and the looks of the blocks before it in its row and column, which now
// reach it instead of what lay beyond. Equal to Evaluate of the board with the block, for
// boards with two free cells or more (with one, the full board's judgement is taken).
class SpawnJudge {
public:
    // What a new block in one free cell meets, whatever block it is.
    struct Cell {
        int32_t x = 0, y = 0;
        int32_t fixed = 0;                  // the terms that do not depend on the block
        int32_t right = BoardBot::FREE;     // what it reaches to the right, and below
        int32_t down = BoardBot::FREE;
        int32_t left = BoardBot::FREE;      // the block whose look reaches it from the left, and from above
        int32_t up = BoardBot::FREE;
    };

    explicit SpawnJudge(const BoardBot::Grid& board) : grid(board) {
        for (const auto& row : grid)
            for (const int32_t code : row) free += code == BoardBot::FREE ? 1 : 0;
        base = EvaluateHalves(grid);
    }

    double Alone() const { return 0.5 * base; }

    Cell At(int32_t x, int32_t y) const {
        Cell cell;
        cell.x = x;
        cell.y = y;
        if (free < 2) return cell;
        cell.fixed = base - Room(free) + Room(free - 1);
        // Along the row: what the new block reaches to its right is what the block before it reached.
        if (x < 3) {
            int32_t nx = x + 1;
            while (nx < 3 && grid[y][nx] == BoardBot::FREE) ++nx;
            cell.right = grid[y][nx];
        }
        int32_t lx = x - 1;
        while (lx >= 0 && grid[y][lx] == BoardBot::FREE) --lx;
        if (lx >= 0 && !Completed(grid[y][lx])) {
            cell.left = grid[y][lx];
            cell.fixed -= Link(cell.left, cell.right);
        }
        // Down the column, the same.
        if (y < 3) {
            int32_t ny = y + 1;
            while (ny < 3 && grid[ny][x] == BoardBot::FREE) ++ny;
            cell.down = grid[ny][x];
        }
        int32_t uy = y - 1;
        while (uy >= 0 && grid[uy][x] == BoardBot::FREE) --uy;
        if (uy >= 0 && !Completed(grid[uy][x])) {
            cell.up = grid[uy][x];
            cell.fixed -= Link(cell.up, cell.down);
        }
        return cell;
    }

    // In half-units, as EvaluateHalves.
    int32_t With(const Cell& cell, int32_t code) {
        if (free < 2) {
            grid[cell.y][cell.x] = code;
            const int32_t value = EvaluateHalves(grid);
            grid[cell.y][cell.x] = BoardBot::FREE;
            return value;
        }
        int32_t value = cell.fixed + Link(code, cell.right) + Link(code, cell.down);
        if (cell.left != BoardBot::FREE) value += Link(cell.left, code);
        if (cell.up != BoardBot::FREE) value += Link(cell.up, code);
        return value;
    }

private:
    BoardBot::Grid grid;
    int32_t free = 0;
    int32_t base = 0;
};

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

// What the search found a board after a swipe to be worth (its future, without the swipe's own
// merges), kept for the rest of one choice: many swipes after different new blocks leave the
// same board (a block that comes anywhere in a row a left swipe packs), and its future is the
// same number each time. One table per thread, reused from choice to choice; a board whose
// codes do not fit the key, or one met when the table is full, is judged every time.
class JudgedBoards {
public:
    // Forgets every board: for a new choice.
    void Clear() {
        if (++generation == 0) {
            entries.fill({});
            generation = 1;
        }
        used = 0;
    }

    // The future kept for the board, if any.
    const double* Find(const BoardBot::Grid& grid, int32_t depth, int32_t traps) const {
        Key key;
        if (!KeyOf(grid, depth, traps, key)) return nullptr;
        const Entry* entry = Slot(key);
        return entry->generation == generation ? &entry->future : nullptr;
    }

    void Keep(const BoardBot::Grid& grid, int32_t depth, int32_t traps, double future) {
        Key key;
        if (used >= MAX_USED || !KeyOf(grid, depth, traps, key)) return;
        Entry* entry = Slot(key);
        if (entry->generation == generation) return;
        *entry = {key, generation, future};
        ++used;
    }

private:
    static constexpr int BITS = 12;
    static constexpr std::size_t CAPACITY = std::size_t{1} << BITS;
    static constexpr std::size_t MAX_USED = CAPACITY / 4 * 3;

    struct Key {
        uint64_t low = 0, high = 0;
        bool operator==(const Key&) const = default;
    };
    struct Entry {
        Key key;
        uint32_t generation = 0;  // the choice it was kept in
        double future = 0;
    };

    // Six bits a cell (FREE and the codes 0 … 62), the traps and the depth beside them.
    static bool KeyOf(const BoardBot::Grid& grid, int32_t depth, int32_t traps, Key& key) {
        if (traps < 0 || traps > 0xFFFF || depth < 0 || depth > 0xFF) return false;
        int32_t i = 0;
        for (const auto& row : grid)
            for (const int32_t code : row) {
                const auto bits = static_cast<uint32_t>(code + 1);
                if (bits >= 64) return false;
                if (i < 10)
                    key.low |= uint64_t{bits} << (6 * i);
                else
                    key.high |= uint64_t{bits} << (6 * (i - 10));
                ++i;
            }
        key.high |= uint64_t(traps) << 36 | uint64_t(depth) << 52;
        return true;
    }

    // The key's entry, or the entry free in this choice where it goes (the table is never full).
    const Entry* Slot(const Key& key) const {
        const uint64_t mixed = (key.low ^ (key.high * 0x9E3779B97F4A7C15ull)) * 0xC2B2AE3D27D4EB4Full;
        std::size_t i = static_cast<std::size_t>(mixed >> (64 - BITS));
        for (;; i = (i + 1) & (CAPACITY - 1)) {
            const Entry& entry = entries[i];
            if (entry.generation != generation || entry.key == key) return &entry;
        }
    }
    Entry* Slot(const Key& key) { return const_cast<Entry*>(std::as_const(*this).Slot(key)); }

    // All zero until the first Clear (so the thread's copy takes no room in the program's
    // image); each choice clears before it looks.
    std::array<Entry, CAPACITY> entries{};
    uint32_t generation = 0;
    std::size_t used = 0;
};

thread_local JudgedBoards judged;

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
    // The completed blocks the lane takes are the same whichever block comes (a new block is
    // never a completed one), so the board is cleared once and each new block put on the
    // cleared board; the sum runs over the cells free after the swipe, in the board's order.
    double Value(const BoardBot::Outcome& outcome, int32_t depth, int32_t traps) const {
        const BoardBot::Grid& next = outcome.grid;
        if (const double* kept = judged.Find(next, depth, traps)) return Gain(outcome) + *kept;
        BoardBot::Grid cleared = next;
        const int32_t left = ClearCompleted(cleared, traps);
        double total = 0;
        double alone = 0;
        int32_t boards = 0;
        if (depth > 1) {
            for (int32_t y = 0; y < 4; ++y)
                for (int32_t x = 0; x < 4; ++x) {
                    if (next[y][x] != BoardBot::FREE) continue;
                    for (int32_t i = 0; i < count; ++i) {
                        cleared[y][x] = 10 + elements[i];
                        total += Best(cleared, depth - 1, left);
                        ++boards;
                    }
                    cleared[y][x] = BoardBot::FREE;
                }
            alone = Best(cleared, depth - 1, left);
        } else {
            // Judgements in half-units add up exactly, in any order, to the sum in doubles.
            SpawnJudge judge(cleared);
            int64_t halves = 0;
            for (int32_t y = 0; y < 4; ++y)
                for (int32_t x = 0; x < 4; ++x) {
                    if (next[y][x] != BoardBot::FREE) continue;
                    const SpawnJudge::Cell cell = judge.At(x, y);
                    for (int32_t i = 0; i < count; ++i) {
                        halves += judge.With(cell, 10 + elements[i]);
                        ++boards;
                    }
                }
            total = 0.5 * static_cast<double>(halves);
            alone = judge.Alone();
        }
        const double chance = boards > 0 ? SpawnChance()[outcome.freeCells] : 0;
        double future = (1 - chance) * alone;
        if (boards > 0) future += chance * total / boards;
        judged.Keep(next, depth, traps, future);
        return Gain(outcome) + future;
    }

private:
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
    judged.Clear();
    return Search(outlook).Value(outcome, DepthFor(outcome.grid), outlook.trapsWaiting);
}

std::optional<Direction> BoardBot::ChooseMove(const Grid& grid) { return ChooseMove(grid, Outlook{}); }

std::optional<Direction> BoardBot::ChooseMove(const Grid& grid, const Outlook& outlook) {
    judged.Clear();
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

namespace {

// The element the bot expects its next completed block to have: a completed block's waiting
// on the board, else the element of the highest level two of its blocks share (the most such
// blocks breaking ties, then the lower element), else None.
BlockType ExpectedElement() {
    const MergeBoard* board = MergeBoard::Instance;
    if (!board) return BlockType::None;
    for (const MergeBlock* block : board->completedBlocks)
        if (block->BlockType() != BlockType::None) return block->BlockType();
    std::array<std::array<int32_t, 5>, 3> count{};  // [element][level]
    for (const MergeBlock* block : board->blocks) {
        const int32_t code = static_cast<int32_t>(block->MergeType());
        const int32_t element = static_cast<int32_t>(block->BlockType());
        if (block->Completed() || element < 0 || element > 2 || code / 10 < 1 || code / 10 > 4) continue;
        ++count[static_cast<std::size_t>(element)][static_cast<std::size_t>(code / 10)];
    }
    for (std::size_t level = 3; level >= 1; --level) {
        std::size_t best = 3;
        for (std::size_t e = 0; e < 3; ++e)
            if (count[e][level] >= 2 && (best == 3 || count[e][level] > count[best][level])) best = e;
        if (best < 3) return static_cast<BlockType>(best);
    }
    return BlockType::None;
}

// The distance from a trap cell's centre to the nearest slime on the lane (infinity without).
float SlimeDistance(const TrapTileHub& hub, Vec3i cell) {
    const SlimeSpawner* spawner = SlimeSpawner::Instance;
    float best = std::numeric_limits<float>::infinity();
    if (!spawner) return best;
    const Vec3 centre = hub.CellCentre(cell);
    for (const Slime* slime : spawner->slimes) {
        const Vec3 p = slime->GetTransform().Position();
        best = std::min(best, std::hypot(p.x - centre.x, p.y - centre.y));
    }
    return best;
}

bool Acceptable(Vec3i cell, BlockType wanted) {
    const TrapTileHub* hub = TrapTileHub::Instance;
    if (!hub || wanted == BlockType::None) return hub != nullptr;
    const TrapBlock* trap = hub->TrapAt(cell);
    return trap && trap->BlockType() == wanted;
}

}  // namespace

std::optional<Vec3i> BoardBot::AimTarget() {
    const TrapTileHub* hub = TrapTileHub::Instance;
    if (!hub || hub->tileDatas.empty()) return std::nullopt;
    const BlockType wanted = PlaySettings::Current.match ? ExpectedElement() : BlockType::None;
    std::optional<Vec3i> best;
    float bestDistance = std::numeric_limits<float>::infinity();
    bool bestMatches = false;
    for (const TileDict& entry : hub->tileDatas) {
        const bool matches = wanted != BlockType::None && entry.trapBlock && entry.trapBlock->BlockType() == wanted;
        const float distance = SlimeDistance(*hub, entry.position);
        // A trap of the wanted element beats any other; then the nearer to a slime; then the
        // first laid.
        if (!best || (matches && !bestMatches) || (matches == bestMatches && distance < bestDistance)) {
            best = entry.position;
            bestDistance = distance;
            bestMatches = matches;
        }
    }
    return best;
}

bool BoardBot::Aim(Engine& engine) {
    const auto* fixer = engine.FindComponent<FlexibleTrapFixer>();
    if (!fixer || engine.GetTime().frameCount < aimRestUntil) return false;
    const auto target = AimTarget();
    if (!target) return false;
    const std::vector<Vec3i>& aims = fixer->Aims();
    const BlockType wanted = PlaySettings::Current.match ? ExpectedElement() : BlockType::None;
    // One aim, kept while it still suits the element the bot is building, so the choice does
    // not flicker as the slimes walk.
    std::optional<Vec3i> tap;
    if (aims.empty()) tap = target;
    else if (!Acceptable(aims.front(), wanted) && aims.front() != *target) tap = aims.front();
    else if (aims.size() > 1) tap = aims.back();
    if (!tap) return false;
    const uint32_t before = fixer->AimRevision();
    if (!QaActions::TapTrap(engine, *tap)) return false;
    ++aimTaps;
    if (fixer->AimRevision() == before) aimRestUntil = engine.GetTime().frameCount + 60;
    return true;
}

std::optional<Direction> BoardBot::Choose(const BoardView& view) {
    // The elements that come up are learnt from the board, as a player learns them; until
    // two have shown, all three are expected.
    for (const auto& row : view.grid)
        for (const int32_t code : row)
            if (code != FREE && !Completed(code) && Element(code) >= 1 && Element(code) <= 9)
                elementsSeen |= 1u << (Element(code) - 1);
    Outlook outlook;
    if (std::popcount(elementsSeen) >= 2) outlook.elements = elementsSeen;
    outlook.trapsWaiting = view.traps;
    return ChooseMove(view.grid, outlook);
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
    // With the aim on, the bot first points the next completed block at its trap.
    if (PlaySettings::Current.aim && Aim(engine)) return true;
    if (!view.hasBoard || view.waiting) return false;
    const auto move = Choose(view);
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
