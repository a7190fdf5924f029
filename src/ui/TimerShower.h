// An icon shower for a timer's icon; it adds nothing to the base.
#pragma once

#include "ui/IconShower.h"

class TimerShower : public IconShower {
public:
    using IconShower::IconShower;
};
