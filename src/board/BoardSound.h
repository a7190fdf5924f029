// The board's sounds go through the shell's audio player, which lives on the persistent
// shell object. While none is registered the board plays nothing, as with the effects
// switched off.
#pragma once

#include "shell/AudioClipEnum.h"

namespace BoardSound {
void PlaySFX(AudioClipEnum clip);
}
