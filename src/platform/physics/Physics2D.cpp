#include "platform/physics/Physics2D.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "platform/GameObject.h"

namespace {

constexpr int32_t LARGE_CELLS = 64;  // a collider over more cells than this skips the grid
constexpr float CELL_LIMIT = 1.0e8f;

bool Live(const Collider2D* collider) {
    return collider->IsActiveAndEnabled() && !collider->GetGameObject().IsDestroyPending();
}

}  // namespace

Physics2D::Physics2D(float cellSize) : cellSize(cellSize > 0 ? cellSize : 4) { Reserve(256); }

void Physics2D::Reserve(std::size_t count) {
    colliders.reserve(count);
    bodies.reserve(count);
    large.reserve(count);
    // A collider spans a few grid cells, more while it is large or the cells small.
    entries.reserve(count * 16);
    const auto buckets = std::bit_ceil(std::max<std::size_t>(count * 32, 64));
    bucketStart.reserve(buckets + 1);
    // Triggers pressed together in a crowd overlap many neighbours each: 200 slimes at the goal
    // for 1,200 frames came to about 4,900 pairs.
    contacts.reserve(count * 32);
    found.reserve(count * 32);
    began.reserve(count * 32);
}

void Physics2D::Register(Collider2D& collider) {
    if (collider.registryIndex >= 0) return;
    collider.registryIndex = static_cast<int>(colliders.size());
    colliders.push_back(&collider);
}

void Physics2D::Unregister(Collider2D& collider) {
    if (collider.registryIndex < 0) return;
    const auto index = static_cast<std::size_t>(collider.registryIndex);
    colliders[index] = colliders.back();
    colliders[index]->registryIndex = static_cast<int>(index);
    colliders.pop_back();
    collider.registryIndex = -1;
    // Its contacts end now, so a collider enabled again while still overlapping begins anew.
    const uint64_t order = collider.creationOrder;
    std::erase_if(contacts, [order](const Pair& p) { return p.first == order || p.second == order; });
}

bool Physics2D::InContact(const Collider2D& a, const Collider2D& b) const {
    const uint64_t first = std::min(a.creationOrder, b.creationOrder);
    const uint64_t second = std::max(a.creationOrder, b.creationOrder);
    return std::binary_search(contacts.begin(), contacts.end(), Pair{first, second, nullptr, nullptr});
}

int32_t Physics2D::CellOf(float coordinate) const {
    const float cell = std::floor(coordinate / cellSize);
    return static_cast<int32_t>(std::clamp(cell, -CELL_LIMIT, CELL_LIMIT));
}

uint32_t Physics2D::Bucket(int32_t x, int32_t y) const {
    const uint32_t hash = static_cast<uint32_t>(x) * 73856093u ^ static_cast<uint32_t>(y) * 19349663u;
    return (hash ^ (hash >> 16)) & bucketMask;
}

void Physics2D::Step() {
    GatherBodies();
    FindPairs();
    std::sort(found.begin(), found.end());

    // Began: in this step's overlaps but not in the last step's contacts (both sorted).
    began.clear();
    auto old = contacts.begin();
    for (const Pair& pair : found) {
        while (old != contacts.end() && *old < pair) ++old;
        if (old == contacts.end() || !(*old == pair)) began.push_back(pair);
    }
    contacts.swap(found);

    for (const Pair& pair : began) Deliver(pair);
}

void Physics2D::GatherBodies() {
    bodies.clear();
    for (Collider2D* collider : colliders) {
        if (collider->GetGameObject().IsDestroyPending()) continue;
        Body body;
        body.collider = collider;
        body.shape = collider->WorldShape();
        body.min = body.shape.Min();
        body.max = body.shape.Max();
        body.cellMinX = CellOf(body.min.x);
        body.cellMinY = CellOf(body.min.y);
        body.cellMaxX = CellOf(body.max.x);
        body.cellMaxY = CellOf(body.max.y);
        bodies.push_back(body);
    }
}

void Physics2D::FindPairs() {
    found.clear();
    large.clear();
    std::size_t entryCount = 0;
    for (uint32_t i = 0; i < bodies.size(); ++i) {
        const Body& b = bodies[i];
        const int64_t cells = (int64_t{b.cellMaxX} - b.cellMinX + 1) * (int64_t{b.cellMaxY} - b.cellMinY + 1);
        if (cells > LARGE_CELLS)
            large.push_back(i);
        else
            entryCount += static_cast<std::size_t>(cells);
    }

    // Counting sort of (cell, body) entries into hashed buckets.
    const auto buckets = std::bit_ceil(std::max<std::size_t>(entryCount * 2, 64));
    bucketMask = static_cast<uint32_t>(buckets - 1);
    bucketStart.assign(buckets + 1, 0);
    const auto forEachCell = [](const Body& b, auto&& f) {
        for (int32_t y = b.cellMinY; y <= b.cellMaxY; ++y)
            for (int32_t x = b.cellMinX; x <= b.cellMaxX; ++x) f(x, y);
    };
    const auto isLarge = [this](uint32_t i) { return std::find(large.begin(), large.end(), i) != large.end(); };
    for (uint32_t i = 0; i < bodies.size(); ++i) {
        if (!large.empty() && isLarge(i)) continue;
        forEachCell(bodies[i], [this](int32_t x, int32_t y) { ++bucketStart[Bucket(x, y) + 1]; });
    }
    for (std::size_t k = 1; k <= buckets; ++k) bucketStart[k] += bucketStart[k - 1];
    entries.resize(entryCount);
    for (uint32_t i = 0; i < bodies.size(); ++i) {
        if (!large.empty() && isLarge(i)) continue;
        forEachCell(bodies[i], [this, i](int32_t x, int32_t y) {
            // bucketStart[bucket] walks up to the next bucket's start while filling.
            entries[bucketStart[Bucket(x, y)]++] = {x, y, i};
        });
    }
    // Filling moved every start one bucket on; the bucket b now spans [start[b-1], start[b]).
    for (std::size_t k = 0; k < buckets; ++k) {
        const uint32_t begin = k == 0 ? 0 : bucketStart[k - 1];
        const uint32_t end = bucketStart[k];
        for (uint32_t p = begin; p < end; ++p)
            for (uint32_t q = p + 1; q < end; ++q) {
                const Entry& e = entries[p];
                const Entry& f = entries[q];
                if (e.cellX != f.cellX || e.cellY != f.cellY) continue;  // another cell, same bucket
                const Body& a = bodies[e.body];
                const Body& b = bodies[f.body];
                if (a.min.x > b.max.x || b.min.x > a.max.x || a.min.y > b.max.y || b.min.y > a.max.y) continue;
                // Test a pair only in the cell of the lower-left corner of the bounds' overlap,
                // which both are in: once per pair.
                if (CellOf(std::max(a.min.x, b.min.x)) != e.cellX || CellOf(std::max(a.min.y, b.min.y)) != e.cellY)
                    continue;
                TestPair(e.body, f.body);
            }
    }
    for (std::size_t n = 0; n < large.size(); ++n)
        for (uint32_t j = 0; j < bodies.size(); ++j)
            if (j != large[n] && (!isLarge(j) || j > large[n])) TestPair(large[n], j);
}

void Physics2D::TestPair(uint32_t i, uint32_t j) {
    const Body& a = bodies[i];
    const Body& b = bodies[j];
    if (!a.collider->isTrigger && !b.collider->isTrigger) return;
    if (&a.collider->GetGameObject() == &b.collider->GetGameObject()) return;
    if (!ShapesOverlap(a.shape, b.shape)) return;
    Collider2D* first = a.collider;
    Collider2D* second = b.collider;
    if (second->creationOrder < first->creationOrder) std::swap(first, second);
    found.push_back({first->creationOrder, second->creationOrder, first, second});
}

void Physics2D::Deliver(const Pair& pair) {
    const auto deliverTo = [&pair](Collider2D* receiver, Collider2D* other) {
        GameObject& object = receiver->GetGameObject();
        // Index by index: a hook may add components to the object.
        for (std::size_t i = 0; i < object.Components().size(); ++i) {
            if (!Live(pair.a) || !Live(pair.b)) return;
            Component& component = *object.Components()[i];
            if (component.IsActiveAndEnabled()) component.OnTriggerEnter2D(*other);
        }
    };
    deliverTo(pair.a, pair.b);
    deliverTo(pair.b, pair.a);
}
