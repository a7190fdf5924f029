// The HUD's points panel shows while the play setting `points` is on and hides while it is
// off, so the classic HUD is what a run without points sees. It sits on an object that stays
// active, as the panel it switches does not.
#pragma once

#include "platform/Component.h"

class GameObject;

class PointsPanel : public Component {
public:
    explicit PointsPanel(GameObject* panel) : panel(panel) {}

    void Start() override { Update(); }
    void Update() override;

private:
    GameObject* panel;
};
