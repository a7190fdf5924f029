// Delivers the frame's pointer events to the UI (frame step 1). The target of a pointer
// position is the top-most raycast-target graphic under it (canvases in increasing
// sortingOrder, each drawn parent first, children in order), or rather the nearest handler
// on that graphic's object or above it. Down goes to that target; up goes to the target
// that got the down; click follows the up when the pointer is released over the same
// target; enter and exit follow the mouse (and a finger while it is down). Down, up and click
// reach the target's handler first and then the other handlers on the same object.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/GameObject.h"
#include "platform/math/Math.h"
#include "platform/ui/PointerHandler.h"

class Engine;
class Input;
class Canvas;
class Graphic;

class EventSystem {
public:
    explicit EventSystem(Engine& engine) : engine(&engine) {}

    void Process(const Input& input);

    // The top-most raycast-target graphic at a screen position, or nullptr.
    Graphic* RaycastGraphic(Vec2 position) const;
    // The handler a pointer at that position reaches (its component), or nullptr.
    Component* RaycastHandler(Vec2 position) const;

    // When false, pointer events are not delivered (a popup-free QA run may still click).
    bool enabled = true;

private:
    struct Target {
        ObjectHandle object;
        Component* handler = nullptr;
        PointerHandler* Get(const Engine& engine) const;
    };
    struct PointerState {
        Target pressed;
        Target hovered;
        Vec2 pressPosition;
        bool down = false;
    };
    static constexpr std::size_t MAX_POINTERS = 11;  // the mouse and ten fingers

    Target TargetAt(Vec2 position) const;
    template <class F>
    void ForEachHandler(const Target& target, F&& deliver) const;
    void Hover(PointerState& state, const Target& now, const PointerEventData& data);

    Engine* engine;
    mutable std::vector<const Canvas*> canvases;  // the root canvases of the current hit test
    std::array<PointerState, MAX_POINTERS> pointers{};
};
