// The mark of the doubled-coin sound's place in a layout: it has no members and no behaviour,
// so an object may carry it without changing what is heard.
#pragma once

#include "platform/Component.h"

class DoubleCoinSound : public Component {};
