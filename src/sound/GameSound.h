// The lane's and the run's sounds (a saved slime, a repaired trap, the heal, the hit alarm,
// game over) go through the shell's audio player on its in-game source, gated by the effects
// switch. While no shell is registered nothing plays.
#pragma once

#include "sound/AudioClipEnum.h"

namespace GameSound {
void Play(AudioClipEnum clip);
}
