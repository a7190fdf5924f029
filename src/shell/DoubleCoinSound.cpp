#include "shell/DoubleCoinSound.h"
