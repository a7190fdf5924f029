#include "effects/GetTile.h"
