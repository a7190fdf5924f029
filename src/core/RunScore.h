// The run's points, while the play setting `points` is on: every merge earns by the level it
// makes, a completion and a repair earn more, a swipe that merges several times multiplies
// its merges by their count and a repair soon after another continues a chain that
// multiplies it (game/Points.json). The best run's points are kept in the preference
// "BestPoints", written as soon as a run passes it; the classic best saved count is untouched.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "core/PointsTable.h"
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/math/Math.h"

class FlexibleTrapFixer;
class GameManager;
class MergeBoard;

class RunScore : public Component {
public:
    static inline thread_local RunScore* Instance = nullptr;
    static constexpr const char* BEST_KEY = "BestPoints";
    // The least real time between two writes of a rising best: a run that keeps passing its
    // own best writes it at most this often (an atomic write of the preferences, with its
    // flushes to the disk), and again at its end.
    static constexpr double BEST_WRITE_SECONDS = 5.0;
    // Merges one swipe can make on a 4 x 4 board (two in every line), and more.
    static constexpr std::size_t MAX_GAINS = 16;

    // What one merge or repair earned, multiplier included, and where: a screen point in
    // pixels (a board slot) or a world point (a trap).
    struct Gain {
        enum class Kind { Merge, Repair };
        Kind kind = Kind::Merge;
        Vec3 where{0, 0, 0};
        bool world = false;      // `where` is a world point, else a screen point
        int32_t points = 0;
        int32_t multiplier = 1;  // the swipe's combo or the repair's place in its chain
    };

    struct Fields {
        const PointsTable* table = nullptr;
        GameManager* manager = nullptr;   // its start and restarts begin a run
        MergeBoard* board = nullptr;      // its merges and moves
        FlexibleTrapFixer* fixer = nullptr;  // its repairs
    };
    explicit RunScore(Fields fields) : fields(fields) {}

    // Raised after every swipe that merged and every repair, with Gains() holding what it earned.
    Event OnGained;
    // Raised when a run begins with no points.
    Event OnReset;

    int32_t Points() const { return points; }
    // The best points of any run on this device: the stored best, raised with the points
    // once this run passes it.
    int32_t BestPoints() const { return best; }
    // This run has more points than the best stored when it began (not as many).
    bool IsNewBest() const { return points > bestAtStart; }
    // The multiplier of the latest swipe that merged (1 for one merge), 0 before any.
    int32_t Combo() const { return combo; }
    // The latest repair's place in its chain (1 on its own), 0 before any.
    int32_t RepairChain() const { return chain; }
    // What the latest OnGained was raised for.
    std::span<const Gain> Gains() const { return {gains.data(), gainCount}; }

    // A merge of the swipe under way: the made block's level at a screen point; scored when
    // the swipe ends (EndSwipe), with the swipe's multiplier.
    void AddMerge(Vec2 screenPoint, int32_t level, bool completed);
    // The swipe is over: its merges are scored.
    void EndSwipe();
    // A completed block repairs the trap at the world point `where`; `matched` when the trap
    // is of the block's own element (the table's matched bonus).
    void AddRepair(Vec3 where, bool matched);
    // A new run: no points, no combo, the stored best read again.
    void Reset();

    void Awake() override;
    void Update() override;
    void OnApplicationPause(bool pause) override;
    void OnApplicationQuit() override;

private:
    void Earn(const Gain& gain);
    void WriteBest();
    void BoardMerged();
    void Repaired();

    Fields fields;
    PointsTable defaults;
    int32_t points = 0;
    int32_t best = 0;
    int32_t bestAtStart = 0;
    int32_t combo = 0;
    int32_t chain = 0;
    double lastRepairTime = -1e9;   // game time of the latest repair
    double lastBestWrite = -1e9;    // real time of the latest write of the best
    bool bestPending = false;       // the best rose since it was last written
    std::array<Gain, MAX_GAINS> pending{};  // the swipe's merges, not yet scored
    std::size_t pendingCount = 0;
    std::array<Gain, MAX_GAINS> gains{};
    std::size_t gainCount = 0;
};
