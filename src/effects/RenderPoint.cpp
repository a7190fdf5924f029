#include "effects/RenderPoint.h"
