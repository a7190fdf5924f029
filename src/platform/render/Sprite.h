// A sprite: one image of assets/sprites, known by its name (its path under assets/sprites
// without the extension, e.g. "blocks/Water1"). The engine keeps only what it needs to place
// the image (size, pivot, pixels per world unit); the drawing backend loads the pixels and
// packs them into textures, keyed by `id`.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/math/Math.h"

struct Sprite {
    std::string name;
    std::filesystem::path file;
    int32_t width = 0;        // pixels
    int32_t height = 0;       // pixels
    Vec2 pivot{0.5f, 0.5f};   // 0..1 of the image, from its bottom-left corner
    float pixelsPerUnit = 32; // world sprites: image pixels per world unit
    uint32_t id = 0;          // index in the library; stable for the engine's life

    Vec2 WorldSize() const { return {width / pixelsPerUnit, height / pixelsPerUnit}; }
};
