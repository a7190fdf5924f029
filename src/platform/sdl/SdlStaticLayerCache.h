// The static layers of each camera, drawn once and kept. Every frame a camera's draw commands
// (in drawing order) are compared with the last frame's, one by one; a run of commands that
// has not changed for STEADY_FRAMES frames is a static layer:
// - the run the frame starts with (the background) is drawn over the camera's clear colour
//   into a texture of the viewport's size, which a frame then copies into the viewport
//   (unblended, in place of the clear) instead of drawing those commands;
// - a later run (the lane's tiles, drawn over moving clouds) is drawn into a texture of the
//   rectangle it covers; if that picture turns out nearly opaque all over, a frame copies it
//   in place of the run (unblended where it is opaque, blended where it is not, so it looks
//   the same over anything), and draws nothing of what lies wholly under its opaque part. A
//   run whose picture is mostly see-through is drawn as it is.
// Nothing is marked static by hand: a cached sprite that moves, turns, scales, changes its
// picture, tint or mirror, or goes, something drawn between the cached sprites that was not
// there, something drawn under the first run, and a new viewport size or clear colour, end the
// cached picture in that same frame; it is drawn again once its commands have held still
// again. Turned sprites are never cached. Commands are matched with the last frame's by what
// they draw, not by their place in the list: slimes that come and go before the lane's tiles
// (drawn under their picture, which is blended over anything) leave the picture as it is.
#pragma once

#include <SDL.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/sdl/SdlDrawCommand.h"

class SdlStaticLayerCache {
public:
    // Commands unchanged this many frames in a row may be cached.
    static constexpr uint32_t STEADY_FRAMES = 30;
    // Still commands next to a cached picture join it (which draws it anew) once they have
    // held this long.
    static constexpr uint32_t GROW_FRAMES = 2 * STEADY_FRAMES;
    // A later run is cached only if it has at least this many commands or covers this many
    // pixels (one large picture: the board's frame).
    static constexpr std::size_t MIN_LATER_RUN = 16;
    static constexpr int MIN_LATER_AREA = 128 * 1024;
    // Commands further apart than this (pixels) from the rest of a run start a part of their own.
    static constexpr int CLUSTER_GAP = 8;
    // A layer of a camera not drawn for this many frames gives up its textures.
    static constexpr uint64_t IDLE_FRAMES = 120;
    // Commands compared per camera without allocating (a frame with more still draws right;
    // those past it are never cached).
    static constexpr std::size_t COMMAND_CAPACITY = 4096;
    static constexpr std::size_t CAMERAS = 8;
    static constexpr std::size_t PIECES = 8;  // cached runs per camera, the first one included
    // How far ahead (commands) the match with the last frame looks for a still command that
    // commands coming or going before it moved.
    static constexpr std::size_t RESYNC_WINDOW = 64;

    // A cached run of this frame: commands [begin, end) are shown by `texture` copied to `box`
    // (viewport pixels). With `redraw`, the drawer first draws the run into the texture (a
    // render target of box's size, box's top-left at its origin): over the clear colour for
    // the first run (`base`), over transparent black for a later one, then calls Drawn.
    // A part of a later run's picture: copied unblended from the piece's texture, or blended
    // from its blendTexture (pixels that are not fully opaque), both at box's top-left + rect.
    struct Band {
        SDL_Rect rect{};
        bool blend = false;
    };
    struct Piece {
        std::size_t begin = 0, end = 0;
        SDL_Texture* texture = nullptr;
        SDL_Rect box{};
        bool base = false;
        bool redraw = false;
        bool shown = false;  // false: the run is drawn command by command this frame
        const std::vector<Band>* bands = nullptr;  // a later run: how to copy it (all of it if empty)
        SDL_Texture* blendTexture = nullptr;
    };
    static constexpr int BAND_ROWS = 16;
    static constexpr std::size_t BAND_CAPACITY = 3 * 4096 / BAND_ROWS;

    SdlStaticLayerCache(SDL_Renderer* renderer, bool enabled);
    ~SdlStaticLayerCache();
    SdlStaticLayerCache(const SdlStaticLayerCache&) = delete;
    SdlStaticLayerCache& operator=(const SdlStaticLayerCache&) = delete;

    // This frame's commands of `camera` for a width × height viewport cleared to `clear`
    // (RGBA): updates what has held still and returns the cached runs, in drawing order.
    // `withBase` false (the canvases, drawn over the world): no run counts as the first one.
    const std::vector<Piece>& Look(const void* camera, int width, int height, uint32_t clear,
                                   const std::vector<SdlDrawCommand>& commands, uint64_t frame, bool withBase = true);
    // After the redraw of piece `index` of the last Look into its texture (the texture still
    // the render target): a later run's picture is kept only if opaque all over. `ok`: the
    // redraw could be made. Sets the piece's `shown`.
    void Drawn(std::size_t index, bool ok);
    // Frees the textures of layers whose camera has not been drawn for IDLE_FRAMES.
    void Sweep(uint64_t frame);

    bool Enabled() const { return enabled; }
    void SetEnabled(bool on);
    // Cached pictures drawn so far (each one a full draw of the commands it holds).
    uint64_t Redraws() const { return redraws; }
    // Commands of the last looked-at camera taken from cached pictures.
    std::size_t CachedCommands() const;

private:
    struct Run {
        std::size_t begin = 0, end = 0;
        SDL_Texture* texture = nullptr;
        int textureWidth = 0, textureHeight = 0;
        SDL_Rect box{};
        bool live = false;    // the picture shows commands [begin, end) as they are now
        bool base = false;    // the first run, drawn over the clear colour
        bool usable = false;  // the picture may stand for them (a later run: nearly opaque)
        SDL_Texture* blendTexture = nullptr;
        int blendWidth = 0, blendHeight = 0;
        std::vector<Band> bands;
    };
    struct Layer {
        const void* camera = nullptr;
        int width = 0, height = 0;
        uint32_t clear = 0;
        std::vector<SdlDrawCommand> previous;   // last frame's commands
        std::vector<uint32_t> age;              // frames each of them has held
        std::array<Run, PIECES> runs{};
        uint64_t lastUsed = 0;
    };
    Layer& LayerFor(const void* camera, uint64_t frame);
    void Align(Layer& layer, const std::vector<SdlDrawCommand>& commands, std::size_t tracked, bool newView);
    static void Drop(Layer& layer);
    static void DropRun(Run& run);
    bool Prepare(Run& run, int width, int height);
    bool Split(Run& run);
    static SDL_Rect Bounds(const std::vector<SdlDrawCommand>& commands, std::size_t begin, std::size_t end, int width,
                           int height);
    static std::size_t ClusterEnd(const std::vector<SdlDrawCommand>& commands, std::size_t begin, std::size_t end);

    SDL_Renderer* renderer;
    bool enabled;
    std::array<Layer, CAMERAS> layers;
    std::vector<Piece> pieces;
    Layer* looked = nullptr;
    std::array<std::size_t, PIECES> pieceRun{};  // each piece's run
    std::vector<uint32_t> readBack;              // a later run's pixels, to see if it is opaque
    static constexpr std::size_t GONE = ~std::size_t{0};
    std::vector<uint32_t> ages;        // this frame's ages while they are worked out
    std::vector<std::size_t> moved;    // each of the last frame's commands: its index now, or GONE
    uint64_t redraws = 0;
};
