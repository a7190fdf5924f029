// A marker for a point of the scene (a way point); the editor view draws it as a small
// sphere of radius wayPointSize. It does nothing in the game.
#pragma once

#include "platform/Component.h"

class RenderPoint : public Component {
public:
    float wayPointSize = 0.1f;
};
