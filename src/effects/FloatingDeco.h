// A group of drifting decorations (single birds or single clouds under one group object):
// each activation clears the group, puts it on the view's edge behind its drift direction and
// shows the first 1 to all of its pieces; it then drifts in game time until the next one.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/math/Ray.h"

class FloatingDeco : public Component {
public:
    std::vector<ObjectHandle> decoObjects;  // the pieces, under the group's object
    float speed = 1;                        // world units per second

    virtual void ActiveDecoObjects() {}
    virtual Ray GetRay() { return {}; }
    virtual void SetRandomPosition(Ray /*ray*/) {}

    void AddPiece(GameObject& piece) { decoObjects.push_back(piece.Handle()); }
    // Pieces active now (for tests and the state dump).
    int32_t ActivePieceCount() const;

protected:
    // A random count from 0 up to (excluding) the number of pieces; 0 for none.
    int32_t GetActiveObjectCount();
    void Clear();
    // Shows the first GetActiveObjectCount() + 1 pieces (never more than there are).
    void ActivatePieces();
    // Puts the group on the view's edge where `ray` (from the view's centre) enters it
    // backwards; (0, 1, 0) when it misses. Needs the camera info of the game scene.
    void PlaceOnViewEdge(const Ray& ray);
};
