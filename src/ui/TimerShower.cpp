#include "ui/TimerShower.h"
