// Draws the player's aims on the lane: a gold ring with its serving number over every aimed
// trap (the first to be served is "1"), and a white ring over the trap the key cursor is on.
// The rings are canvas images kept over their trap cells through the main camera, made once
// by the scene builder; a frame only moves and shows them.
#pragma once

#include <vector>

#include "platform/Component.h"
#include "platform/math/Math.h"

class Canvas;
class FlexibleTrapFixer;
class GameObject;
class RectTransform;
class TrapAim;

class AimMarkers : public Component {
public:
    struct Fields {
        FlexibleTrapFixer* fixer = nullptr;
        TrapAim* aim = nullptr;
        const Canvas* canvas = nullptr;
        std::vector<GameObject*> rings;  // one per aim, in serving order (more aims than rings go unmarked)
        GameObject* cursor = nullptr;
    };
    // A ring's side as a share of a trap cell's.
    static constexpr float RING_SCALE = 1.3f;

    AimMarkers() = default;
    explicit AimMarkers(Fields fields) : fields(std::move(fields)) {}

    void Update() override;

    // Rings showing now (for tests).
    int Shown() const { return shown; }

private:
    void Place(GameObject& ring, Vec3i cell, float side) const;

    Fields fields;
    int shown = 0;
};
