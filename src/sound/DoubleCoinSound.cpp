#include "sound/DoubleCoinSound.h"
