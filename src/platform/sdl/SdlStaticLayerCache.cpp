#include "platform/sdl/SdlStaticLayerCache.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int TEXTURE_STEP = 64;

int RoundUp(int value) { return (value + TEXTURE_STEP - 1) / TEXTURE_STEP * TEXTURE_STEP; }

// A texture side for `needed` pixels, replacing one of `had` (0: none yet): rounded up to
// TEXTURE_STEP, with a quarter more room when it replaces one outgrown, never smaller.
int Room(int needed, int had) { return RoundUp(std::max(needed + (had > 0 ? needed / 4 : 0), had)); }

}  // namespace

SdlStaticLayerCache::SdlStaticLayerCache(SDL_Renderer* renderer_, bool enabled_) : renderer(renderer_), enabled(enabled_) {
    for (Layer& layer : layers) {
        layer.previous.reserve(COMMAND_CAPACITY);
        layer.age.reserve(COMMAND_CAPACITY);
        for (Run& run : layer.runs) run.bands.reserve(BAND_CAPACITY);
    }
    pieces.reserve(PIECES);
    ages.reserve(COMMAND_CAPACITY);
    moved.reserve(COMMAND_CAPACITY);
}

SdlStaticLayerCache::~SdlStaticLayerCache() {
    for (Layer& layer : layers) Drop(layer);
}

void SdlStaticLayerCache::DropRun(Run& run) {
    if (run.texture) SDL_DestroyTexture(run.texture);
    if (run.blendTexture) SDL_DestroyTexture(run.blendTexture);
    run.texture = run.blendTexture = nullptr;
    run.textureWidth = run.textureHeight = run.blendWidth = run.blendHeight = 0;
    run.live = run.usable = false;
    run.bands.clear();
}

void SdlStaticLayerCache::Drop(Layer& layer) {
    for (Run& run : layer.runs) DropRun(run);
}

void SdlStaticLayerCache::SetEnabled(bool on) {
    enabled = on;
    if (on) return;
    for (Layer& layer : layers) {
        Drop(layer);
        layer.camera = nullptr;
        layer.previous.clear();
        layer.age.clear();
    }
    pieces.clear();
    looked = nullptr;
}

SdlStaticLayerCache::Layer& SdlStaticLayerCache::LayerFor(const void* camera, uint64_t frame) {
    Layer* oldest = &layers[0];
    for (Layer& layer : layers) {
        if (layer.camera == camera) return layer;
        if (layer.lastUsed < oldest->lastUsed) oldest = &layer;
    }
    // A camera seen for the first time takes the layer drawn least recently.
    Drop(*oldest);
    oldest->camera = camera;
    oldest->width = oldest->height = 0;
    oldest->previous.clear();
    oldest->age.clear();
    oldest->lastUsed = frame;
    return *oldest;
}

// A render-target texture that holds width × height pixels at its top-left for the run: the
// one it has if that is large enough, else one rounded up to TEXTURE_STEP, with a quarter more
// room when it replaces one outgrown (a run drawn anew somewhat larger, as the commands next
// to it come and go, keeps its texture and makes no new one).
bool SdlStaticLayerCache::Prepare(Run& run, int width, int height) {
    if (run.texture && run.textureWidth >= width && run.textureHeight >= height) return true;
    if (run.texture) SDL_DestroyTexture(run.texture);
    const int w = Room(width, run.textureWidth), h = Room(height, run.textureHeight);
    run.texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    run.textureWidth = run.texture ? w : 0;
    run.textureHeight = run.texture ? h : 0;
    if (!run.texture) return false;
    SDL_SetTextureBlendMode(run.texture, SDL_BLENDMODE_NONE);
    return true;
}

const std::vector<SdlStaticLayerCache::Piece>& SdlStaticLayerCache::Look(const void* camera, int width, int height,
                                                                         uint32_t clear,
                                                                         const std::vector<SdlDrawCommand>& commands,
                                                                         uint64_t frame, bool withBase) {
    pieces.clear();
    looked = nullptr;
    if (!enabled || width <= 0 || height <= 0) return pieces;
    Layer& layer = LayerFor(camera, frame);
    looked = &layer;
    layer.lastUsed = frame;
    const bool newView = layer.width != width || layer.height != height || layer.clear != clear;
    layer.width = width;
    layer.height = height;
    // A later run's read-back is at most the viewport: room for it once, not as runs grow.
    readBack.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    layer.clear = clear;

    // How long each command has been as it is now, and where each of the last frame's is now.
    const std::size_t tracked = std::min(commands.size(), COMMAND_CAPACITY);
    Align(layer, commands, tracked, newView);
    layer.previous.assign(commands.begin(), commands.begin() + static_cast<std::ptrdiff_t>(tracked));

    // A cached picture stands for its commands while none of them has changed and they are
    // still drawn one after another (at another place in the list if commands before them came
    // or went; the first run only while it is still first, over the clear colour).
    for (Run& run : layer.runs) {
        if (!run.live) continue;
        if (run.end > moved.size()) {
            run.live = false;
            continue;
        }
        const std::size_t begin = moved[run.begin];
        for (std::size_t i = run.begin; i < run.end && run.live; ++i)
            if (moved[i] == GONE || moved[i] != begin + (i - run.begin)) run.live = false;
        if (run.live && run.base && begin != 0) run.live = false;
        if (!run.live) continue;
        run.end = begin + (run.end - run.begin);
        run.begin = begin;
    }

    // The runs of commands that have held still.
    for (std::size_t begin = 0; begin < tracked && pieces.size() < PIECES;) {
        if (layer.age[begin] < STEADY_FRAMES) {
            ++begin;
            continue;
        }
        std::size_t end = begin;
        while (end < tracked && layer.age[end] >= STEADY_FRAMES) ++end;
        const bool base = withBase && begin == 0;
        // A later run is cut where a command lies apart from all before it in the run (the
        // HUD's corners, the board): each part gets a picture of its own rectangle.
        if (!base) end = ClusterEnd(commands, begin, end);
        // A cached picture inside this run stays as it is while the still commands just before
        // or after it have held still for less than GROW_FRAMES (a slime standing beside the
        // tiles for a while): they are a run of their own, drawn as they are while it is too
        // small to cache, not a reason to draw the picture again. Held longer, they are part of
        // the scene (the board's cells once they have settled), and the picture is drawn anew
        // with them.
        const Run* inside = nullptr;
        for (const Run& run : layer.runs)
            if (run.live && run.begin >= begin && run.end <= end && (!inside || run.begin < inside->begin)) inside = &run;
        if (inside) {
            bool settled = true;
            for (std::size_t i = begin; i < end && settled; ++i)
                if ((i < inside->begin || i >= inside->end) && layer.age[i] < GROW_FRAMES) settled = false;
            if (!settled) end = inside->begin == begin ? inside->end : inside->begin;
        }
        int area = 0;
        if (!base) {
            const SDL_Rect box = Bounds(commands, begin, end, width, height);
            area = box.w * box.h;
        }
        if (base || end - begin >= MIN_LATER_RUN || area >= MIN_LATER_AREA) {
            Run* kept = nullptr;
            for (Run& run : layer.runs)
                if (run.live && run.begin == begin && run.end == end && run.base == base) kept = &run;
            if (kept) {
                pieceRun[pieces.size()] = static_cast<std::size_t>(kept - layer.runs.data());
                pieces.push_back({begin, end, kept->texture, kept->box, base, false, kept->usable, &kept->bands,
                                  kept->blendTexture});
            } else {
                // A picture of part of this run is outgrown; the run is drawn anew.
                Run* slot = nullptr;
                for (Run& run : layer.runs) {
                    if (run.live && run.begin < end && begin < run.end) run.live = false;
                    if (!run.live && (!slot || (run.begin == begin && slot->begin != begin))) slot = &run;
                }
                const SDL_Rect box = base ? SDL_Rect{0, 0, width, height} : Bounds(commands, begin, end, width, height);
                if (slot && box.w > 0 && box.h > 0 && Prepare(*slot, box.w, box.h)) {
                    slot->begin = begin;
                    slot->end = end;
                    slot->box = box;
                    slot->live = true;
                    slot->base = base;
                    slot->usable = false;
                    ++redraws;
                    pieceRun[pieces.size()] = static_cast<std::size_t>(slot - layer.runs.data());
                    pieces.push_back({begin, end, slot->texture, box, base, true, false, &slot->bands, nullptr});
                }
            }
        }
        begin = end;
    }
    return pieces;
}

// Matches this frame's commands with the last frame's, in order: equal commands in both (not
// turned) carry their age on; a command of the last frame that had held still and is found a
// little further on (commands came before it) or a command found a little further on in the
// last frame (commands before it went) brings the two lists back in step. Fills layer.age for
// this frame and `moved` (each last-frame command's index now, or GONE).
void SdlStaticLayerCache::Align(Layer& layer, const std::vector<SdlDrawCommand>& commands, std::size_t tracked,
                                bool newView) {
    const std::vector<SdlDrawCommand>& previous = layer.previous;
    const std::size_t before = newView ? 0 : previous.size();
    moved.assign(layer.previous.size(), GONE);
    ages.resize(tracked);
    const auto same = [&](std::size_t now, std::size_t then) {
        return commands[now].angle == 0 && commands[now] == previous[then];
    };
    const auto still = [&](std::size_t then) { return layer.age[then] >= STEADY_FRAMES; };
    std::size_t i = 0, j = 0;
    while (i < tracked) {
        if (j < before && same(i, j)) {
            ages[i] = layer.age[j] + 1;
            moved[j++] = i++;
            continue;
        }
        // Commands came before a still one of the last frame: they are new.
        std::size_t skip = 0;
        if (j < before && still(j))
            for (std::size_t k = 1; k <= RESYNC_WINDOW && i + k < tracked && !skip; ++k)
                if (same(i + k, j)) skip = k;
        if (skip) {
            std::fill_n(ages.begin() + static_cast<std::ptrdiff_t>(i), skip, 1u);
            i += skip;
            continue;
        }
        // Commands of the last frame went before a still one that is drawn now.
        for (std::size_t k = 1; k <= RESYNC_WINDOW && j + k < before && !skip; ++k)
            if (still(j + k) && same(i, j + k)) skip = k;
        if (skip) {
            j += skip;
            continue;
        }
        ages[i++] = 1;  // changed (moved, new) in its place
        if (j < before) ++j;
    }
    std::swap(layer.age, ages);
}

// The whole pixels commands [begin, end) cover, inside the width × height viewport.
SDL_Rect SdlStaticLayerCache::Bounds(const std::vector<SdlDrawCommand>& commands, std::size_t begin, std::size_t end,
                                     int width, int height) {
    int left = width, top = height, right = 0, bottom = 0;
    for (std::size_t i = begin; i < end; ++i) {
        const SDL_FRect& t = commands[i].target;
        left = std::min(left, std::max(0, static_cast<int>(t.x)));
        top = std::min(top, std::max(0, static_cast<int>(t.y)));
        right = std::max(right, std::min(width, static_cast<int>(t.x + t.w)));
        bottom = std::max(bottom, std::min(height, static_cast<int>(t.y + t.h)));
    }
    return {left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

// The end of the first part of run [begin, end) whose commands touch one another: each command
// that overlaps (or comes within CLUSTER_GAP pixels of) the rectangle of those before it joins.
std::size_t SdlStaticLayerCache::ClusterEnd(const std::vector<SdlDrawCommand>& commands, std::size_t begin,
                                            std::size_t end) {
    const SDL_FRect& first = commands[begin].target;
    float left = first.x, top = first.y, right = first.x + first.w, bottom = first.y + first.h;
    std::size_t i = begin + 1;
    for (; i < end; ++i) {
        const SDL_FRect& t = commands[i].target;
        const float gap = static_cast<float>(CLUSTER_GAP);
        if (t.x > right + gap || t.x + t.w < left - gap || t.y > bottom + gap || t.y + t.h < top - gap) break;
        left = std::min(left, t.x);
        top = std::min(top, t.y);
        right = std::max(right, t.x + t.w);
        bottom = std::max(bottom, t.y + t.h);
    }
    return i;
}

void SdlStaticLayerCache::Drawn(std::size_t index, bool ok) {
    if (!looked || index >= pieces.size()) return;
    Piece& piece = pieces[index];
    Run& run = looked->runs[pieceRun[index]];
    run.usable = false;
    run.bands.clear();
    if (ok && piece.base) {
        run.usable = true;
    } else if (ok) {
        run.usable = Split(run);
    }
    run.live = ok;
    piece.shown = run.usable;
    piece.bands = &run.bands;
    piece.blendTexture = run.blendTexture;
}

// A later run's picture, read back: where it is opaque it is copied unblended; the few pixels
// it does not cover fully (the round corners of a stone, a frayed edge) are blended from a
// second texture holding the same picture in straight alpha (drawn over transparent black, the
// colours came out multiplied by their alpha; divided back, blending the picture over
// anything gives what drawing the run over it gives). The picture is cut into bands of rows;
// a band with such pixels is blended between the first and the last of them and copied on
// either side. False when the picture cannot be read back or is mostly see-through.
bool SdlStaticLayerCache::Split(Run& run) {
    const int w = run.box.w, h = run.box.h;
    readBack.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    const SDL_Rect whole{0, 0, w, h};
    if (SDL_RenderReadPixels(renderer, &whole, SDL_PIXELFORMAT_ARGB8888, readBack.data(), w * 4) != 0) return false;
    std::size_t seeThrough = 0;
    for (int top = 0; top < h; top += BAND_ROWS) {
        const int rows = std::min(BAND_ROWS, h - top);
        int first = w, last = -1;
        for (int y = top; y < top + rows; ++y) {
            uint32_t* line = readBack.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(w);
            for (int x = 0; x < w; ++x) {
                const uint32_t p = line[x];
                const uint32_t a = p >> 24;
                if (a == 0xff) continue;
                ++seeThrough;
                first = std::min(first, x);
                last = std::max(last, x);
                if (a == 0) {
                    line[x] = 0;
                    continue;
                }
                const auto straight = [a](uint32_t c) { return std::min<uint32_t>(255, (c * 255 + a / 2) / a); };
                line[x] = (a << 24) | (straight((p >> 16) & 0xff) << 16) | (straight((p >> 8) & 0xff) << 8) | straight(p & 0xff);
            }
        }
        if (last < 0) {
            run.bands.push_back({{0, top, w, rows}, false});
            continue;
        }
        if (first > 0) run.bands.push_back({{0, top, first, rows}, false});
        run.bands.push_back({{first, top, last + 1 - first, rows}, true});
        if (last + 1 < w) run.bands.push_back({{last + 1, top, w - last - 1, rows}, false});
    }
    // Mostly see-through (a scatter of sprites over a wide box): not worth a picture.
    if (seeThrough * 4 > readBack.size()) return false;
    if (seeThrough == 0) return true;
    if (!run.blendTexture || run.blendWidth < w || run.blendHeight < h) {
        const int textureWidth = Room(w, run.blendWidth), textureHeight = Room(h, run.blendHeight);
        if (run.blendTexture) SDL_DestroyTexture(run.blendTexture);
        run.blendTexture =
            SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, textureWidth, textureHeight);
        run.blendWidth = run.blendTexture ? textureWidth : 0;
        run.blendHeight = run.blendTexture ? textureHeight : 0;
        if (!run.blendTexture) return false;
        SDL_SetTextureBlendMode(run.blendTexture, SDL_BLENDMODE_BLEND);
    }
    return SDL_UpdateTexture(run.blendTexture, &whole, readBack.data(), w * 4) == 0;
}

std::size_t SdlStaticLayerCache::CachedCommands() const {
    std::size_t count = 0;
    for (const Piece& piece : pieces)
        if (piece.shown) count += piece.end - piece.begin;
    return count;
}

void SdlStaticLayerCache::Sweep(uint64_t frame) {
    for (Layer& layer : layers)
        if (layer.camera && layer.lastUsed + IDLE_FRAMES < frame) {
            Drop(layer);
            layer.camera = nullptr;
            layer.previous.clear();
            layer.age.clear();
        }
}
