#include "traps/TrapAim.h"

#include <cmath>

#include "board/MergeBoard.h"
#include "core/GameManager.h"
#include "core/PlaySettings.h"
#include "lane/WaveController.h"
#include "platform/Engine.h"
#include "platform/input/Input.h"
#include "platform/ui/FocusNavigator.h"
#include "platform/render/Camera.h"
#include "platform/tilemap/Tilemap.h"
#include "traps/FlexibleTrapFixer.h"
#include "traps/TrapTileHub.h"

namespace {

bool Aiming() {
    const GameManager* manager = GameManager::Instance;
    const WaveController* waves = manager ? manager->GetWaveController() : nullptr;
    return PlaySettings::Current.aim && manager && manager->GameState() == GameState::Playing && waves &&
           waves->IsWaveRunning();
}

}  // namespace

std::optional<Vec3i> TrapAim::CellAt(Vec2 pixel) const {
    const TrapTileHub* hub = TrapTileHub::Instance;
    const Camera* camera = Camera::Main(GetEngine());
    if (!hub || !camera) return std::nullopt;
    const Vec3 world = camera->ScreenToWorldPoint(pixel, GetEngine().GetScreen());
    if (hub->trapTilemap) return hub->trapTilemap->WorldToCell(world);
    // Without a map: the registry's 4 × 4 cells from the world origin.
    return Vec3i{static_cast<int32_t>(std::floor(world.x / 4)), static_cast<int32_t>(std::floor(world.y / 4)), 0};
}

Vec2 TrapAim::ScreenPointOf(Vec3i cell) const {
    const TrapTileHub* hub = TrapTileHub::Instance;
    const Camera* camera = Camera::Main(GetEngine());
    if (!hub || !camera) return {};
    return camera->WorldToScreenPoint(hub->CellCentre(cell), GetEngine().GetScreen());
}

// A tap aims where it went down and came up on the same trap, so a drag over the lane aims at
// nothing. Any pointer hides the key cursor.
void TrapAim::OnPointerDown(const PointerEventData& eventData) {
    cursor.reset();
    pressed.reset();
    if (!Aiming() || !fixer) return;
    const auto cell = CellAt(eventData.position);
    if (cell && fixer->LiveTrapAt(*cell)) pressed = cell;
}

void TrapAim::OnPointerClick(const PointerEventData& eventData) {
    const auto down = pressed;
    pressed.reset();
    if (!down || !Aiming() || !fixer) return;
    if (CellAt(eventData.position) == down) fixer->ToggleAim(*down);
}

int TrapAim::CursorIndex() const {
    const TrapTileHub* hub = TrapTileHub::Instance;
    if (!cursor || !hub) return -1;
    for (std::size_t i = 0; i < hub->tileDatas.size(); ++i)
        if (hub->tileDatas[i].position == *cursor) return static_cast<int>(i);
    return -1;
}

void TrapAim::MoveCursor(int step) {
    const TrapTileHub* hub = TrapTileHub::Instance;
    if (!hub || hub->tileDatas.empty()) {
        cursor.reset();
        return;
    }
    const int count = static_cast<int>(hub->tileDatas.size());
    const int at = CursorIndex();
    // The first E shows the cursor on the first trap laid (Q on the last).
    int next = at < 0 ? (cursor ? cursorIndex : (step > 0 ? 0 : count - 1)) : at + step;
    next = ((next % count) + count) % count;
    cursorIndex = next;
    cursor = hub->tileDatas[static_cast<std::size_t>(next)].position;
}

void TrapAim::Update() {
    if (!Aiming()) {
        cursor.reset();
        pressed.reset();
        return;
    }
    // A cursor whose trap went moves to the trap laid after it (or the last).
    if (cursor && CursorIndex() < 0) {
        const TrapTileHub* hub = TrapTileHub::Instance;
        if (!hub || hub->tileDatas.empty()) cursor.reset();
        else {
            const std::size_t at = std::min<std::size_t>(static_cast<std::size_t>(cursorIndex), hub->tileDatas.size() - 1);
            cursorIndex = static_cast<int>(at);
            cursor = hub->tileDatas[at].position;
        }
    }
    const Input& input = GetEngine().GetInput();
    // A pointer going down anywhere hides the cursor, as it hides the focus ring.
    for (const PointerEvent& event : input.PointerEvents())
        if (event.type == PointerEvent::Type::Down) cursor.reset();
    if (input.GetKeyDown(Key::E)) MoveCursor(1);
    else if (input.GetKeyDown(Key::Q)) MoveCursor(-1);
    // Tab puts the focus ring on the HUD's buttons: Enter is theirs then, so the cursor goes.
    if (input.GetKeyDown(Key::Tab)) cursor.reset();
    // Enter and Space shake a frozen board first; otherwise they aim at the cursor's trap.
    // (a shake earlier in this frame counts too, whichever component heard the key first).
    const bool press = input.GetKeyDown(Key::Enter) || input.GetKeyDown(Key::Space);
    const bool shook = board && board->rescueCount != rescuesSeen;
    if (board) rescuesSeen = board->rescueCount;
    const bool ringUp = GetEngine().Focus().Focused() != nullptr;  // Enter presses the ringed button
    if (press && cursor && fixer && !shook && !ringUp && !(board && board->RescueOffered())) fixer->ToggleAim(*cursor);
}
