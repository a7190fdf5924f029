/*
 * Scores a run by listening to the board, the repairs and the game manager. Merges wait in a
 * pending list until the swipe ends, because their multiplier is their count; repairs are scored
 * at once, with a multiplier from the time since the one before. Both go through Earn, which adds
 * to the total and raises the stored best. Writes of the best are spaced out while it climbs and
 * forced when the run ends or the application pauses or quits.
 */
#include "core/RunScore.h"

#include <limits>

#include "board/MergeBoard.h"
#include "board/MergeBoardInformer.h"
#include "board/MergeSlot.h"
#include "core/GameManager.h"
#include "core/PlaySettings.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Preferences.h"
#include "platform/ui/RectTransform.h"
#include "traps/FlexibleTrapFixer.h"

namespace {
int32_t SaturatingAdd(int32_t a, int32_t b) {
    const int64_t sum = static_cast<int64_t>(a) + b;
    return sum > std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max() : static_cast<int32_t>(sum);
}
}  // namespace

void RunScore::Awake() {
    RegisterInstance(Instance);
    // The fallback is this component's own member, so the pointer lasts as long as the component
    // does.
    if (!fields.table) fields.table = &defaults;
    Reset();
    // Subscribed as the scene wakes: the manager raises its first start in its own Start.
    if (fields.manager) {
        Listen(fields.manager->OnStart, [this] { Reset(); });
        Listen(fields.manager->OnRestart, [this] { Reset(); });
        Listen(fields.manager->OnGameOver, [this] { WriteBest(); });
        Listen(fields.manager->OnRunAbandoned, [this] { WriteBest(); });
    }
    if (fields.board) {
        Listen(fields.board->OnMerged, [this] { BoardMerged(); });
        Listen(fields.board->OnMoved, [this] { EndSwipe(); });
    }
    if (fields.fixer) Listen(fields.fixer->OnRepair, [this] { Repaired(); });
}

// A best still waiting to be written stays pending across a reset, so Update can write it later.
void RunScore::Reset() {
    points = 0;
    combo = 0;
    chain = 0;
    // Far enough in the past that the first repair starts a chain at 1.
    lastRepairTime = -1e9;
    pendingCount = 0;
    gainCount = 0;
    best = GetEngine().GetPreferences().GetInt(BEST_KEY, 0);
    if (best < 0) best = 0;
    // Kept apart from best, which rises with the points, so that IsNewBest has a fixed mark to
    // compare with.
    bestAtStart = best;
    OnReset.Invoke();
}

void RunScore::BoardMerged() {
    const MergeBoard* board = fields.board;
    const MergeBoardInformer* grid = board ? board->BoardInformer() : nullptr;
    if (!grid) return;
    const MergeBoard::Merge& merge = board->LastMerge();
    const MergeSlot* slot = grid->GetSlot(merge.slot.x, merge.slot.y);
    const auto* rect = slot ? slot->GetGameObject().GetComponent<RectTransform>() : nullptr;
    const Vec2 point = rect ? rect->ScreenPoint() : Vec2{0, 0};
    // The type's code holds the level in its tens digit.
    AddMerge(point, static_cast<int32_t>(merge.made) / 10, merge.completed);
}

void RunScore::AddMerge(Vec2 screenPoint, int32_t level, bool completed) {
    // Merges past the list's 16 places are dropped: they earn nothing and do not count towards the
    // combo.
    if (!PlaySettings::Current.points || pendingCount == pending.size()) return;
    Gain& gain = pending[pendingCount++];
    gain.kind = Gain::Kind::Merge;
    gain.where = {screenPoint.x, screenPoint.y, 0};
    gain.world = false;
    gain.points = fields.table->MergePoints(level, completed);
    gain.multiplier = 1;
}

void RunScore::EndSwipe() {
    if (pendingCount == 0) return;
    const int32_t multiplier = fields.table->Combo(static_cast<int32_t>(pendingCount));
    combo = multiplier;
    // Starts the list afresh so that listeners of OnGained see only this swipe's gains.
    gainCount = 0;
    for (std::size_t i = 0; i < pendingCount; ++i) {
        Gain gain = pending[i];
        // Multiplied in 64 bits and capped before narrowing. Two merges worth 10 and 20 have a
        // combo of 2 and earn 20 and 40.
        gain.points = static_cast<int32_t>(std::min<int64_t>(static_cast<int64_t>(gain.points) * multiplier,
                                                             std::numeric_limits<int32_t>::max()));
        gain.multiplier = multiplier;
        Earn(gain);
    }
    pendingCount = 0;
    OnGained.Invoke();
}

// The repair the fixer has just started: it tells where the trap is and whether the block
// matched it (matched repairs on and the elements equal).
void RunScore::Repaired() {
    const FlexibleTrapFixer::RepairInfo& repair = fields.fixer->LastRepair();
    AddRepair(repair.where, repair.matched);
}

void RunScore::AddRepair(Vec3 where, bool matched) {
    if (!PlaySettings::Current.points) return;
    const double now = GetEngine().GetTime().time;
    // The gap is measured from the previous repair, not from the chain's start. With 2 seconds
    // allowed, repairs at 10, 11.5 and 13 make a chain of 1, 2, 3, and one at 15.5 starts again at
    // 1.
    chain = now - lastRepairTime <= fields.table->chainSeconds ? chain + 1 : 1;
    lastRepairTime = now;
    Gain gain;
    gain.kind = Gain::Kind::Repair;
    gain.where = where;
    gain.world = true;
    gain.points = fields.table->RepairPoints(chain, matched);
    // The chain itself counts on past chainMax; only the multiplier is capped, here by the same
    // limit as in RepairPoints.
    gain.multiplier = std::min(chain, std::max(1, fields.table->chainMax));
    gainCount = 0;
    Earn(gain);
    OnGained.Invoke();
}

void RunScore::Earn(const Gain& gain) {
    if (gainCount < gains.size()) gains[gainCount++] = gain;
    points = SaturatingAdd(points, gain.points);
    // Matching the best changes nothing; it has to be passed.
    if (points <= best) return;
    best = points;
    GetEngine().GetPreferences().SetInt(BEST_KEY, best);
    bestPending = true;
    // The first pass is written at once; a best still rising at most every BEST_WRITE_SECONDS.
    if (GetEngine().GetTime().unscaledTime - lastBestWrite >= BEST_WRITE_SECONDS) WriteBest();
}

void RunScore::Update() {
    // Writes a best that Earn held back, even if the run earns nothing more.
    if (bestPending && GetEngine().GetTime().unscaledTime - lastBestWrite >= BEST_WRITE_SECONDS) WriteBest();
}

void RunScore::WriteBest() {
    // Makes repeated calls cheap: the run's end, a pause and a quit may follow one another, and
    // only the first has something to flush.
    if (!bestPending) return;
    bestPending = false;
    lastBestWrite = GetEngine().GetTime().unscaledTime;
    GetEngine().GetPreferences().Flush();
}

void RunScore::OnApplicationPause(bool pause) {
    if (pause) WriteBest();
}

void RunScore::OnApplicationQuit() { WriteBest(); }
