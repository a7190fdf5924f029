#include "platform/sdl/SdlSpriteAtlas.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "platform/Log.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteLibrary.h"

namespace {

constexpr Uint32 FORMAT = SDL_PIXELFORMAT_ARGB8888;
constexpr int64_t COPY_PIXEL_BUDGET = 48ll << 20;    // ~192 MB of copy textures at most, in use or kept
constexpr int MAX_COPY_SIDE = 4096;
// A copy texture is made at exactly its first copy's size: the software renderer draws a
// rotated sprite (SDL_RenderCopyEx) from part of a texture through an extra temporary
// surface, so a kept texture serves best a copy of its own size (the best fit comes first).
// A kept texture is reused for a copy of at least 1 / REUSE_SLACK of its area, so a large
// texture is not tied up by a small copy (it stays for a large one).
constexpr int64_t REUSE_SLACK = 4;
// The scratch surface starts at this size and grows (in steps of SCRATCH_STEP) only for a copy
// larger than any before.
constexpr int SCRATCH_START = 512;
constexpr int SCRATCH_STEP = 64;

int RoundUp(int value, int step) { return (value + step - 1) / step * step; }

// Spreads every bit of the key over the index's slots (the key's low bits are the height
// alone, and the untinted colour is the same for every copy).
std::size_t Mix(uint64_t sizeAndId, uint32_t color, uint32_t turn) {
    uint64_t h = sizeAndId ^ (uint64_t{color} << 17) ^ (uint64_t{color} >> 7) ^ (uint64_t{turn} * 0x9e3779b97f4a7c15ull);
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 33;
    h *= 0xc4ceb9fe1a85ec53ull;
    h ^= h >> 33;
    return static_cast<std::size_t>(h);
}

constexpr uint32_t UNTINTED = 0xffffffffu;

// The sprite, the size (at most MAX_COPY_SIDE, 13 bits each) and the mirror (bits 30 and 31).
uint64_t SizeKey(uint32_t id, int width, int height, SDL_RendererFlip flip) {
    return (uint64_t{id} << 32) | (uint64_t(uint32_t(flip) & 3) << 30) | (uint64_t(uint32_t(width) & 0x1fff) << 16) |
           (uint32_t(height) & 0x1fff);
}

Uint32* Row(SDL_Surface* surface, int y) {
    return reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + static_cast<std::ptrdiff_t>(y) * surface->pitch);
}

// Whether every pixel of `image` (ARGB8888) has full alpha.
bool AllOpaque(SDL_Surface* image) {
    for (int y = 0; y < image->h; ++y) {
        const Uint32* line = Row(image, y);
        for (int x = 0; x < image->w; ++x)
            if ((line[x] >> 24) != 0xff) return false;
    }
    return true;
}

// True when every pixel of `image` (ARGB8888) is the same, which it then gives.
bool Uniform(SDL_Surface* image, Uint32& argb) {
    if (image->w <= 0 || image->h <= 0) return false;
    argb = Row(image, 0)[0];
    for (int y = 0; y < image->h; ++y) {
        const Uint32* line = Row(image, y);
        for (int x = 0; x < image->w; ++x)
            if (line[x] != argb) return false;
    }
    return true;
}

SDL_BlendMode BlendFor(bool opaque) { return opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND; }

// Copies `image` (ARGB8888) into `page` at x, y and repeats its edge pixels PADDING px outward.
void Blit(SDL_Surface* image, SDL_Surface* page, int x, int y, int padding) {
    const int w = image->w, h = image->h;
    for (int row = 0; row < h; ++row)
        std::memcpy(Row(page, y + row) + x, Row(image, row), static_cast<std::size_t>(w) * 4);
    for (int row = 0; row < h; ++row) {
        Uint32* line = Row(page, y + row);
        for (int p = 1; p <= padding; ++p) {
            line[x - p] = line[x];
            line[x + w - 1 + p] = line[x + w - 1];
        }
    }
    const std::size_t span = static_cast<std::size_t>(w + 2 * padding) * 4;
    for (int p = 1; p <= padding; ++p) {
        std::memcpy(Row(page, y - p) + x - padding, Row(page, y) + x - padding, span);
        std::memcpy(Row(page, y + h - 1 + p) + x - padding, Row(page, y + h - 1) + x - padding, span);
    }
}

// The colour at (sx, sy) of a picture read through `at(x, y)` (pixel x's centre at x), bilinear
// on premultiplied colour so the edges fade out with no dark fringe, multiplied by `tint`
// (0xRRGGBBAA).
template <class Fetch>
Uint32 Bilinear(const Fetch& at, double sx, double sy, uint32_t tint) {
    const int x0 = static_cast<int>(std::floor(sx)), y0 = static_cast<int>(std::floor(sy));
    const double fx = sx - x0, fy = sy - y0;
    double a = 0, r = 0, g = 0, b = 0;
    const auto add = [&](Uint32 p, double weight) {
        const double pa = (p >> 24) * weight;
        a += pa;
        r += ((p >> 16) & 0xff) * pa;
        g += ((p >> 8) & 0xff) * pa;
        b += (p & 0xff) * pa;
    };
    add(at(x0, y0), (1 - fx) * (1 - fy));
    add(at(x0 + 1, y0), fx * (1 - fy));
    add(at(x0, y0 + 1), (1 - fx) * fy);
    add(at(x0 + 1, y0 + 1), fx * fy);
    if (a <= 0) return 0;
    const auto channel = [](double v, uint32_t t) {
        return static_cast<uint32_t>(std::clamp(std::lround(v * t / 255.0), 0l, 255l));
    };
    return (channel(a, tint & 0xff) << 24) | (channel(r / a, tint >> 24) << 16) |
           (channel(g / a, (tint >> 16) & 0xff) << 8) | channel(b / a, (tint >> 8) & 0xff);
}

}  // namespace

const SdlSpriteAtlas::Region SdlSpriteAtlas::EMPTY{};

SdlSpriteAtlas::SdlSpriteAtlas(SDL_Renderer* renderer_, bool software_)
    : renderer(renderer_), software(software_), sizedCopies(software_) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) == 0 && info.max_texture_width > 0 && info.max_texture_height > 0)
        pageSize = std::min({pageSize, info.max_texture_width, info.max_texture_height});
    slots.resize(COPY_SLOTS);
    index.assign(INDEX_SIZE, NO_SLOT);
    if (software) {
        scratch = SDL_CreateRGBSurfaceWithFormat(0, SCRATCH_START, SCRATCH_START, 32, FORMAT);
        for (SDL_Texture*& texture : transients) {
            texture = SDL_CreateTexture(renderer, FORMAT, SDL_TEXTUREACCESS_STATIC, TRANSIENT_SIDE, TRANSIENT_SIDE);
            if (texture) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        }
        for (CopyPage& page : copyPages) {
            page.texture = SDL_CreateTexture(renderer, FORMAT, SDL_TEXTUREACCESS_STATIC, COPY_PAGE_SIDE, COPY_PAGE_SIDE);
            if (page.texture) SDL_SetTextureBlendMode(page.texture, SDL_BLENDMODE_BLEND);
        }
    }
}

SdlSpriteAtlas::~SdlSpriteAtlas() {
    SetSizedCopies(false);
    for (Page& page : pages) {
        SDL_DestroyTexture(page.texture);
        SDL_FreeSurface(page.pixels);
    }
    for (SDL_Texture* texture : ownTexturesList) SDL_DestroyTexture(texture);
    for (SDL_Surface* surface : ownSurfaces) SDL_FreeSurface(surface);
    for (SDL_Texture* texture : transients)
        if (texture) SDL_DestroyTexture(texture);
    for (CopyPage& page : copyPages)
        if (page.texture) SDL_DestroyTexture(page.texture);
    SDL_FreeSurface(scratch);
}

void SdlSpriteAtlas::SetSizedCopies(bool on) {
    sizedCopies = on;
    if (on) return;
    for (CopySlot& slot : slots) {
        DropTexture(slot);
        slot.live = false;
    }
    std::fill(index.begin(), index.end(), NO_SLOT);
    liveCopies = 0;
    for (CopyPage& page : copyPages) page.shelfY = page.shelfHeight = page.cursorX = 0;
}

void SdlSpriteAtlas::Preload(const SpriteLibrary& library) {
    std::vector<const Sprite*> order;
    order.reserve(library.All().size());
    for (const Sprite& sprite : library.All()) order.push_back(&sprite);
    std::stable_sort(order.begin(), order.end(), [](const Sprite* a, const Sprite* b) { return a->height > b->height; });
    for (const Sprite* sprite : order) Get(*sprite);
}

SdlSpriteAtlas::Entry& SdlSpriteAtlas::EntryFor(const Sprite& sprite) {
    if (sprite.id >= entries.size()) entries.resize(sprite.id + 1);
    return entries[sprite.id];
}

const SdlSpriteAtlas::Region& SdlSpriteAtlas::Get(const Sprite& sprite) {
    Entry& entry = EntryFor(sprite);
    if (entry.state == State::Unloaded) Load(sprite, entry);
    return entry.state == State::Loaded ? entry.region : EMPTY;
}

SDL_Surface* SdlSpriteAtlas::Decode(const Sprite& sprite) {
    if (decoder && decoder->Has(sprite.file)) {
        std::string problem;
        SDL_Surface* image = decoder->Take(sprite.file, problem);
        if (!image) Log::Warning("sprite '" + sprite.name + "': " + problem);
        return image;
    }
    SDL_Surface* decoded = IMG_Load(sprite.file.string().c_str());
    if (!decoded) {
        Log::Warning("sprite '" + sprite.name + "': cannot read " + sprite.file.string() + ": " + IMG_GetError());
        return nullptr;
    }
    SDL_Surface* image = SDL_ConvertSurfaceFormat(decoded, FORMAT, 0);
    SDL_FreeSurface(decoded);
    if (!image) Log::Warning("sprite '" + sprite.name + "': cannot convert " + sprite.file.string() + ": " + SDL_GetError());
    return image;
}

void SdlSpriteAtlas::UseDecoder(std::unique_ptr<SdlSpriteDecoder> value) {
    decoder = std::move(value);
    packOrder.clear();
    packNext = 0;
}

int SdlSpriteAtlas::PackDecoded(const SpriteLibrary& library, double budgetSeconds) {
    if (!decoder) return 0;
    if (packOrder.empty()) {
        packOrder.reserve(library.All().size());
        for (const Sprite& sprite : library.All()) packOrder.push_back({&sprite, decoder->Find(sprite.file)});
        // The smallest first: many fit in a frame's budget, and the largest (a background
        // takes 10 ms and more) come when the first frames are long on the screen.
        std::stable_sort(packOrder.begin(), packOrder.end(), [](const PackItem& a, const PackItem& b) {
            return int64_t{a.sprite->width} * a.sprite->height < int64_t{b.sprite->width} * b.sprite->height;
        });
    }
    const Uint64 start = SDL_GetPerformanceCounter();
    const auto budget = static_cast<Uint64>(budgetSeconds * static_cast<double>(SDL_GetPerformanceFrequency()));
    int packed = 0;
    bool waiting = false;  // a picture not decoded yet: come back after the next frame
    for (std::size_t i = packNext; i < packOrder.size(); ++i) {
        const Sprite& sprite = *packOrder[i].sprite;
        Entry& entry = EntryFor(sprite);
        if (entry.state != State::Unloaded) {
            if (!waiting) packNext = i + 1;
            continue;
        }
        if (packOrder[i].job >= 0 && !decoder->Ready(packOrder[i].job)) {
            waiting = true;
            continue;
        }
        if (packed > 0 && SDL_GetPerformanceCounter() - start > budget) return packed;
        Load(sprite, entry);
        ++packed;
        if (!waiting) packNext = i + 1;
    }
    if (packNext >= packOrder.size()) {
        decoder.reset();  // every sprite is packed: the workers are done
        packOrder = {};
    }
    return packed;
}

void SdlSpriteAtlas::Load(const Sprite& sprite, Entry& entry) {
    entry.state = State::Failed;
    if (sprite.file.empty()) return;
    SDL_Surface* image = Decode(sprite);
    if (!image) return;
    // SDL's software renderer blits every draw on its own, from any texture alike, so a page
    // batches nothing there; making one (two 16 MB buffers, the page and its texture) cost 30 ms
    // in the first frame. So there every sprite gets a texture of its own, and keeps its
    // decoded pixels for its sized copies. An accelerated renderer packs pages, which let it
    // batch the draws of many sprites.
    const bool opaque = AllOpaque(image);
    Uint32 argb = 0;
    const bool uniform = Uniform(image, argb);
    if (!software && Pack(image, entry, opaque)) {
        SDL_FreeSurface(image);
        entry.region.opaque = opaque;
        entry.region.uniform = uniform;
        entry.region.uniformArgb = argb;
        entry.state = State::Loaded;
        return;
    }
    // Too large for a page, or drawn by the software renderer: a texture of its own.
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, image);
    if (!texture) {
        Log::Warning("sprite '" + sprite.name + "': cannot make a texture: " + SDL_GetError());
        SDL_FreeSurface(image);
        return;
    }
    SDL_SetTextureBlendMode(texture, BlendFor(opaque));
    ownTexturesList.push_back(texture);
    ++ownTextures;
    // The size is taken before the pixels may go: they stay for sized copies (software) only.
    entry.region = {texture, {0, 0, image->w, image->h}};
    entry.region.opaque = opaque;
    entry.region.uniform = uniform;
    entry.region.uniformArgb = argb;
    if (software) {
        SDL_SetSurfaceBlendMode(image, SDL_BLENDMODE_NONE);
        ownSurfaces.push_back(image);
        entry.pixels = image;
    } else {
        SDL_FreeSurface(image);
    }
    entry.state = State::Loaded;
}

bool SdlSpriteAtlas::Pack(SDL_Surface* image, Entry& entry, bool opaque) {
    const int cellW = image->w + 2 * PADDING, cellH = image->h + 2 * PADDING;
    if (cellW > pageSize / 2 || cellH > pageSize / 2) return false;
    const auto fits = [&](Page& page) {
        if (page.cursorX + cellW > pageSize) {  // next shelf
            page.shelfY += page.shelfHeight;
            page.shelfHeight = 0;
            page.cursorX = 0;
        }
        return page.shelfY + cellH <= pageSize;
    };
    // The last page of the image's kind: opaque images are packed apart, drawn unblended.
    Page* target = nullptr;
    for (auto page = pages.rbegin(); page != pages.rend() && !target; ++page)
        if (page->opaque == opaque) target = &*page;
    if (!target || !fits(*target)) {
        Page page;
        page.opaque = opaque;
        page.pixels = SDL_CreateRGBSurfaceWithFormat(0, pageSize, pageSize, 32, FORMAT);
        page.texture = SDL_CreateTexture(renderer, FORMAT, SDL_TEXTUREACCESS_STATIC, pageSize, pageSize);
        if (!page.pixels || !page.texture) {
            SDL_FreeSurface(page.pixels);
            SDL_DestroyTexture(page.texture);
            return false;
        }
        // SDL makes the surface cleared. The texture is not filled now: only its cells are ever
        // drawn from, and each is uploaded whole, its border included, as it is packed (a
        // blank page's upload cost 16 MB of copying in the first frame).
        SDL_SetSurfaceBlendMode(page.pixels, SDL_BLENDMODE_NONE);  // copied from, never blended
        SDL_SetTextureBlendMode(page.texture, BlendFor(opaque));
        pages.push_back(page);
        target = &pages.back();
    }
    const int x = target->cursorX + PADDING, y = target->shelfY + PADDING;
    Blit(image, target->pixels, x, y, PADDING);
    const SDL_Rect cell{target->cursorX, target->shelfY, cellW, cellH};
    SDL_UpdateTexture(target->texture, &cell, Row(target->pixels, cell.y) + cell.x, target->pixels->pitch);
    target->cursorX += cellW;
    target->shelfHeight = std::max(target->shelfHeight, cellH);
    entry.region = {target->texture, {x, y, image->w, image->h}};
    entry.pixels = target->pixels;
    return true;
}

const SdlSpriteAtlas::Region* SdlSpriteAtlas::Sized(const Sprite& sprite, int width, int height, uint32_t color,
                                                    SDL_RendererFlip flip, uint64_t frame, bool now) {
    if (!sizedCopies || width <= 0 || height <= 0 || width > MAX_COPY_SIDE || height > MAX_COPY_SIDE) return nullptr;
    if (frame >= lastSweep + SWEEP_EVERY) SweepCopies(frame);
    Entry& entry = EntryFor(sprite);
    if (entry.state != State::Loaded || !entry.pixels) return nullptr;
    if (color == UNTINTED && width == entry.region.source.w && height == entry.region.source.h)  // 1 : 1
        return flip == SDL_FLIP_NONE ? &entry.region : Mirrored(sprite, flip, frame);
    const CopyKey key{SizeKey(sprite.id, width, height, flip), color};
    if (const int32_t found = FindCopy(key); found != NO_SLOT) {
        slots[found].lastUsed = frame;
        return &slots[found].region;
    }
    if (now) return MakeSizedCopy(entry, key, width, height, color, flip, frame);
    // Two candidate sizes per sprite, so one drawn at two sizes every frame gets both.
    Candidate* slot = nullptr;
    for (Candidate& c : entry.candidates)
        if (c.width == width && c.height == height && c.color == color && c.flip == flip) slot = &c;
    if (!slot) {
        slot = entry.candidates[0].frame <= entry.candidates[1].frame ? &entry.candidates[0] : &entry.candidates[1];
        *slot = {width, height, color, flip, frame, 1};
        return nullptr;
    }
    if (slot->frame == frame) return nullptr;
    slot->streak = slot->frame + 1 == frame ? slot->streak + 1 : 1;
    slot->frame = frame;
    if (slot->streak < STEADY_FRAMES) return nullptr;
    return MakeSizedCopy(entry, key, width, height, color, flip, frame);
}

const SdlSpriteAtlas::Region* SdlSpriteAtlas::Mirrored(const Sprite& sprite, SDL_RendererFlip flip, uint64_t frame) {
    if (!sizedCopies || flip == SDL_FLIP_NONE) return nullptr;
    if (frame >= lastSweep + SWEEP_EVERY) SweepCopies(frame);
    Entry& entry = EntryFor(sprite);
    if (entry.state != State::Loaded || !entry.pixels) return nullptr;
    const int width = entry.region.source.w, height = entry.region.source.h;
    if (width > MAX_COPY_SIDE || height > MAX_COPY_SIDE) return nullptr;
    const CopyKey key{SizeKey(sprite.id, width, height, flip), UNTINTED};
    if (const int32_t found = FindCopy(key); found != NO_SLOT) {
        slots[found].lastUsed = frame;
        return &slots[found].region;
    }
    return MakeSizedCopy(entry, key, width, height, UNTINTED, flip, frame);
}

const SdlSpriteAtlas::Region* SdlSpriteAtlas::Transient(const Sprite& sprite, int width, int height, uint32_t color,
                                                        SDL_RendererFlip flip) {
    if (!sizedCopies || width <= 0 || height <= 0 || width > TRANSIENT_SIDE || height > TRANSIENT_SIDE) return nullptr;
    Entry& entry = EntryFor(sprite);
    if (entry.state != State::Loaded || !entry.pixels) return nullptr;
    const std::size_t at = nextTransient;
    SDL_Texture* texture = transients[at];
    if (!texture || !DrawCopy(entry, width, height, color, flip)) return nullptr;
    const SDL_Rect area{0, 0, width, height};
    if (SDL_UpdateTexture(texture, &area, scratch->pixels, scratch->pitch) != 0) return nullptr;
    nextTransient = (at + 1) % transients.size();
    transientRegions[at] = {texture, area, true, false, {0, 0}};
    return &transientRegions[at];
}

const SdlSpriteAtlas::Region* SdlSpriteAtlas::TransientScaled(const uint32_t* pixels, int pitch, int sourceWidth,
                                                              int sourceHeight, int width, int height) {
    if (!sizedCopies || !pixels || sourceWidth <= 0 || sourceHeight <= 0 || width <= 0 || height <= 0 ||
        width > TRANSIENT_SIDE || height > TRANSIENT_SIDE)
        return nullptr;
    const std::size_t at = nextTransient;
    SDL_Texture* texture = transients[at];
    if (!texture || !GrowScratch(width, height)) return nullptr;
    // Bilinear on premultiplied colour, pixel centres matched, edges clamped (as a linear
    // stretch of the picture would draw it, with no dark fringe where the alpha falls off).
    const double perX = static_cast<double>(sourceWidth) / width, perY = static_cast<double>(sourceHeight) / height;
    const auto at_ = [&](int x, int y) {
        x = std::clamp(x, 0, sourceWidth - 1);
        y = std::clamp(y, 0, sourceHeight - 1);
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(pitch) + static_cast<std::size_t>(x)];
    };
    for (int j = 0; j < height; ++j) {
        Uint32* line = Row(scratch, j);
        const double sy = (j + 0.5) * perY - 0.5;
        for (int i = 0; i < width; ++i) line[i] = Bilinear(at_, (i + 0.5) * perX - 0.5, sy, UNTINTED);
    }
    const SDL_Rect area{0, 0, width, height};
    if (SDL_UpdateTexture(texture, &area, scratch->pixels, scratch->pitch) != 0) return nullptr;
    nextTransient = (at + 1) % transients.size();
    transientRegions[at] = {texture, area, true, false, {0, 0}};
    return &transientRegions[at];
}

int32_t SdlSpriteAtlas::FindCopy(const CopyKey& key) const {
    for (std::size_t i = Mix(key.sizeAndId, key.color, key.turn) & (INDEX_SIZE - 1);; i = (i + 1) & (INDEX_SIZE - 1)) {
        const int32_t slot = index[i];
        if (slot == NO_SLOT || slots[static_cast<std::size_t>(slot)].key == key) return slot;
    }
}

void SdlSpriteAtlas::IndexCopy(int32_t slot) {
    const CopyKey& key = slots[static_cast<std::size_t>(slot)].key;
    std::size_t i = Mix(key.sizeAndId, key.color, key.turn) & (INDEX_SIZE - 1);
    while (index[i] != NO_SLOT) i = (i + 1) & (INDEX_SIZE - 1);
    index[i] = slot;
}

void SdlSpriteAtlas::DropTexture(CopySlot& slot) {
    if (!slot.texture) return;
    if (!slot.paged) {  // a cell of a copy page stays with the page
        SDL_DestroyTexture(slot.texture);
        texturePixels -= int64_t{slot.textureWidth} * slot.textureHeight;
    }
    --copyTextures;
    slot.texture = nullptr;
    slot.paged = false;
    slot.corner = {0, 0};
    slot.textureWidth = slot.textureHeight = 0;
}

// A free slot whose texture holds width × height pixels: the smallest kept texture that fits
// (and is not too large for the copy), or else a new texture, made in a free slot after
// releasing kept textures, largest first, as far as the budget needs. nullptr when every slot
// is in use or the budget is spent by copies in use.
SdlSpriteAtlas::CopySlot* SdlSpriteAtlas::SlotForCopy(int width, int height) {
    const int64_t pixels = int64_t{width} * height;
    CopySlot* best = nullptr;
    CopySlot* empty = nullptr;
    CopySlot* smallest = nullptr;
    for (CopySlot& slot : slots) {
        if (slot.live) continue;
        if (!slot.texture) {
            if (!empty) empty = &slot;
            continue;
        }
        const int64_t area = int64_t{slot.textureWidth} * slot.textureHeight;
        if (!smallest || area < int64_t{smallest->textureWidth} * smallest->textureHeight) smallest = &slot;
        if (slot.textureWidth < width || slot.textureHeight < height || area > REUSE_SLACK * pixels) continue;
        if (!best || area < int64_t{best->textureWidth} * best->textureHeight) best = &slot;
    }
    if (best) return best;
    CopySlot* target = empty ? empty : smallest;
    if (!target) return nullptr;
    DropTexture(*target);
    // A cell of a copy page made with the atlas, while one has room: no texture to make.
    for (CopyPage& page : copyPages) {
        if (!page.texture || width > COPY_PAGE_SIDE / 2 || height > COPY_PAGE_SIDE / 2) break;
        if (page.cursorX + width > COPY_PAGE_SIDE) {
            page.shelfY += page.shelfHeight;
            page.shelfHeight = 0;
            page.cursorX = 0;
        }
        if (page.shelfY + height > COPY_PAGE_SIDE) continue;
        target->texture = page.texture;
        target->textureWidth = width;
        target->textureHeight = height;
        target->corner = {page.cursorX, page.shelfY};
        target->paged = true;
        ++copyTextures;
        ++copyTexturesMade;
        page.cursorX += width;
        page.shelfHeight = std::max(page.shelfHeight, height);
        return target;
    }
    const int textureWidth = width, textureHeight = height;
    const int64_t needed = int64_t{textureWidth} * textureHeight;
    while (texturePixels + needed > COPY_PIXEL_BUDGET) {
        CopySlot* largest = nullptr;
        for (CopySlot& slot : slots)
            if (!slot.live && slot.texture &&
                (!largest || int64_t{slot.textureWidth} * slot.textureHeight >
                                 int64_t{largest->textureWidth} * largest->textureHeight))
                largest = &slot;
        if (!largest) return nullptr;
        DropTexture(*largest);
    }
    SDL_Texture* texture = SDL_CreateTexture(renderer, FORMAT, SDL_TEXTUREACCESS_STATIC, textureWidth, textureHeight);
    if (!texture) return nullptr;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    target->texture = texture;
    target->textureWidth = textureWidth;
    target->textureHeight = textureHeight;
    texturePixels += needed;
    ++copyTextures;
    ++copyTexturesMade;
    return target;
}

// Draws the copy into the scratch surface's top-left width × height pixels.
bool SdlSpriteAtlas::GrowScratch(int width, int height) {
    if (scratch && scratch->w >= width && scratch->h >= height) return true;
    const int w = std::max(scratch ? scratch->w : 0, RoundUp(width, SCRATCH_STEP));
    const int h = std::max(scratch ? scratch->h : 0, RoundUp(height, SCRATCH_STEP));
    SDL_Surface* larger = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, FORMAT);
    if (!larger) return false;
    SDL_FreeSurface(scratch);
    scratch = larger;
    return true;
}

bool SdlSpriteAtlas::DrawCopy(const Entry& entry, int width, int height, uint32_t color, SDL_RendererFlip flip) {
    if (!GrowScratch(width, height)) return false;
    SDL_Rect source = entry.region.source;
    SDL_Rect target{0, 0, width, height};
    if (source.w == width && source.h == height) {
        // The same format on both sides and nothing blended: rows copied as they are (an SDL
        // blit would map the page's pixels to the scratch surface first, a malloc).
        for (int y = 0; y < height; ++y)
            std::memcpy(Row(scratch, y), Row(entry.pixels, source.y + y) + source.x,
                        static_cast<std::size_t>(width) * sizeof(Uint32));
    } else if (SDL_SoftStretchLinear(entry.pixels, &source, scratch, &target) != 0) {
        return false;
    }
    // The mirror, as SDL_RenderCopyEx would draw it: the whole scaled picture turned over.
    if (flip & SDL_FLIP_HORIZONTAL)
        for (int y = 0; y < height; ++y) std::reverse(Row(scratch, y), Row(scratch, y) + width);
    if (flip & SDL_FLIP_VERTICAL)
        for (int y = 0; y < height / 2; ++y) std::swap_ranges(Row(scratch, y), Row(scratch, y) + width, Row(scratch, height - 1 - y));
    if (color != UNTINTED) {
        // Multiply every channel by the tint, as the modulated blit would.
        const uint32_t r = color >> 24, g = (color >> 16) & 0xff, b = (color >> 8) & 0xff, a = color & 0xff;
        const auto times = [](uint32_t c, uint32_t t) { return (c * t + 127) / 255; };
        for (int y = 0; y < height; ++y) {
            Uint32* line = Row(scratch, y);
            for (int x = 0; x < width; ++x) {
                const Uint32 p = line[x];
                line[x] = (times(p >> 24, a) << 24) | (times((p >> 16) & 0xff, r) << 16) |
                          (times((p >> 8) & 0xff, g) << 8) | times(p & 0xff, b);
            }
        }
    }
    return true;
}

const SdlSpriteAtlas::Region* SdlSpriteAtlas::MakeSizedCopy(const Entry& entry, const CopyKey& key, int width,
                                                            int height, uint32_t color, SDL_RendererFlip flip,
                                                            uint64_t frame) {
    CopySlot* slot = SlotForCopy(width, height);
    if (!slot || !DrawCopy(entry, width, height, color, flip)) return nullptr;
    // Scaling opaque pixels keeps them opaque; a tint with alpha does not.
    const bool opaque = entry.region.opaque && (color & 0xff) == 0xff;
    return Publish(*slot, key, width, height, color, opaque, {0, 0}, frame);
}

// Uploads the scratch surface's top-left width × height pixels into the slot's texture and
// makes the slot the live copy of `key`.
const SdlSpriteAtlas::Region* SdlSpriteAtlas::Publish(CopySlot& slot, const CopyKey& key, int width, int height,
                                                      uint32_t color, bool opaque, SDL_Point offset, uint64_t frame) {
    const SDL_Rect area{slot.corner.x, slot.corner.y, width, height};
    if (SDL_UpdateTexture(slot.texture, &area, scratch->pixels, scratch->pitch) != 0) return nullptr;
    // A kept texture was only ever drawn untinted or with its tint baked in; make sure.
    SDL_SetTextureColorMod(slot.texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(slot.texture, 255);
    // A copy page holds copies of both kinds and always blends (switching would make SDL map
    // its blits anew).
    if (!slot.paged) SDL_SetTextureBlendMode(slot.texture, BlendFor(opaque));
    slot.live = true;
    slot.key = key;
    slot.region = {slot.texture, area, color != UNTINTED, opaque, offset};
    slot.lastUsed = frame;
    ++liveCopies;
    IndexCopy(static_cast<int32_t>(&slot - slots.data()));
    return &slot.region;
}

namespace {

// The bounding box, in whole pixels from the target's top-left, of a width × height target
// turned by `radians` clockwise about `centre`.
SDL_Rect TurnedBox(int width, int height, double radians, SDL_FPoint centre) {
    const double c = std::cos(radians), s = std::sin(radians);
    double left = 1e9, top = 1e9, right = -1e9, bottom = -1e9;
    for (const auto& [ux, uy] : {std::pair{0.0, 0.0}, {double(width), 0.0}, {0.0, double(height)}, {double(width), double(height)}}) {
        const double dx = ux - centre.x, dy = uy - centre.y;
        const double x = centre.x + c * dx - s * dy, y = centre.y + s * dx + c * dy;
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    }
    const int l = static_cast<int>(std::floor(left + 1e-6)), t = static_cast<int>(std::floor(top + 1e-6));
    return {l, t, static_cast<int>(std::ceil(right - 1e-6)) - l, static_cast<int>(std::ceil(bottom - 1e-6)) - t};
}

}  // namespace

const SdlSpriteAtlas::Region* SdlSpriteAtlas::Rotated(const Sprite& sprite, int width, int height, uint32_t color,
                                                      SDL_RendererFlip flip, double angle, SDL_FPoint centre,
                                                      uint64_t frame) {
    if (!sizedCopies || width <= 0 || height <= 0 || width > MAX_COPY_SIDE || height > MAX_COPY_SIDE) return nullptr;
    if (frame >= lastSweep + SWEEP_EVERY) SweepCopies(frame);
    Entry& entry = EntryFor(sprite);
    if (entry.state != State::Loaded || !entry.pixels) return nullptr;
    const long step = ((std::lround(angle / 360.0 * TURN_STEPS) % TURN_STEPS) + TURN_STEPS) % TURN_STEPS;
    const CopyKey key{SizeKey(sprite.id, width, height, flip), color, static_cast<uint32_t>(step + 1)};
    if (const int32_t found = FindCopy(key); found != NO_SLOT) {
        slots[found].lastUsed = frame;
        return &slots[found].region;
    }
    const double radians = static_cast<double>(step) * 2.0 * std::numbers::pi / TURN_STEPS;
    const SDL_Rect box = TurnedBox(width, height, radians, centre);
    if (box.w <= 0 || box.h <= 0 || box.w > MAX_COPY_SIDE || box.h > MAX_COPY_SIDE) return nullptr;
    CopySlot* slot = SlotForCopy(box.w, box.h);
    if (!slot || !DrawRotatedCopy(entry, width, height, color, flip, radians, centre, box)) return nullptr;
    return Publish(*slot, key, box.w, box.h, color, false, {box.x, box.y}, frame);
}

// Draws the turned copy into the scratch surface's top-left box.w × box.h pixels: each pixel's
// centre is turned back into the unturned target, mirrored, and sampled from the sprite with
// bilinear filtering on premultiplied colour (the edges fade out, with no dark fringe).
bool SdlSpriteAtlas::DrawRotatedCopy(const Entry& entry, int width, int height, uint32_t color, SDL_RendererFlip flip,
                                     double radians, SDL_FPoint centre, const SDL_Rect& box) {
    if (!GrowScratch(box.w, box.h)) return false;
    const SDL_Rect& source = entry.region.source;
    const double c = std::cos(radians), s = std::sin(radians);
    const double perX = static_cast<double>(source.w) / width, perY = static_cast<double>(source.h) / height;
    const auto at = [&](int x, int y) -> Uint32 {
        if (x < 0 || y < 0 || x >= source.w || y >= source.h) return 0;
        return Row(entry.pixels, source.y + y)[source.x + x];
    };
    for (int j = 0; j < box.h; ++j) {
        Uint32* line = Row(scratch, j);
        for (int i = 0; i < box.w; ++i) {
            const double dx = box.x + i + 0.5 - centre.x, dy = box.y + j + 0.5 - centre.y;
            double ux = centre.x + c * dx + s * dy, uy = centre.y - s * dx + c * dy;
            if (ux <= -1 || uy <= -1 || ux >= width + 1 || uy >= height + 1) {
                line[i] = 0;
                continue;
            }
            if (flip & SDL_FLIP_HORIZONTAL) ux = width - ux;
            if (flip & SDL_FLIP_VERTICAL) uy = height - uy;
            line[i] = Bilinear(at, ux * perX - 0.5, uy * perY - 0.5, color);
        }
    }
    return true;
}

// Frees the slots of copies unused for COPY_IDLE_FRAMES (their textures stay for reuse) and
// indexes the copies still in use afresh.
void SdlSpriteAtlas::SweepCopies(uint64_t frame) {
    lastSweep = frame;
    bool freed = false;
    for (CopySlot& slot : slots)
        if (slot.live && slot.lastUsed + COPY_IDLE_FRAMES < frame) {
            slot.live = false;
            --liveCopies;
            freed = true;
        }
    if (!freed) return;
    std::fill(index.begin(), index.end(), NO_SLOT);
    for (std::size_t i = 0; i < slots.size(); ++i)
        if (slots[i].live) IndexCopy(static_cast<int32_t>(i));
}
