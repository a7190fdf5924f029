// One blit of a camera's frame (a sprite, or a tile map's cell, at its place in the viewport)
// or of the canvases' (a UI image, a plain rectangle, a label's text, on the screen), as the
// drawer works it out before drawing anything. A frame's commands in drawing order say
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

    enum class Kind : uint8_t { World, Image, Rectangle, Text };

    Kind kind = Kind::World;
    const Sprite* sprite = nullptr;
    SDL_FRect target{};       // viewport pixels, whole pixels in the software renderer
    uint32_t color = 0;       // RGBA, 8 bits each
    SDL_RendererFlip flip = SDL_FLIP_NONE;
    float angle = 0;          // degrees, clockwise on the screen (SDL's sense)
    SDL_FPoint centre{};      // what the turn is about, from the target's top-left
    Fit fit = Fit::Streak;
    // A UI image: the part kept by its fill (method 0 none, 1 horizontal, 2 vertical).
    uint8_t fillMethod = 0;
    bool fillFromEnd = false;
    float fill = 1;
    // A label's text: its texture in the text cache, which shows this revision of the text.
    SDL_Texture* text = nullptr;
    int textWidth = 0, textHeight = 0;
    bool textBaked = false;
    uint32_t revision = 0;

    bool operator==(const SdlDrawCommand& other) const {
        return sprite == other.sprite && target.x == other.target.x && target.y == other.target.y &&
               target.w == other.target.w && target.h == other.target.h && color == other.color &&
               flip == other.flip && angle == other.angle && centre.x == other.centre.x &&
               centre.y == other.centre.y && fit == other.fit && kind == other.kind &&
               fillMethod == other.fillMethod && fillFromEnd == other.fillFromEnd && fill == other.fill &&
               text == other.text && textWidth == other.textWidth && textHeight == other.textHeight &&
               textBaked == other.textBaked && revision == other.revision;
    }
};
