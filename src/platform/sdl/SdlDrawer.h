// Draws a frame of the engine into an SDL renderer's target (a window or a surface), from
// what the engine's draw registry lists: every active camera in increasing depth clears the
// whole target to its clear colour and draws the world's sprites and tile maps inside its
// viewport, sorted by sorting layer, order in layer, then (custom axis cameras) distance along
// the axis, larger first, then creation order (a tile map draws each painted cell's sprite over
// the cell, top row first); then every root canvas in increasing sortingOrder draws its tree,
// parent first, children in order (images, then labels from the text cache). Nothing is
// allocated in a frame once every sprite and label has been seen: the lists are reused and
// text is cached. The focus ring of the keyboard's focused button (platform/ui/FocusNavigator.h)
// is drawn over the canvases. While shown, the window's own overlay bar is drawn over the whole
// frame last, and the frame-time bar (the debug overlay) along its bottom.
// A camera's frame is first worked out as a list of draw commands; the leading ones that hold
// still come from the static layer cache, and an opaque command that covers the viewport
// hides the clear and everything before it, which are then not drawn.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/Rect.h"
#include "platform/sdl/SdlDrawCommand.h"
#include "platform/sdl/SdlOverlayBar.h"
#include "platform/sdl/SdlRoundedOutline.h"
#include "platform/sdl/SdlSpriteAtlas.h"
#include "platform/sdl/SdlStaticLayerCache.h"
#include "platform/sdl/SdlTextCache.h"

class Camera;
class Canvas;
class Engine;
class GameObject;
class Image;
class Label;
class SpriteRenderer;
class TilemapRenderer;

class SdlDrawer {
public:
    // `software`: the renderer is SDL's software renderer (sized sprite copies pay there).
    // Throws std::runtime_error when the font folder holds no font.
    SdlDrawer(SDL_Renderer* renderer, bool software, const std::filesystem::path& fontFolder);

    // Draws the frame for engine.GetScreen() (which must be the renderer's output size).
    void Draw(Engine& engine);

    SdlSpriteAtlas& Sprites() { return atlas; }
    SdlTextCache& Texts() { return texts; }
    const SdlRoundedOutline& FocusOutline() const { return focusRing; }
    SdlStaticLayerCache& StaticLayers() { return staticLayers; }
    // A strip the window draws over the game's frame about itself (a watched replay's
    // controls); drawn after the canvases while shown, never part of the engine's scene.
    SdlOverlayBar& Overlay() { return overlay; }
    void ShowOverlay(bool shown) { overlayShown = shown; }
    bool OverlayShown() const { return overlayShown; }
    // The debug overlay's bar of frame times along the bottom, made when first shown.
    SdlOverlayBar& FrameTimes();
    void ShowFrameTimes(bool shown);
    bool FrameTimesShown() const { return frameTimesShown; }
    bool Software() const { return software; }
    // Sprite and image draw calls of the last frame.
    std::size_t DrawCalls() const { return drawCalls; }
    // Those of them SDL had to rotate or mirror itself (SDL_RenderCopyEx): the software
    // renderer makes temporary surfaces for each (mirrors are baked into copies there, so
    // what is left are rotated sprites).
    std::size_t TransformedDrawCalls() const { return transformedDrawCalls; }
    // World draw commands of the last frame that were drawn (neither cached nor hidden).
    std::size_t WorldCommandsDrawn() const { return worldCommandsDrawn; }
    // Commands of the last frame taken from the static layers: the last camera's, the canvases'.
    std::size_t CachedWorldCommands() const { return cachedWorldCommands; }
    std::size_t CachedUiCommands() const { return cachedUiCommands; }
    // What a frame shows, for a probe that draws the same with SDL alone: while recording,
    // each frame lists every world command (cached or not), every UI image (sprite nullptr: a
    // plain rectangle) and every label (its text's rectangle, sprite nullptr, `fit` Tile).
    void SetRecording(bool on);
    const std::vector<SdlDrawCommand>& Recorded() const { return recorded; }

private:
    struct WorldItem {
        const SpriteRenderer* renderer;   // one of the two
        const TilemapRenderer* tilemap;
        int32_t layer, order;
        float distance;   // along the camera's sort axis; 0 by default
        uint32_t index;   // creation order
    };

    void Collect(const Engine& engine);
    void DrawCamera(const Camera& camera, const Engine& engine);
    void AddSprite(const SpriteRenderer& sprite, const Rect& view, const Rect& pixels);
    void AddTilemap(const TilemapRenderer& tilemap, const Rect& view, const Rect& pixels);
    void Execute(const SdlDrawCommand& command, uint64_t frame, bool now, float dx, float dy);
    bool DrawPiece(const std::vector<SdlDrawCommand>& list, const SdlStaticLayerCache::Piece& piece, const Rgba& clear,
                   uint64_t frame);
    bool HiddenByLaterPiece(const SdlDrawCommand& command, std::size_t index,
                            const std::vector<SdlStaticLayerCache::Piece>& pieces, std::size_t from) const;
    // Whether the command draws opaque pixels over the whole viewport.
    bool CoversViewport(const SdlDrawCommand& command);
    void AddCanvasTree(const GameObject& object, float screenHeight);
    void AddImage(const Image& image, float screenHeight);
    void AddLabel(const Label& label, float screenHeight);
    void ExecuteUi(const SdlDrawCommand& command, uint64_t frame, bool now, float dx, float dy);
    const SdlSpriteAtlas::Region* ScaledText(const SdlDrawCommand& command, int width, int height);
    void FillUniform(const SdlSpriteAtlas::Region& region, const Rgba& color, const SDL_FRect& target);
    void DrawCommands(const std::vector<SdlDrawCommand>& list, const void* key, int width, int height,
                      const Rgba& clear, uint64_t frame, bool world);
    void Copy(SDL_Texture* texture, const SDL_Rect& source, const SDL_FRect& target, double angle,
              const SDL_FPoint* centre, SDL_RendererFlip flip);
    bool CutToViewport(SDL_Rect& source, SDL_FRect& target) const;
    void CopyRegion(const SdlSpriteAtlas::Region& region, const SDL_Rect& source, const SDL_FRect& target,
                    const Rgba& color, double angle, const SDL_FPoint* centre, SDL_RendererFlip flip);

    SDL_Renderer* renderer;
    bool software;
    SdlSpriteAtlas atlas;
    SdlTextCache texts;
    SdlOverlayBar overlay;
    SdlRoundedOutline focusRing;
    SdlStaticLayerCache staticLayers;
    bool overlayShown = false;
    std::unique_ptr<SdlOverlayBar> frameTimes;
    bool frameTimesShown = false;
    std::vector<const Camera*> cameras;
    std::vector<const SpriteRenderer*> sprites;  // creation order
    std::vector<const TilemapRenderer*> tilemaps;
    std::vector<uint32_t> tilemapIndex;          // each tile map's place among the sprites' creation order
    std::vector<WorldItem> items;
    std::vector<SdlDrawCommand> commands;        // the camera's frame, in drawing order
    std::vector<SdlDrawCommand> uiCommands;      // the canvases', in drawing order
    SDL_Rect lastViewport{};                     // of the camera being drawn
    bool clearWhole = false;                     // its viewport is the whole screen
    uint64_t textFrame = 0;
    float textScale = 1;  // the presentation's, for this frame's labels
    bool recording = false;
    std::vector<SdlDrawCommand> recorded;
    std::vector<const Canvas*> canvases;
    std::size_t drawCalls = 0;
    std::size_t transformedDrawCalls = 0;
    std::size_t worldCommandsDrawn = 0;
    std::size_t cachedWorldCommands = 0, cachedUiCommands = 0;
    int viewWidth = 0, viewHeight = 0;  // the viewport being drawn into, in pixels
};

// Reads the renderer's target and writes it to a PNG file; false with `error` set if not.
bool SaveRendererPng(SDL_Renderer* renderer, const std::filesystem::path& file, std::string& error);
