/*
 * Copies the running game into one plain value through const pointers, the state first, then the
 * board, then the lane. A manager, board or hub that is absent leaves the fields it feeds at their
 * defaults.
 */
#include "app/BoardView.h"

#include "board/MergeBlock.h"
#include "board/MergeBoard.h"
#include "board/MergeBoardInformer.h"
#include "board/MergeSlot.h"
#include "core/GameManager.h"
#include "traps/TrapTileHub.h"

BoardView BoardView::Now() {
    BoardView view;
    // The default grid holds zeros, and 0 means a completed block, so the free cells need this
    // fill.
    for (auto& row : view.grid) row.fill(FREE);
    const GameManager* manager = GameManager::Instance;
    view.playing = manager && manager->GameState() == GameState::Playing;
    const MergeBoard* board = MergeBoard::Instance;
    view.rescueOffered = board && board->RescueOffered();
    const MergeBoardInformer* slots = board ? board->BoardInformer() : nullptr;
    if (slots) {
        view.hasBoard = true;
        view.waiting = board->waiting;
        for (int32_t y = 0; y < 4; ++y)
            for (int32_t x = 0; x < 4; ++x) {
                // GetSlot takes the column first, the grid the row: slot (3, 0) fills grid[0][3].
                const MergeSlot* slot = slots->GetSlot(x, y);
                const MergeBlock* block = slot && slot->Occupied() ? slot->CurrentBlock() : nullptr;
                if (block) view.grid[y][x] = static_cast<int32_t>(block->MergeType());
            }
    }
    if (const TrapTileHub* hub = TrapTileHub::Instance) view.traps = static_cast<int32_t>(hub->tileDatas.size());
    return view;
}
