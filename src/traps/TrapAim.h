// The player's aim on the lane (the aim setting): a tap or click on a trap sends the next
// completed block to it (a second tap takes the aim back), through a transparent catcher
// under the whole canvas, so a tap reaches it only where no other UI lies. Keys do the same
// with a cursor over the traps: E (Q) moves it to the next (the previous) trap, Enter or Space
// aims at its trap unless the HUD's focus ring is up (Tab), whose button they press then.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/Component.h"
#include "platform/math/Math.h"
#include "platform/ui/PointerHandler.h"

class FlexibleTrapFixer;
class MergeBoard;

class TrapAim : public Component, public PointerHandler {
public:
    static inline thread_local TrapAim* Instance = nullptr;

    TrapAim() = default;
    TrapAim(FlexibleTrapFixer* fixer, MergeBoard* board) : fixer(fixer), board(board) {}

    void Awake() override { RegisterInstance(Instance); }
    void Update() override;

    void OnPointerDown(const PointerEventData& eventData) override;
    void OnPointerClick(const PointerEventData& eventData) override;

    // The trap cell under a screen point (through the main camera), or nullopt.
    std::optional<Vec3i> CellAt(Vec2 pixel) const;
    // The screen point of a trap cell's centre.
    Vec2 ScreenPointOf(Vec3i cell) const;
    // The cell of the trap the key cursor is on, while it shows.
    std::optional<Vec3i> Cursor() const { return cursor; }

private:
    // The cursor's trap in laying order, or -1 when its trap is gone.
    int CursorIndex() const;
    void MoveCursor(int step);

    FlexibleTrapFixer* fixer = nullptr;
    MergeBoard* board = nullptr;
    std::optional<Vec3i> pressed;  // the trap cell the pointer went down on
    std::optional<Vec3i> cursor;
    int cursorIndex = 0;           // where the cursor was in laying order, for a trap that goes
    int32_t rescuesSeen = 0;       // the board's rescues at the last frame
};
