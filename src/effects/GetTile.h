// A marker of the scene with no members or behaviour.
#pragma once

#include "platform/Component.h"

class GetTile : public Component {};
