// One blit of a camera's frame: a sprite (or a tile map's cell) at its place in the viewport,
// as the drawer works it out before drawing anything. A frame's commands in drawing order say
// everything about the picture they make, so two equal runs of commands draw the same pixels
// (what the static layer cache relies on).
#pragma once

#include <SDL.h>

#include <cstdint>

struct Sprite;

struct SdlDrawCommand {
    // How the software renderer finds a sized copy for the command.
    enum class Fit : uint8_t {
        Streak,     // a copy once the size has held a few frames (SdlSpriteAtlas::STEADY_FRAMES)
        Quantised,  // a size from a small set: a copy on first use
        Tile,       // a tile map's cell: like Streak, never mirrored
    };

    const Sprite* sprite = nullptr;
    SDL_FRect target{};       // viewport pixels, whole pixels in the software renderer
    uint32_t color = 0;       // RGBA, 8 bits each
    SDL_RendererFlip flip = SDL_FLIP_NONE;
    float angle = 0;          // degrees, clockwise on the screen (SDL's sense)
    SDL_FPoint centre{};      // what the turn is about, from the target's top-left
    Fit fit = Fit::Streak;

    bool operator==(const SdlDrawCommand& other) const {
        return sprite == other.sprite && target.x == other.target.x && target.y == other.target.y &&
               target.w == other.target.w && target.h == other.target.h && color == other.color &&
               flip == other.flip && angle == other.angle && centre.x == other.centre.x &&
               centre.y == other.centre.y && fit == other.fit;
    }
};
