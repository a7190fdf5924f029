// Trigger contacts: after movement each frame (step 4, after navigation) the enabled colliders
// of active objects are tested at their world positions, whatever moved them (agents, tweens,
// code). A contact that begins this frame is delivered once to both sides: every active,
// enabled component of the first collider's object gets OnTriggerEnter2D(second collider),
// then those of the second's get OnTriggerEnter2D(first). Contacts are delivered in collider
// creation order (by the earlier collider, then the later one). A contact lasts while the two
// overlap; one that ends and begins again is delivered again. Disabling a collider or
// deactivating its object ends its contacts silently. A hook may deactivate, destroy or pool
// any object: deliveries to colliders that are no longer active and enabled (or are being
// destroyed) are skipped. Two colliders on the same object never touch.
//
// Broad phase: a uniform grid (one lane cell, 4 world units, by default) hashed into reused
// buckets; colliders wider than 64 cells are tested against all. No heap allocation per step
// once the buffers have grown to the number of colliders and contacts.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/physics/Collider2D.h"

class Physics2D {
public:
    explicit Physics2D(float cellSize = 4);

    // Frame step 4: tests the overlaps and delivers the contacts that began.
    void Step();
    // Grows the buffers for that many colliders (avoids growth in the first frames).
    void Reserve(std::size_t colliders);

    float CellSize() const { return cellSize; }
    void SetCellSize(float value) { cellSize = value > 0 ? value : cellSize; }
    int ColliderCount() const { return static_cast<int>(colliders.size()); }
    int ContactCount() const { return static_cast<int>(contacts.size()); }
    // Whether the two are in contact since the last step.
    bool InContact(const Collider2D& a, const Collider2D& b) const;

private:
    friend class Collider2D;

    struct Body {
        Collider2D* collider;
        ColliderShape shape;
        Vec2 min, max;
        int32_t cellMinX, cellMinY, cellMaxX, cellMaxY;
    };
    struct Entry {
        int32_t cellX, cellY;
        uint32_t body;
    };
    struct Pair {
        uint64_t first, second;  // creation orders, first < second
        Collider2D* a;           // the collider made first
        Collider2D* b;
        bool operator<(const Pair& o) const { return first != o.first ? first < o.first : second < o.second; }
        bool operator==(const Pair& o) const { return first == o.first && second == o.second; }
    };

    void Register(Collider2D& collider);
    void Unregister(Collider2D& collider);
    void GatherBodies();
    void FindPairs();
    void TestPair(uint32_t i, uint32_t j);
    int32_t CellOf(float coordinate) const;
    uint32_t Bucket(int32_t x, int32_t y) const;
    void Deliver(const Pair& pair);

    float cellSize;
    std::vector<Collider2D*> colliders;  // enabled colliders on active objects
    std::vector<Body> bodies;
    std::vector<uint32_t> large;         // bodies too wide for the grid
    std::vector<uint32_t> bucketStart;   // counting sort of the entries by bucket
    std::vector<Entry> entries;
    uint32_t bucketMask = 0;
    std::vector<Pair> contacts;  // sorted; the contacts as of the last step
    std::vector<Pair> found;     // this step's overlaps
    std::vector<Pair> began;
};
