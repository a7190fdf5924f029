// The board's sounds go through the shell's audio player, which lives on the persistent
// shell object. While none is registered the board plays nothing, as with the effects
// switched off. A merge's sound rises with the level it makes.
#pragma once

#include "board/BlockType.h"
#include "sound/AudioClipEnum.h"

namespace BoardSound {
void PlaySFX(AudioClipEnum clip);

// The sound of a merge that made `made`: a completing merge has its own; otherwise level 2
// and level 3 have theirs, and any higher level (a longer merge table) sounds as level 3.
AudioClipEnum MergeSound(MergeType made, bool completes);
void PlayMerge(MergeType made, bool completes);
}  // namespace BoardSound
