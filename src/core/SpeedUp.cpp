#include "core/SpeedUp.h"

#include "platform/Engine.h"
#include "platform/ui/Button.h"

void SpeedUp::Awake() {
    if (button) button->onClick += [this] { Click(); };
}

void SpeedUp::Click() { GetEngine().SetTimeScale(SPEED); }
