#include "sound/PopUpSound.h"

// Showing the popup is silent: the mark only names its effect.
void PopUpSound::OnEnable() {}
