// Gives a static sprite of the lane (the goal's house, the spawn pads) its depth order once,
// when the scene starts it.
#pragma once

#include "lane/ISortable.h"
#include "platform/Component.h"

class SortObject : public Component, public ISortable {
public:
    void Start() override { SetSort(); }
    void SetSort() override;
};
