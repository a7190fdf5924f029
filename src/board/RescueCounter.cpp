// The shakes-left panel of the HUD: shown with the rescue setting, its text following the board.
#include "board/RescueCounter.h"

#include <string>

#include "board/MergeBoard.h"
#include "core/PlaySettings.h"
#include "platform/GameObject.h"
#include "platform/ui/Label.h"

// Follows the setting, the wave and the shakes used every frame; the label is written again
// only when what it says changes.
void RescueCounter::Update() {
    const bool on = board && PlaySettings::Current.rescue;
    if (panel && panel->ActiveSelf() != on) panel->SetActive(on);
    if (!on || !label) return;
    const int32_t count = board->RescueIsFree() ? FREE : board->RescuesLeft();
    if (count == shown) return;
    shown = count;
    label->SetText(count == FREE ? std::string(FREE_TEXT) : PREFIX + std::to_string(count));
}
