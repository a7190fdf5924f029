// A marker for UI that refreshes itself; it has no members.
#pragma once

#include "platform/Component.h"

class IUpdateableUI : public Component {};
