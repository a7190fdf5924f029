#include "ui/AimMarkers.h"

#include <cmath>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "traps/FlexibleTrapFixer.h"
#include "traps/TrapAim.h"
#include "traps/TrapTileHub.h"

void AimMarkers::Place(GameObject& ring, Vec3i cell, float side) const {
    auto* rect = ring.GetComponent<RectTransform>();
    if (!rect || !fields.aim) return;
    rect->sizeDelta = {side, side};
    rect->SetScreenPoint(fields.aim->ScreenPointOf(cell));
    if (!ring.ActiveSelf()) ring.SetActive(true);
}

void AimMarkers::Update() {
    shown = 0;
    const std::vector<Vec3i>* aims = fields.fixer ? &fields.fixer->Aims() : nullptr;
    const TrapTileHub* hub = TrapTileHub::Instance;
    // A trap cell's side on the screen, in canvas units.
    float side = 0;
    if (fields.aim && hub) {
        const Vec2 a = fields.aim->ScreenPointOf({0, 0, 0});
        const Vec2 b = fields.aim->ScreenPointOf({1, 0, 0});
        const float scale = fields.canvas ? fields.canvas->ScaleFactor() : 1.0f;
        side = std::fabs(b.x - a.x) / (scale > 0 ? scale : 1.0f) * RING_SCALE;
    }
    // The rings keep their size (no beat): the software renderer keeps a scaled copy of a
    // picture per size, so a size that changed every frame would make a copy every frame.
    for (std::size_t i = 0; i < fields.rings.size(); ++i) {
        GameObject* ring = fields.rings[i];
        if (!ring) continue;
        if (aims && i < aims->size() && side > 0) {
            Place(*ring, (*aims)[i], side);
            ++shown;
        } else if (ring->ActiveSelf()) {
            ring->SetActive(false);
        }
    }
    if (!fields.cursor) return;
    const auto cursor = fields.aim ? fields.aim->Cursor() : std::nullopt;
    if (cursor && side > 0) Place(*fields.cursor, *cursor, side * 1.12f);
    else if (fields.cursor->ActiveSelf()) fields.cursor->SetActive(false);
}
