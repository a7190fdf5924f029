// Receivers of pointer events on the UI. A component that also derives from PointerHandler
// gets the events whose target is its object: the top-most raycast-target graphic under the
// pointer, or the nearest object above it in the hierarchy that has a handler.
#pragma once

#include <cstdint>

#include "platform/math/Math.h"

struct PointerEventData {
    Vec2 position;        // pixels, origin bottom-left
    Vec2 pressPosition;   // where the pointer went down
    int32_t pointerId = 0;
};

class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual void OnPointerDown(const PointerEventData&) {}
    // Sent to the handler that received the down, wherever the pointer is released.
    virtual void OnPointerUp(const PointerEventData&) {}
    // Sent after the up when the pointer is released over the same handler it went down on.
    virtual void OnPointerClick(const PointerEventData&) {}
    virtual void OnPointerEnter(const PointerEventData&) {}
    virtual void OnPointerExit(const PointerEventData&) {}
};
