#include "platform/sdl/SdlSpriteAtlas.h"

#include <SDL_image.h>

#include <algorithm>
#include <cstring>

#include "platform/Log.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteLibrary.h"

namespace {

constexpr Uint32 FORMAT = SDL_PIXELFORMAT_ARGB8888;
constexpr uint64_t COPY_IDLE_FRAMES = 300;           // a sized copy unused this long is freed
constexpr uint64_t SWEEP_EVERY = 120;
constexpr int64_t COPY_PIXEL_BUDGET = 48ll << 20;    // ~192 MB of sized copies at most
constexpr int MAX_COPY_SIDE = 4096;

uint64_t SizeKey(uint32_t id, int width, int height) {
    return (uint64_t{id} << 32) | (uint64_t(uint32_t(width) & 0xffff) << 16) | (uint32_t(height) & 0xffff);
}

Uint32* Row(SDL_Surface* surface, int y) {
    return reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + static_cast<std::ptrdiff_t>(y) * surface->pitch);
}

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

}  // namespace

const SdlSpriteAtlas::Region SdlSpriteAtlas::EMPTY{};

SdlSpriteAtlas::SdlSpriteAtlas(SDL_Renderer* renderer_, bool software_)
    : renderer(renderer_), software(software_), sizedCopies(software_) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) == 0 && info.max_texture_width > 0 && info.max_texture_height > 0)
        pageSize = std::min({pageSize, info.max_texture_width, info.max_texture_height});
    copies.reserve(256);
}

SdlSpriteAtlas::~SdlSpriteAtlas() {
    SetSizedCopies(false);
    for (Page& page : pages) {
        SDL_DestroyTexture(page.texture);
        SDL_FreeSurface(page.pixels);
    }
    for (SDL_Texture* texture : ownTexturesList) SDL_DestroyTexture(texture);
    for (SDL_Surface* surface : ownSurfaces) SDL_FreeSurface(surface);
}

void SdlSpriteAtlas::SetSizedCopies(bool on) {
    sizedCopies = on;
    if (on) return;
    for (auto& [key, copy] : copies) SDL_DestroyTexture(copy.texture);
    copies.clear();
    copyPixels = 0;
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

void SdlSpriteAtlas::Load(const Sprite& sprite, Entry& entry) {
    entry.state = State::Failed;
    if (sprite.file.empty()) return;
    SDL_Surface* decoded = IMG_Load(sprite.file.string().c_str());
    if (!decoded) {
        Log::Warning("sprite '" + sprite.name + "': cannot read " + sprite.file.string() + ": " + IMG_GetError());
        return;
    }
    SDL_Surface* image = SDL_ConvertSurfaceFormat(decoded, FORMAT, 0);
    SDL_FreeSurface(decoded);
    if (!image) {
        Log::Warning("sprite '" + sprite.name + "': cannot convert " + sprite.file.string() + ": " + SDL_GetError());
        return;
    }
    if (Pack(image, entry)) {
        SDL_FreeSurface(image);
        entry.state = State::Loaded;
        return;
    }
    // Too large for a page: a texture of its own.
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, image);
    if (!texture) {
        Log::Warning("sprite '" + sprite.name + "': cannot make a texture: " + SDL_GetError());
        SDL_FreeSurface(image);
        return;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    ownTexturesList.push_back(texture);
    ++ownTextures;
    // The pixels stay for sized copies (software) only.
    if (software) {
        SDL_SetSurfaceBlendMode(image, SDL_BLENDMODE_NONE);
        ownSurfaces.push_back(image);
        entry.pixels = image;
    } else {
        SDL_FreeSurface(image);
    }
    entry.region = {texture, {0, 0, image->w, image->h}};
    entry.state = State::Loaded;
}

bool SdlSpriteAtlas::Pack(SDL_Surface* image, Entry& entry) {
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
    Page* target = pages.empty() ? nullptr : &pages.back();
    if (!target || !fits(*target)) {
        Page page;
        page.pixels = SDL_CreateRGBSurfaceWithFormat(0, pageSize, pageSize, 32, FORMAT);
        page.texture = SDL_CreateTexture(renderer, FORMAT, SDL_TEXTUREACCESS_STATIC, pageSize, pageSize);
        if (!page.pixels || !page.texture) {
            SDL_FreeSurface(page.pixels);
            SDL_DestroyTexture(page.texture);
            return false;
        }
        SDL_memset(page.pixels->pixels, 0, static_cast<std::size_t>(page.pixels->pitch) * pageSize);
        SDL_SetSurfaceBlendMode(page.pixels, SDL_BLENDMODE_NONE);  // copied from, never blended
        SDL_SetTextureBlendMode(page.texture, SDL_BLENDMODE_BLEND);
        SDL_UpdateTexture(page.texture, nullptr, page.pixels->pixels, page.pixels->pitch);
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
                                                    uint64_t frame) {
    if (!sizedCopies || width <= 0 || height <= 0 || width > MAX_COPY_SIDE || height > MAX_COPY_SIDE) return nullptr;
    if (frame >= lastSweep + SWEEP_EVERY) SweepCopies(frame);
    Entry& entry = EntryFor(sprite);
    if (entry.state != State::Loaded || !entry.pixels) return nullptr;
    const bool untinted = color == 0xffffffffu;
    if (untinted && width == entry.region.source.w && height == entry.region.source.h) return &entry.region;  // 1 : 1
    const CopyKey key{SizeKey(sprite.id, width, height), color};
    if (const auto found = copies.find(key); found != copies.end()) {
        found->second.lastUsed = frame;
        return &found->second.region;
    }
    // Two candidate sizes per sprite, so one drawn at two sizes every frame gets both.
    Candidate* slot = nullptr;
    for (Candidate& c : entry.candidates)
        if (c.width == width && c.height == height && c.color == color) slot = &c;
    if (!slot) {
        slot = entry.candidates[0].frame <= entry.candidates[1].frame ? &entry.candidates[0] : &entry.candidates[1];
        *slot = {width, height, color, frame, 1};
        return nullptr;
    }
    if (slot->frame == frame) return nullptr;
    slot->streak = slot->frame + 1 == frame ? slot->streak + 1 : 1;
    slot->frame = frame;
    if (slot->streak < STEADY_FRAMES) return nullptr;
    MakeSizedCopy(entry, key, width, height, color, frame);
    const auto made = copies.find(key);
    return made == copies.end() ? nullptr : &made->second.region;
}

void SdlSpriteAtlas::MakeSizedCopy(const Entry& entry, const CopyKey& key, int width, int height, uint32_t color,
                                   uint64_t frame) {
    const int64_t pixels = int64_t{width} * height;
    if (copyPixels + pixels > COPY_PIXEL_BUDGET) return;
    SDL_Surface* scaled = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, FORMAT);
    if (!scaled) return;
    SDL_Rect source = entry.region.source;
    SDL_Rect target{0, 0, width, height};
    SDL_Texture* texture = nullptr;
    const bool ok = source.w == width && source.h == height
                        ? SDL_LowerBlit(entry.pixels, &source, scaled, &target) == 0
                        : SDL_SoftStretchLinear(entry.pixels, &source, scaled, &target) == 0;
    const bool tinted = color != 0xffffffffu;
    if (ok && tinted) {
        // Multiply every channel by the tint, as the modulated blit would.
        const uint32_t r = color >> 24, g = (color >> 16) & 0xff, b = (color >> 8) & 0xff, a = color & 0xff;
        const auto times = [](uint32_t c, uint32_t t) { return (c * t + 127) / 255; };
        for (int y = 0; y < height; ++y) {
            Uint32* line = Row(scaled, y);
            for (int x = 0; x < width; ++x) {
                const Uint32 p = line[x];
                line[x] = (times(p >> 24, a) << 24) | (times((p >> 16) & 0xff, r) << 16) |
                          (times((p >> 8) & 0xff, g) << 8) | times(p & 0xff, b);
            }
        }
    }
    if (ok) texture = SDL_CreateTextureFromSurface(renderer, scaled);
    SDL_FreeSurface(scaled);
    if (!texture) return;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    copies[key] = {texture, {texture, {0, 0, width, height}, tinted}, frame, pixels};
    copyPixels += pixels;
}

void SdlSpriteAtlas::SweepCopies(uint64_t frame) {
    lastSweep = frame;
    for (auto it = copies.begin(); it != copies.end();) {
        if (it->second.lastUsed + COPY_IDLE_FRAMES < frame) {
            SDL_DestroyTexture(it->second.texture);
            copyPixels -= it->second.pixelCount;
            it = copies.erase(it);
        } else {
            ++it;
        }
    }
}
