// How the run's points show in the game canvas (`/pointsTexts` of scenes/Game.json): the
// floating "+N" texts and the larger combo texts, their number, life, rise, sizes and
// colours, and the canvas elements they and the HUD's points are built on. Checked at load.
#pragma once

#include <cstdint>
#include <string>

#include "platform/math/Math.h"

class JsonAsset;
struct CanvasLayout;

struct PointsTextLayout {
    // The canvas elements: the layer the texts float in, the HUD's panel and its number, and
    // the end popup's row with its new-best badge.
    static constexpr const char* LAYER = "PointsTexts";
    static constexpr const char* PANEL = "PointsPanel";
    static constexpr const char* COUNT = "PointsCount";
    static constexpr const char* ROW = "PointsRow";
    static constexpr const char* BEST_BADGE = "EndPointsBest";
    static constexpr const char* BEST_CAPTION = "EndPointsBestCaption";

    int32_t texts = 12;          // "+N" texts made at load and reused, the oldest first
    int32_t comboTexts = 4;      // likewise the "COMBO ×N" texts
    float seconds = 0.9f;        // a "+N" text's life (real time), rising and then fading
    float comboSeconds = 1.3f;
    float rise = 110;            // canvas units a text rises in its life
    float comboLift = 90;        // a combo text starts this far above its merges or trap
    float size = 60;             // text sizes, canvas units
    float comboSize = 92;
    float hudSize = 44;
    std::string caption = "PTS";         // before the HUD's number
    std::string rowCaption = "POINTS";   // the end popup's row
    std::string bestBadge = "NEW BEST";  // its badge
    Rgba color{1, 0.9f, 0.35f, 1};
    Rgba comboColor{1, 0.55f, 0.15f, 1};

    static PointsTextLayout FromJson(const JsonAsset& asset, const std::string& pointer, const CanvasLayout& canvas,
                                     const std::string& canvasPointer);
};
