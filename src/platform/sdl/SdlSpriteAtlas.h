// Sprite pixels for the SDL renderer. PNGs are decoded with SDL2_image and packed by a shelf
// packer into square atlas pages (2048 px, or the renderer's limit if smaller) with a 2-px
// border that repeats the image's edge pixels, so filtered or scaled draws never pick up a
// neighbour. Images larger than half a page (backgrounds) get a texture of their own.
// In the software renderer a scaled blit costs about five times an unscaled one, so the
// atlas also keeps "sized copies": a sprite drawn at the same pixel size in STEADY_FRAMES
// frames in a row gets a copy at exactly that size (linear filtering) and is blitted 1 : 1
// from then on; sizes that keep changing (a walk cycle's squash and stretch) make no copies;
// a tint (a colour other than white) is baked into the copy too, because a colour-modulated
// blit there costs about six times a plain one.
#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

class SpriteLibrary;
struct Sprite;

class SdlSpriteAtlas {
public:
    // A size held this many frames in a row earns a copy. Animated sizes come back in cycles
    // (200 walking slimes show many sizes of one sprite); a short streak made and swept copies
    // of them all the time, with an allocation each.
    static constexpr int STEADY_FRAMES = 4;

    struct Region {
        SDL_Texture* texture = nullptr;  // nullptr: the sprite has no readable image
        SDL_Rect source{};
        bool colorBaked = false;         // the pixels already show the tint: draw untinted
    };

    SdlSpriteAtlas(SDL_Renderer* renderer, bool software);
    ~SdlSpriteAtlas();
    SdlSpriteAtlas(const SdlSpriteAtlas&) = delete;
    SdlSpriteAtlas& operator=(const SdlSpriteAtlas&) = delete;

    // Decodes and packs every sprite of the library now (tallest first, for tight shelves).
    void Preload(const SpriteLibrary& library);
    // The sprite's pixels, decoded and packed on first use. A file that cannot be read logs
    // one warning and gives an empty region from then on.
    const Region& Get(const Sprite& sprite);
    // With sized copies on: a copy of the sprite at exactly width × height pixels in `color`
    // (RGBA, 8 bits each, 0xffffffff untinted), made when the sprite was drawn so in the
    // previous frame too; nullptr otherwise.
    const Region* Sized(const Sprite& sprite, int width, int height, uint32_t color, uint64_t frame);

    bool SizedCopies() const { return sizedCopies; }
    void SetSizedCopies(bool on);
    int PageSize() const { return pageSize; }
    std::size_t PageCount() const { return pages.size(); }
    std::size_t OwnTextureCount() const { return ownTextures; }
    std::size_t SizedCopyCount() const { return copies.size(); }

private:
    enum class State : uint8_t { Unloaded, Loaded, Failed };
    struct Candidate {
        int width = 0, height = 0;
        uint32_t color = 0;
        uint64_t frame = 0;
        int streak = 0;
    };
    struct Entry {
        State state = State::Unloaded;
        Region region;
        SDL_Surface* pixels = nullptr;  // the page (or own) surface holding the image
        std::array<Candidate, 2> candidates{};
    };
    struct Page {
        SDL_Surface* pixels = nullptr;
        SDL_Texture* texture = nullptr;
        int shelfY = 0, shelfHeight = 0, cursorX = 0;
    };
    struct SizedCopy {
        SDL_Texture* texture = nullptr;
        Region region;
        uint64_t lastUsed = 0;
        int64_t pixelCount = 0;
    };

    Entry& EntryFor(const Sprite& sprite);
    void Load(const Sprite& sprite, Entry& entry);
    bool Pack(SDL_Surface* image, Entry& entry);
    struct CopyKey {
        uint64_t sizeAndId;
        uint32_t color;
        bool operator==(const CopyKey&) const = default;
    };
    struct CopyKeyHash {
        std::size_t operator()(const CopyKey& k) const { return std::hash<uint64_t>{}(k.sizeAndId ^ (uint64_t{k.color} * 0x9e3779b97f4a7c15ull)); }
    };
    void MakeSizedCopy(const Entry& entry, const CopyKey& key, int width, int height, uint32_t color, uint64_t frame);
    void SweepCopies(uint64_t frame);

    static constexpr int PADDING = 2;
    SDL_Renderer* renderer;
    bool software;
    bool sizedCopies;
    int pageSize = 2048;
    std::vector<Entry> entries;  // by sprite id
    std::vector<Page> pages;
    std::vector<SDL_Texture*> ownTexturesList;
    std::vector<SDL_Surface*> ownSurfaces;
    std::size_t ownTextures = 0;
    std::unordered_map<CopyKey, SizedCopy, CopyKeyHash> copies;
    int64_t copyPixels = 0;
    uint64_t lastSweep = 0;
    static const Region EMPTY;
};
