#include "core/SpeedUp.h"

#include "core/FastForward.h"
#include "platform/Engine.h"
#include "platform/ui/Button.h"

void SpeedUp::Awake() {
    if (button) Listen(button->onClick, [this] { Click(); });
}

// On top of the player's fast-forward when it is on: the two multiply.
void SpeedUp::Click() { GetEngine().SetTimeScale(SPEED * FastForward::Factor()); }
