#include "platform/sdl/SdlDrawer.h"

#include <SDL_image.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawRegistry.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/tilemap/TilemapRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FocusNavigator.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"

namespace {

Uint8 Channel(float value) { return static_cast<Uint8>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f)); }

uint32_t Packed(const Rgba& color) {
    return (uint32_t{Channel(color.r)} << 24) | (uint32_t{Channel(color.g)} << 16) | (uint32_t{Channel(color.b)} << 8) |
           Channel(color.a);
}

void Tint(SDL_Texture* texture, const Rgba& color) {
    SDL_SetTextureColorMod(texture, Channel(color.r), Channel(color.g), Channel(color.b));
    SDL_SetTextureAlphaMod(texture, Channel(color.a));
}

float Round(float value) { return std::round(value); }

// Whole pixels, rounding the edges rather than the size, so tiles that meet in the world
// meet on the screen (no gap, no overlap); the software renderer blits whole pixels anyway.
SDL_FRect Snap(const SDL_FRect& r) {
    const float left = Round(r.x), top = Round(r.y);
    return {left, top, Round(r.x + r.w) - left, Round(r.y + r.h) - top};
}

// Whether the renderer can draw into a texture (the static layers are drawn into one).
bool RendersToTextures(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    return SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_TARGETTEXTURE) != 0;
}

// Insertion sort: a handful of cameras or canvases, stable, and no allocation.
template <class T, class Less>
void SmallStableSort(std::vector<T>& list, Less less) {
    for (std::size_t i = 1; i < list.size(); ++i)
        for (std::size_t j = i; j > 0 && less(list[j], list[j - 1]); --j) std::swap(list[j], list[j - 1]);
}

}  // namespace

SdlDrawer::SdlDrawer(SDL_Renderer* renderer_, bool software_, const std::filesystem::path& fontFolder)
    : renderer(renderer_), software(software_), atlas(renderer_, software_), texts(renderer_, fontFolder, software_),
      overlay(renderer_, texts.BoldFont(), texts.RegularFont()), staticLayers(renderer_, RendersToTextures(renderer_)) {
    cameras.reserve(8);
    sprites.reserve(2048);
    tilemaps.reserve(16);
    tilemapIndex.reserve(16);
    items.reserve(2048);
    commands.reserve(SdlStaticLayerCache::COMMAND_CAPACITY);
    uiCommands.reserve(SdlStaticLayerCache::COMMAND_CAPACITY);
    canvases.reserve(16);
}

void SdlDrawer::Collect(const Engine& engine) {
    cameras.clear();
    sprites.clear();
    tilemaps.clear();
    tilemapIndex.clear();
    canvases.clear();
    // The registry's lists are in creation order, so the sorts below break ties as before.
    const DrawRegistry& drawing = engine.Drawing();
    for (const Component* c : drawing.World()) {
        if (!DrawRegistry::IsDrawn(*c)) continue;
        if (c->GetDrawKind() == DrawKind::Sprite) {
            sprites.push_back(static_cast<const SpriteRenderer*>(c));
        } else {
            tilemaps.push_back(static_cast<const TilemapRenderer*>(c));
            tilemapIndex.push_back(static_cast<uint32_t>(sprites.size() + tilemaps.size() - 1));
        }
    }
    for (const Camera* camera : drawing.Cameras())
        if (DrawRegistry::IsDrawn(*camera)) cameras.push_back(camera);
    for (const Canvas* canvas : drawing.Canvases())
        if (DrawRegistry::IsDrawn(*canvas)) canvases.push_back(canvas);  // root canvases only
    SmallStableSort(cameras, [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    SmallStableSort(canvases, [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
}

void SdlDrawer::SetRecording(bool on) {
    recording = on;
    recorded.clear();
    if (on) recorded.reserve(SdlStaticLayerCache::COMMAND_CAPACITY);
}

void SdlDrawer::Draw(Engine& engine) {
    recorded.clear();
    drawCalls = 0;
    transformedDrawCalls = 0;
    const Screen& screen = engine.GetScreen();
    SDL_RenderSetViewport(renderer, nullptr);
    if (screen.IsEmpty()) return;
    textScale = engine.GetPresentation().textScale;
    Collect(engine);
    if (cameras.empty()) {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
    }
    for (const Camera* camera : cameras) DrawCamera(*camera, engine);

    SDL_RenderSetViewport(renderer, nullptr);
    viewWidth = screen.width;
    viewHeight = screen.height;
    const float height = static_cast<float>(screen.height);
    const uint64_t frame = engine.GetTime().frameCount;
    textFrame = frame;
    uiCommands.clear();
    for (const Canvas* canvas : canvases) AddCanvasTree(canvas->GetGameObject(), height);
    if (recording) recorded.insert(recorded.end(), uiCommands.begin(), uiCommands.end());
    DrawCommands(uiCommands, &uiCommands, screen.width, screen.height, Rgba{0, 0, 0, 0}, frame, false);
    if (const auto ring = engine.Focus().Ring()) focusRing.Draw(renderer, *ring, height);
    texts.Sweep(engine, frame);
    staticLayers.Sweep(frame);
    atlas.Sweep(frame);
    if (overlayShown) overlay.Draw(screen.width, screen.height);
    if (frameTimesShown) FrameTimes().Draw(screen.width, screen.height);
}

SdlOverlayBar& SdlDrawer::FrameTimes() {
    if (!frameTimes) {
        frameTimes = std::make_unique<SdlOverlayBar>(renderer, texts.BoldFont(), texts.RegularFont());
        frameTimes->SetAtBottom(true);
    }
    return *frameTimes;
}

void SdlDrawer::ShowFrameTimes(bool shown) {
    frameTimesShown = shown;
    if (shown) FrameTimes();
}

void SdlDrawer::DrawCamera(const Camera& camera, const Engine& engine) {
    const Screen& screen = engine.GetScreen();
    SDL_RenderSetViewport(renderer, nullptr);
    const Rgba& clear = camera.clearColor;
    const Rect pixels = camera.PixelRect(screen);
    const int left = static_cast<int>(std::lround(pixels.x));
    const int top = static_cast<int>(std::lround(screen.height - (pixels.y + pixels.height)));
    const SDL_Rect viewport{left, top, static_cast<int>(std::lround(pixels.x + pixels.width)) - left,
                            static_cast<int>(std::lround(screen.height - pixels.y)) - top};
    // A viewport short of the screen leaves bars in the clear colour; one that covers it may
    // be covered by opaque pictures instead.
    const bool fullScreen = viewport.x <= 0 && viewport.y <= 0 && viewport.x + viewport.w >= screen.width &&
                            viewport.y + viewport.h >= screen.height;
    if (!fullScreen || viewport.w <= 0 || viewport.h <= 0) {
        SDL_SetRenderDrawColor(renderer, Channel(clear.r), Channel(clear.g), Channel(clear.b), Channel(clear.a));
        SDL_RenderClear(renderer);
    }
    if (viewport.w <= 0 || viewport.h <= 0) return;
    SDL_RenderSetViewport(renderer, &viewport);
    lastViewport = viewport;
    clearWhole = fullScreen;
    viewWidth = viewport.w;
    viewHeight = viewport.h;

    const bool custom = camera.transparencySortMode == TransparencySortMode::CustomAxis;
    const Vec3 axis = camera.transparencySortAxis;
    // The distance along the custom sort axis; 0 for every item without one.
    const auto Distance = [custom, axis](const Transform& transform) {
        if (!custom) return 0.0f;
        const Vec3 p = transform.Position();
        return p.x * axis.x + p.y * axis.y + p.z * axis.z;
    };
    items.clear();
    // Creation order over both kinds: a tile map's index counts the sprites made before it.
    std::size_t nextTilemap = 0;
    for (std::size_t i = 0; i < sprites.size(); ++i) {
        const SpriteRenderer* s = sprites[i];
        const float distance = Distance(s->GetTransform());
        while (nextTilemap < tilemaps.size() && tilemapIndex[nextTilemap] <= i + nextTilemap) ++nextTilemap;
        items.push_back({s, nullptr, s->sortingLayer, s->sortingOrder, distance, static_cast<uint32_t>(i + nextTilemap)});
    }
    for (std::size_t j = 0; j < tilemaps.size(); ++j) {
        const TilemapRenderer* t = tilemaps[j];
        const float distance = Distance(t->GetTransform());
        items.push_back({nullptr, t, t->sortingLayer, t->sortingOrder, distance, tilemapIndex[j]});
    }
    std::sort(items.begin(), items.end(), [](const WorldItem& a, const WorldItem& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        if (a.distance != b.distance) return a.distance > b.distance;
        return a.index < b.index;
    });
    const Rect view = camera.WorldRect(screen);
    const Rect local{0, 0, static_cast<float>(viewport.w), static_cast<float>(viewport.h)};
    commands.clear();
    for (const WorldItem& item : items) {
        if (item.renderer)
            AddSprite(*item.renderer, view, local);
        else
            AddTilemap(*item.tilemap, view, local);
    }

    if (recording) recorded.insert(recorded.end(), commands.begin(), commands.end());
    DrawCommands(commands, &camera, viewport.w, viewport.h, clear, engine.GetTime().frameCount, true);
}

// Draws a list of commands into the current viewport (viewWidth × viewHeight), taking the runs
// that hold still from the static layers of `key`. The world (`world`) starts with a base run
// over the clear colour, and a full-screen viewport needs clearing only if neither the base
// run nor an opaque picture over all of it is drawn; the canvases are drawn over what is there.
void SdlDrawer::DrawCommands(const std::vector<SdlDrawCommand>& list, const void* key, int width, int height,
                             const Rgba& clear, uint64_t frame, bool world) {
    const std::vector<SdlStaticLayerCache::Piece>& pieces =
        staticLayers.Look(key, width, height, Packed(clear), list, frame, world);
    for (std::size_t p = 0; p < pieces.size(); ++p) {
        if (!pieces[p].redraw) continue;
        const bool drawn = DrawPiece(list, pieces[p], clear, frame);
        staticLayers.Drawn(p, drawn);  // reads the picture back while it is still the target
        SDL_SetRenderTarget(renderer, nullptr);
    }
    if (world) {
        const SDL_Rect viewport = lastViewport;
        SDL_RenderSetViewport(renderer, &viewport);
    } else {
        SDL_RenderSetViewport(renderer, nullptr);
    }
    viewWidth = width;
    viewHeight = height;

    std::size_t first = 0;
    std::size_t nextPiece = 0;
    bool fromBase = !pieces.empty() && pieces[0].base && pieces[0].shown;
    if (fromBase) {
        first = pieces[0].end;
        nextPiece = 1;
    }
    // An opaque picture over the whole viewport hides the clear and all drawn before it.
    bool opaqueStart = false;
    if (world)
        for (std::size_t i = list.size(); i-- > first;)
            if (CoversViewport(list[i])) {
                first = i;
                fromBase = false;
                opaqueStart = true;
                break;
            }
    while (nextPiece < pieces.size() && pieces[nextPiece].end <= first) ++nextPiece;
    if (nextPiece < pieces.size() && pieces[nextPiece].begin < first && pieces[nextPiece].shown) {
        first = pieces[nextPiece].begin;  // the cached run stands for the covering command too
        opaqueStart = false;
    }
    if (fromBase) {
        ++drawCalls;
        const SDL_Rect whole{0, 0, width, height};
        SDL_RenderCopy(renderer, pieces[0].texture, &whole, &whole);
    } else if (world && clearWhole && !opaqueStart) {
        SDL_SetRenderDrawColor(renderer, Channel(clear.r), Channel(clear.g), Channel(clear.b), Channel(clear.a));
        SDL_RenderClear(renderer);
    }
    std::size_t drawn = 0;
    for (std::size_t i = first; i < list.size(); ++i) {
        while (nextPiece < pieces.size() && (pieces[nextPiece].end <= i || !pieces[nextPiece].shown)) ++nextPiece;
        if (nextPiece < pieces.size() && pieces[nextPiece].begin == i) {
            const SdlStaticLayerCache::Piece& piece = pieces[nextPiece];
            if (!piece.bands || piece.bands->empty()) {
                ++drawCalls;
                const SDL_Rect whole{0, 0, piece.box.w, piece.box.h};
                SDL_RenderCopy(renderer, piece.texture, &whole, &piece.box);
            }
            if (piece.bands)
                for (const SdlStaticLayerCache::Band& band : *piece.bands) {
                    SDL_Texture* from = band.blend ? piece.blendTexture : piece.texture;
                    if (!from) continue;
                    ++drawCalls;
                    const SDL_Rect to{piece.box.x + band.rect.x, piece.box.y + band.rect.y, band.rect.w, band.rect.h};
                    SDL_RenderCopy(renderer, from, &band.rect, &to);
                }
            i = piece.end - 1;
            continue;
        }
        if (HiddenByLaterPiece(list[i], i, pieces, nextPiece)) continue;
        ++drawn;
        Execute(list[i], frame, false, 0, 0);
    }
    std::size_t cached = 0;
    for (const SdlStaticLayerCache::Piece& piece : pieces)
        if (piece.shown) cached += piece.end - piece.begin;
    if (world) {
        worldCommandsDrawn = drawn;
        cachedWorldCommands = cached;
    } else {
        cachedUiCommands = cached;
    }
}

// Draws a run of commands into its piece's texture: the first run over the clear colour, a
// later one over transparent black (the cache then sees whether it came out opaque).
bool SdlDrawer::DrawPiece(const std::vector<SdlDrawCommand>& list, const SdlStaticLayerCache::Piece& piece,
                          const Rgba& clear, uint64_t frame) {
    if (SDL_SetRenderTarget(renderer, piece.texture) != 0) return false;
    SDL_RenderSetViewport(renderer, nullptr);
    if (piece.base)
        SDL_SetRenderDrawColor(renderer, Channel(clear.r), Channel(clear.g), Channel(clear.b), Channel(clear.a));
    else
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
    SDL_RenderClear(renderer);
    viewWidth = piece.box.w;
    viewHeight = piece.box.h;
    std::size_t from = piece.begin;
    if (piece.base)
        for (std::size_t i = piece.begin; i < piece.end; ++i)
            if (CoversViewport(list[i])) from = i;
    // Drawn once and kept: every copy is made at once, so the picture is the one the frames
    // would settle on.
    const float dx = static_cast<float>(-piece.box.x), dy = static_cast<float>(-piece.box.y);
    for (std::size_t i = from; i < piece.end; ++i) Execute(list[i], frame, true, dx, dy);
    return true;
}

// Whether an opaque cached run drawn later covers the whole of the command's target.
bool SdlDrawer::HiddenByLaterPiece(const SdlDrawCommand& command, std::size_t index,
                                   const std::vector<SdlStaticLayerCache::Piece>& pieces, std::size_t from) const {
    if (command.angle != 0) return false;
    const SDL_FRect& t = command.target;
    for (std::size_t p = from; p < pieces.size(); ++p) {
        const SdlStaticLayerCache::Piece& piece = pieces[p];
        if (!piece.shown || piece.begin <= index) continue;
        const SDL_Rect& b = piece.box;
        if (t.x < b.x || t.y < b.y || t.x + t.w > b.x + b.w || t.y + t.h > b.y + b.h) continue;
        // Not where the picture is see-through.
        bool showsThrough = false;
        if (piece.bands)
            for (const SdlStaticLayerCache::Band& band : *piece.bands) {
                if (!band.blend) continue;
                const float left = static_cast<float>(b.x + band.rect.x), top = static_cast<float>(b.y + band.rect.y);
                if (t.x < left + band.rect.w && left < t.x + t.w && t.y < top + band.rect.h && top < t.y + t.h) {
                    showsThrough = true;
                    break;
                }
            }
        if (!showsThrough) return true;
    }
    return false;
}

void SdlDrawer::Copy(SDL_Texture* texture, const SDL_Rect& source, const SDL_FRect& target, double angle,
                     const SDL_FPoint* centre, SDL_RendererFlip flip) {
    ++drawCalls;
    if (angle != 0 || flip != SDL_FLIP_NONE) {
        ++transformedDrawCalls;
        SDL_RenderCopyExF(renderer, texture, &source, &target, angle, centre, flip);
        return;
    }
    if (!software) {
        SDL_RenderCopyF(renderer, texture, &source, &target);
        return;
    }
    SDL_Rect cutSource = source;
    SDL_FRect cutTarget = target;
    if (CutToViewport(cutSource, cutTarget)) SDL_RenderCopyF(renderer, texture, &cutSource, &cutTarget);
}

namespace {

// One axis of CutToViewport: the target span [at, at + size) kept to [from, to), and the
// source span [source, source + sourceSize) cut in proportion, to whole pixels, at least one.
void CutSpan(int& source, int& sourceSize, int at, int size, int from, int to) {
    const double perPixel = static_cast<double>(sourceSize) / size;
    const int end = source + sourceSize;
    int first = source + static_cast<int>(std::lround((from - at) * perPixel));
    int last = source + static_cast<int>(std::lround((to - at) * perPixel));
    if (last <= first) {
        if (last < end)
            last = first + 1;
        else
            first = last - 1;
    }
    source = first;
    sourceSize = last - first;
}

}  // namespace

// SDL's software renderer (2.26) draws a scaled blit whose target crosses the edge of the
// drawing surface by scaling the whole source into a temporary surface first, a malloc and a
// free for every such draw. Cut here to the viewport, with the source cut in proportion, the
// blit stays inside and SDL scales it straight into the target. The cut source is whole
// pixels, so the scaled picture may sample up to half a source pixel away from where the
// uncut one did (exact when the cut falls on a source pixel's edge, as with a whole-number
// scale cut at a multiple of it). False when nothing of the target is inside the viewport.
bool SdlDrawer::CutToViewport(SDL_Rect& source, SDL_FRect& target) const {
    // The whole pixels SDL draws: it truncates the target rectangle.
    const int x = static_cast<int>(target.x), y = static_cast<int>(target.y);
    const int w = static_cast<int>(target.w), h = static_cast<int>(target.h);
    if (w <= 0 || h <= 0 || source.w <= 0 || source.h <= 0) return false;
    if (w == source.w && h == source.h) return true;  // unscaled: SDL cuts it itself, with no copy
    if (x >= 0 && y >= 0 && x + w <= viewWidth && y + h <= viewHeight) return true;
    const int left = std::max(x, 0), top = std::max(y, 0);
    const int right = std::min(x + w, viewWidth), bottom = std::min(y + h, viewHeight);
    if (right <= left || bottom <= top) return false;
    CutSpan(source.x, source.w, x, w, left, right);
    CutSpan(source.y, source.h, y, h, top, bottom);
    target = {static_cast<float>(left), static_cast<float>(top), static_cast<float>(right - left),
              static_cast<float>(bottom - top)};
    return true;
}

void SdlDrawer::AddSprite(const SpriteRenderer& s, const Rect& view, const Rect& pixels) {
    const Sprite& sprite = *s.sprite;
    if (view.height <= 0) return;
    const float perUnit = pixels.height / view.height;  // screen pixels per world unit
    const Transform& transform = s.GetTransform();
    const Vec3 scale = transform.LossyScale();
    const float ppu = sprite.pixelsPerUnit > 0 ? sprite.pixelsPerUnit : 1;
    const float ownWidth = sprite.width / ppu * perUnit, ownHeight = sprite.height / ppu * perUnit;
    // A sprite with a drawing hint is sized first and placed by its pivot, so that the same
    // scale always gives the same size wherever the sprite is.
    const bool quantised = software && (s.sizeStep > 0 || s.tintSteps > 0);
    float scaleX = std::fabs(scale.x), scaleY = std::fabs(scale.y);
    if (software && s.sizeStep > 0) {
        scaleX = std::round(scaleX / s.sizeStep) * s.sizeStep;
        scaleY = std::round(scaleY / s.sizeStep) * s.sizeStep;
    }
    float width = ownWidth * scaleX, height = ownHeight * scaleY;
    if (width <= 0 || height <= 0) return;
    const bool mirrorX = s.flipX != (scale.x < 0);
    const bool mirrorY = s.flipY != (scale.y < 0);
    const float pivotX = mirrorX ? 1 - sprite.pivot.x : sprite.pivot.x;
    const float pivotY = mirrorY ? 1 - sprite.pivot.y : sprite.pivot.y;
    const Vec3 position = transform.Position();
    const float x = (position.x - view.x) * perUnit;                  // viewport pixels, from the left
    const float y = (view.y + view.height - position.y) * perUnit;    // from the top
    SdlDrawCommand command;
    command.sprite = &sprite;
    command.target = {x - pivotX * width, y - (1 - pivotY) * height, width, height};
    command.flip =
        static_cast<SDL_RendererFlip>((mirrorX ? SDL_FLIP_HORIZONTAL : 0) | (mirrorY ? SDL_FLIP_VERTICAL : 0));
    Rgba color = s.color;
    if (software && s.tintSteps > 0) {
        const float steps = static_cast<float>(s.tintSteps);
        for (float* c : {&color.r, &color.g, &color.b, &color.a}) *c = std::round(std::clamp(*c, 0.0f, 1.0f) * steps) / steps;
    }
    command.color = Packed(color);
    if (software) {
        if (quantised) {
            // The size first, then the place: every sprite at this scale is the same size.
            width = std::max(1.0f, Round(width));
            height = std::max(1.0f, Round(height));
            command.target = {Round(x - pivotX * width), Round(y - (1 - pivotY) * height), width, height};
        } else {
            command.target = Snap(command.target);
        }
        // Copies at once only where both the size and the tint come from small sets: a tint
        // that changes every frame (a flash, a fade without steps) waits for a streak.
        const bool fewTints = s.tintSteps > 0 || command.color == 0xffffffffu;
        command.fit = quantised && fewTints ? SdlDrawCommand::Fit::Quantised : SdlDrawCommand::Fit::Streak;
    }
    // SDL mirrors before it rotates, so a mirrored copy turns about the same centre.
    command.angle = -transform.Rotation();
    command.centre = {pivotX * command.target.w, (1 - pivotY) * command.target.h};
    commands.push_back(command);
}

void SdlDrawer::AddTilemap(const TilemapRenderer& tiles, const Rect& view, const Rect& pixels) {
    if (view.height <= 0) return;
    const float perUnit = pixels.height / view.height;
    const uint32_t tint = Packed(tiles.color);
    tiles.ForEachDrawn([&](const Rect& cell, const Sprite& sprite) {
        SDL_FRect target{(cell.x - view.x) * perUnit, (view.y + view.height - (cell.y + cell.height)) * perUnit,
                         cell.width * perUnit, cell.height * perUnit};
        if (target.x + target.w < 0 || target.y + target.h < 0 || target.x > pixels.width || target.y > pixels.height)
            return;
        SdlDrawCommand command;
        command.sprite = &sprite;
        command.target = software ? Snap(target) : target;
        command.color = tint;
        command.fit = SdlDrawCommand::Fit::Tile;
        commands.push_back(command);
    });
}

namespace {

Rgba Unpacked(uint32_t color) {
    return {static_cast<float>(color >> 24) / 255.0f, static_cast<float>((color >> 16) & 0xff) / 255.0f,
            static_cast<float>((color >> 8) & 0xff) / 255.0f, static_cast<float>(color & 0xff) / 255.0f};
}

}  // namespace

bool SdlDrawer::CoversViewport(const SdlDrawCommand& command) {
    if (command.kind != SdlDrawCommand::Kind::World || command.angle != 0 || (command.color & 0xff) != 0xff) return false;
    const SDL_FRect& t = command.target;
    if (t.x > 0 || t.y > 0 || t.x + t.w < static_cast<float>(viewWidth) || t.y + t.h < static_cast<float>(viewHeight))
        return false;
    return atlas.Get(*command.sprite).opaque;
}

// Draws one command: in the software renderer from a sized copy where there is one (or a
// mirrored or turned copy), so that SDL blits 1 : 1 and rotates and mirrors nothing itself.
// `now`: copies are made at once (a picture drawn once into the static layer).
void SdlDrawer::Execute(const SdlDrawCommand& command, uint64_t frame, bool now, float dx, float dy) {
    if (command.kind != SdlDrawCommand::Kind::World) {
        ExecuteUi(command, frame, now, dx, dy);
        return;
    }
    const Sprite& sprite = *command.sprite;
    const SdlSpriteAtlas::Region* region = &atlas.Get(sprite);
    if (!region->texture) return;
    SDL_FRect target{command.target.x + dx, command.target.y + dy, command.target.w, command.target.h};
    SDL_RendererFlip flip = command.flip;
    double angle = command.angle;
    if (software) {
        const int w = static_cast<int>(target.w), h = static_cast<int>(target.h);
        const bool at = now || command.fit == SdlDrawCommand::Fit::Quantised;
        bool turnedCopy = false;
        if (angle != 0) {
            if (const SdlSpriteAtlas::Region* turned =
                    atlas.Rotated(sprite, w, h, command.color, flip, angle, command.centre, frame)) {
                region = turned;
                target = {target.x + static_cast<float>(turned->offset.x), target.y + static_cast<float>(turned->offset.y),
                          static_cast<float>(turned->source.w), static_cast<float>(turned->source.h)};
                flip = SDL_FLIP_NONE;
                angle = 0;
                turnedCopy = true;
            }
        }
        if (!turnedCopy) {
            const bool plain = w == region->source.w && h == region->source.h && command.color == 0xffffffffu &&
                               flip == SDL_FLIP_NONE;
            if (const SdlSpriteAtlas::Region* sized = atlas.Sized(sprite, w, h, command.color, flip, frame, at)) {
                region = sized;
                flip = SDL_FLIP_NONE;
            } else if (const SdlSpriteAtlas::Region* mirrored = atlas.Mirrored(sprite, flip, frame)) {
                // A mirrored sprite whose size keeps changing: scaled from its mirrored copy.
                region = mirrored;
                flip = SDL_FLIP_NONE;
            } else if (const SdlSpriteAtlas::Region* once =
                           plain ? nullptr : atlas.Transient(sprite, w, h, command.color, flip)) {
                region = once;
                flip = SDL_FLIP_NONE;
            }
        }
    }
    const SDL_FPoint centre = command.centre;
    CopyRegion(*region, region->source, target, Unpacked(command.color), angle, &centre, flip);
}

// Copies from a region in `color` (unless its pixels show the tint already). An opaque
// picture (drawn unblended) that is drawn see-through blends for this draw only.
void SdlDrawer::CopyRegion(const SdlSpriteAtlas::Region& region, const SDL_Rect& source, const SDL_FRect& target,
                           const Rgba& color, double angle, const SDL_FPoint* centre, SDL_RendererFlip flip) {
    const bool tinted = !region.colorBaked;
    const bool fading = tinted && region.opaque && Channel(color.a) != 0xff;
    if (tinted) Tint(region.texture, color);
    if (fading) SDL_SetTextureBlendMode(region.texture, SDL_BLENDMODE_BLEND);
    Copy(region.texture, source, target, angle, centre, flip);
    if (fading) SDL_SetTextureBlendMode(region.texture, SDL_BLENDMODE_NONE);
}

void SdlDrawer::AddCanvasTree(const GameObject& object, float screenHeight) {
    if (!object.ActiveInHierarchy()) return;
    for (const auto& component : object.Components()) {
        if (!component->IsActiveAndEnabled()) continue;
        if (component->GetDrawKind() == DrawKind::Image)
            AddImage(static_cast<const Image&>(*component), screenHeight);
        else if (component->GetDrawKind() == DrawKind::Label)
            AddLabel(static_cast<const Label&>(*component), screenHeight);
    }
    for (const Transform* child : object.transform.Children()) AddCanvasTree(child->GetGameObject(), screenHeight);
}

void SdlDrawer::AddImage(const Image& image, float screenHeight) {
    const RectTransform* layout = image.GetComponent<RectTransform>();
    if (!layout) return;
    const Rect r = layout->ScreenRect();
    if (r.width <= 0 || r.height <= 0) return;
    SDL_FRect target{r.x, screenHeight - (r.y + r.height), r.width, r.height};
    const Rgba color = image.DrawColor();
    const bool filled = image.fillMethod != FillMethod::None;
    const float fill = filled ? std::clamp(image.fillAmount, 0.0f, 1.0f) : 1.0f;
    if (fill <= 0) return;

    SdlDrawCommand command;
    command.color = Packed(color);
    if (!image.sprite) {
        if (image.fillMethod == FillMethod::Horizontal) {
            const float w = target.w * fill;
            if (image.fillFromEnd) target.x += target.w - w;
            target.w = w;
        } else if (image.fillMethod == FillMethod::Vertical) {
            const float h = target.h * fill;
            if (!image.fillFromEnd) target.y += target.h - h;  // from the bottom: keep the lower part
            target.h = h;
        }
        command.kind = SdlDrawCommand::Kind::Rectangle;
        command.target = target;
        uiCommands.push_back(command);
        return;
    }
    if (image.preserveAspect && image.sprite->height > 0) {
        const float aspect = static_cast<float>(image.sprite->width) / static_cast<float>(image.sprite->height);
        const float w = std::min(target.w, target.h * aspect);
        const float h = w / aspect;
        target = {target.x + (target.w - w) / 2, target.y + (target.h - h) / 2, w, h};
    }
    command.kind = SdlDrawCommand::Kind::Image;
    command.sprite = image.sprite;
    command.target = software ? Snap(target) : target;
    command.fillMethod = image.fillMethod == FillMethod::Horizontal ? 1 : image.fillMethod == FillMethod::Vertical ? 2 : 0;
    command.fillFromEnd = image.fillFromEnd;
    command.fill = fill;
    uiCommands.push_back(command);
}

void SdlDrawer::AddLabel(const Label& label, float screenHeight) {
    const RectTransform* layout = label.GetComponent<RectTransform>();
    if (!layout) return;
    const Canvas* canvas = layout->GetCanvas();
    const float factor = canvas ? canvas->ScaleFactor() : 1.0f;
    const RectTransform::Placement placement = layout->Place();
    const Vec2 a = placement.ToScreen(placement.local.Min());
    const Vec2 b = placement.ToScreen(placement.local.Max());
    const Rect r{std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};

    const Rgba color = label.DrawColor();
    // Scales below the canvas (a button's pop, a tween) stretch the cached text.
    const float extraX = factor > 0 ? std::fabs(placement.scale.x) / factor : 1.0f;
    const float extraY = factor > 0 ? std::fabs(placement.scale.y) / factor : 1.0f;
    // The player's text size grows the text within the label's own rectangle, as laid out.
    const SdlTextCache::Growth growth{textScale, extraX > 0 ? r.width / extraX : r.width,
                                      extraY > 0 ? r.height / extraY : r.height};
    const SdlTextCache::Text text = texts.Get(label, label.FontSize() * factor, color, textFrame, growth);
    if (!text.texture) return;
    // Within a pixel of its own size, the text is drawn at its own size: as sharp, and no
    // scaled blit for a difference nobody sees (a label laid out a fraction smaller).
    const bool unscaled = std::fabs(text.width * (extraX - 1)) < 1 && std::fabs(text.height * (extraY - 1)) < 1;
    const float w = unscaled ? static_cast<float>(text.width) : text.width * extraX;
    const float h = unscaled ? static_cast<float>(text.height) : text.height * extraY;
    float x = r.x + (r.width - w) / 2;
    if (label.align == TextAlign::Left) x = r.x;
    if (label.align == TextAlign::Right) x = r.x + r.width - w;
    const float bottom = r.y + (r.height - h) / 2;
    SdlDrawCommand command;
    command.kind = SdlDrawCommand::Kind::Text;
    command.target = {Round(x), Round(screenHeight - (bottom + h)), w, h};
    command.color = Packed(color);
    command.fit = SdlDrawCommand::Fit::Tile;  // what the bare-library probe reads as a label
    command.text = text.texture;
    command.textWidth = text.width;
    command.textHeight = text.height;
    command.textBaked = text.colorBaked;
    command.revision = label.Revision();
    uiCommands.push_back(command);
}

// Fills `target` with the colour of a uniform picture times `color`, as a blit of the
// picture stretched over it would show.
void SdlDrawer::FillUniform(const SdlSpriteAtlas::Region& region, const Rgba& color, const SDL_FRect& target) {
    const uint32_t argb = region.uniformArgb;
    const auto times = [](uint32_t channel, float tint) {
        return static_cast<Uint8>(std::lround(static_cast<float>(channel) * std::clamp(tint, 0.0f, 1.0f)));
    };
    const Uint8 a = times(argb >> 24, color.a);
    if (a == 0) return;
    ++drawCalls;
    SDL_SetRenderDrawBlendMode(renderer, a == 0xff ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer, times((argb >> 16) & 0xff, color.r), times((argb >> 8) & 0xff, color.g),
                           times(argb & 0xff, color.b), a);
    SDL_RenderFillRectF(renderer, &target);
}

// A label's text at width × height, scaled from its streaming texture's pixels (which the
// software renderer hands out in place when the texture is locked).
const SdlSpriteAtlas::Region* SdlDrawer::ScaledText(const SdlDrawCommand& command, int width, int height) {
    void* pixels = nullptr;
    int pitch = 0;
    const SDL_Rect area{0, 0, command.textWidth, command.textHeight};
    if (SDL_LockTexture(command.text, &area, &pixels, &pitch) != 0) return nullptr;
    const SdlSpriteAtlas::Region* once = atlas.TransientScaled(static_cast<const uint32_t*>(pixels), pitch / 4,
                                                               command.textWidth, command.textHeight, width, height);
    SDL_UnlockTexture(command.text);
    return once;
}

// Draws a UI command: an image from a sized copy where there is one (made at once for a
// picture drawn into a static layer), else from a copy made for this draw, or (software) a
// rectangle filled for a picture of one colour; a rectangle filled blended; a label's text
// from the text cache.
void SdlDrawer::ExecuteUi(const SdlDrawCommand& command, uint64_t frame, bool now, float dx, float dy) {
    SDL_FRect target{command.target.x + dx, command.target.y + dy, command.target.w, command.target.h};
    const Rgba color = Unpacked(command.color);
    ++drawCalls;
    if (command.kind == SdlDrawCommand::Kind::Rectangle) {
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer, Channel(color.r), Channel(color.g), Channel(color.b), Channel(color.a));
        SDL_RenderFillRectF(renderer, &target);
        return;
    }
    if (command.kind == SdlDrawCommand::Kind::Text) {
        --drawCalls;  // Copy counts it
        if (software && command.textBaked) {
            // Scaled text (a pop, a tween) from a copy scaled for this draw: the texture's own
            // pixels are the label's, colour included.
            const int w = static_cast<int>(target.w), h = static_cast<int>(target.h);
            if (w != command.textWidth || h != command.textHeight)
                if (const SdlSpriteAtlas::Region* once = ScaledText(command, w, h)) {
                    ++drawCalls;
                    const SDL_FRect whole{target.x, target.y, static_cast<float>(w), static_cast<float>(h)};
                    Copy(once->texture, once->source, whole, 0, nullptr, SDL_FLIP_NONE);
                    return;
                }
        }
        if (!command.textBaked) Tint(command.text, color);
        Copy(command.text, SDL_Rect{0, 0, command.textWidth, command.textHeight}, target, 0, nullptr, SDL_FLIP_NONE);
        return;
    }
    --drawCalls;
    const Sprite& sprite = *command.sprite;
    const SdlSpriteAtlas::Region* region = &atlas.Get(sprite);
    if (!region->texture) return;
    // A picture of one colour (the popups' dimmer over the whole screen) is a filled
    // rectangle: SDL's blit of it scaled and tinted is its slowest, 30 ms at 2340 x 1080.
    const bool uniform = software && region->uniform;
    if (software && !uniform) {
        const int w = static_cast<int>(target.w), h = static_cast<int>(target.h);
        const uint32_t tint = command.color;
        const bool plain = w == region->source.w && h == region->source.h && tint == 0xffffffffu;
        if (const SdlSpriteAtlas::Region* sized = atlas.Sized(sprite, w, h, tint, SDL_FLIP_NONE, frame, now))
            region = sized;
        else if (const SdlSpriteAtlas::Region* once = plain ? nullptr : atlas.Transient(sprite, w, h, tint, SDL_FLIP_NONE))
            region = once;
    }
    SDL_Rect source = region->source;
    const float fill = command.fill;
    if (command.fillMethod == 1) {
        const int kept = static_cast<int>(std::lround(source.w * fill));
        const float w = target.w * static_cast<float>(kept) / static_cast<float>(source.w);
        if (command.fillFromEnd) {
            source.x += source.w - kept;
            target.x += target.w - w;
        }
        source.w = kept;
        target.w = w;
    } else if (command.fillMethod == 2) {
        const int kept = static_cast<int>(std::lround(source.h * fill));
        const float h = target.h * static_cast<float>(kept) / static_cast<float>(source.h);
        if (!command.fillFromEnd) {  // from the bottom: keep the lower part (larger y downward)
            source.y += source.h - kept;
            target.y += target.h - h;
        }
        source.h = kept;
        target.h = h;
    }
    if (source.w <= 0 || source.h <= 0) return;
    if (uniform)
        FillUniform(*region, color, target);
    else
        CopyRegion(*region, source, target, color, 0, nullptr, SDL_FLIP_NONE);
}

namespace {

// An SDL stream that appends what is written to a byte buffer, so the PNG is encoded whole in
// memory and its file is written by WritePngFile, which checks every write.
SDL_RWops* OpenByteStream(std::vector<unsigned char>& bytes) {
    SDL_RWops* stream = SDL_AllocRW();
    if (!stream) return nullptr;
    stream->type = SDL_RWOPS_UNKNOWN;
    stream->hidden.unknown.data1 = &bytes;
    stream->size = [](SDL_RWops* self) -> Sint64 {
        return static_cast<Sint64>(static_cast<std::vector<unsigned char>*>(self->hidden.unknown.data1)->size());
    };
    stream->seek = [](SDL_RWops* self, Sint64 offset, int whence) -> Sint64 {
        // Only "where am I" is answered: the encoder writes front to back.
        const auto end = static_cast<Sint64>(static_cast<std::vector<unsigned char>*>(self->hidden.unknown.data1)->size());
        if ((whence == RW_SEEK_CUR || whence == RW_SEEK_END) && offset == 0) return end;
        if (whence == RW_SEEK_SET && offset == end) return end;
        return SDL_SetError("the screenshot stream cannot seek");
    };
    stream->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    stream->write = [](SDL_RWops* self, const void* data, size_t size, size_t count) -> size_t {
        auto& out = *static_cast<std::vector<unsigned char>*>(self->hidden.unknown.data1);
        const auto* first = static_cast<const unsigned char*>(data);
        out.insert(out.end(), first, first + size * count);
        return count;
    };
    stream->close = [](SDL_RWops* self) -> int {
        SDL_FreeRW(self);
        return 0;
    };
    return stream;
}

// Writes `bytes` to `file`, checking every write, the sync and the close: a full disk or a
// device that refuses data (/dev/full) is an error, not a 0-byte picture. A regular file left
// half-written is removed.
bool WritePngFile(const std::filesystem::path& file, const std::vector<unsigned char>& bytes, std::string& error) {
    const auto fail = [&](const char* what, int number) {
        error = file.string() + ": cannot write the screenshot: " + what + ": " + std::strerror(number);
        return false;
    };
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fail("open", errno);
    struct stat info {};
    const bool regular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    const auto abandon = [&](const char* what, int number) {
        ::close(fd);
        if (regular) ::unlink(file.c_str());
        return fail(what, number);
    };
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return abandon("write", written < 0 ? errno : ENOSPC);
        done += static_cast<std::size_t>(written);
    }
    // A file system may take the data and refuse it only when it is flushed; devices and pipes
    // cannot be synced, which is no failure.
    if (regular && ::fsync(fd) != 0) return abandon("sync", errno);
    if (::close(fd) != 0) {
        const int number = errno;
        if (regular) ::unlink(file.c_str());
        return fail("close", number);
    }
    return true;
}

}  // namespace

bool SaveRendererPng(SDL_Renderer* renderer, const std::filesystem::path& file, std::string& error) {
    SDL_RenderSetViewport(renderer, nullptr);  // the whole target is read, not the last viewport
    int width = 0, height = 0;
    if (SDL_GetRendererOutputSize(renderer, &width, &height) != 0 || width <= 0 || height <= 0) {
        error = std::string("cannot read the frame's size: ") + SDL_GetError();
        return false;
    }
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, width, height, 24, SDL_PIXELFORMAT_RGB24);
    if (!shot) {
        error = std::string("cannot make a surface for the screenshot: ") + SDL_GetError();
        return false;
    }
    bool ok = SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGB24, shot->pixels, shot->pitch) == 0;
    if (!ok) error = std::string("cannot read the frame: ") + SDL_GetError();
    std::vector<unsigned char> png;
    if (ok) {
        SDL_RWops* stream = OpenByteStream(png);
        if (!stream || IMG_SavePNG_RW(shot, stream, 1) != 0 || png.empty()) {
            ok = false;
            error = file.string() + ": cannot encode the screenshot: " + IMG_GetError();
        }
    }
    SDL_FreeSurface(shot);
    return ok && WritePngFile(file, png, error);
}
