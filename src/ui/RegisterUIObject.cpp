#include "ui/RegisterUIObject.h"
