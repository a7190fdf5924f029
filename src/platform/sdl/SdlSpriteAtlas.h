// Sprite pixels for the SDL renderer. PNGs are decoded with SDL2_image and, for an
// accelerated renderer, packed by a shelf packer into square atlas pages (2048 px, or the
// renderer's limit if smaller) with a 2-px border that repeats the image's edge pixels, so
// filtered or scaled draws never pick up a neighbour. Images larger than half a page
// (backgrounds) get a texture of their own, and so does every sprite in the software
// renderer, where a page batches nothing.
// In the software renderer a scaled blit costs about five times an unscaled one, so the
// atlas also keeps "sized copies": a sprite drawn at the same pixel size in STEADY_FRAMES
// frames in a row gets a copy at exactly that size (linear filtering) and is blitted 1 : 1
// from then on; sizes that keep changing (a walk cycle's squash and stretch) make no copies;
// a tint (a colour other than white) is baked into the copy too, because a colour-modulated
// blit there costs about six times a plain one, and so is a mirror (flipX / flipY, or a
// negative scale): SDL's software renderer draws every mirrored blit (SDL_RenderCopyEx)
// through temporary surfaces, several mallocs each, while a mirrored copy is drawn with a
// plain blit. A mirrored sprite whose size keeps changing is scaled from a mirrored copy at
// its own size ("Mirrored"), made at once, for the same reason.
// Making and sweeping copies allocates nothing once the atlas has warmed up: the copies live
// in a table of slots made with the atlas (no map nodes), and a swept copy's slot keeps its
// texture, which the next copy that fits in it reuses (its pixels are drawn into one scratch
// surface and uploaded into the texture's top-left corner, and the copy is blitted from that
// corner). New textures are made only while the crowd of sizes grows.
// With a decoder (the window), the pixels come decoded from its workers: a sprite first drawn
// is packed at once (waiting only for its own picture), and the rest are packed a few at a
// time after each presented frame (PackDecoded), so the first frame waits for nothing it does
// not show and play never waits for a decode.
#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/sdl/SdlSpriteDecoder.h"

class SpriteLibrary;
struct Sprite;

class SdlSpriteAtlas {
public:
    // A size held this many frames in a row earns a copy. Animated sizes come back in cycles
    // (200 walking slimes show many sizes of one sprite); a short streak made and swept copies
    // of them all the time, with an allocation each.
    static constexpr int STEADY_FRAMES = 4;
    // A copy unused this many frames gives up its slot (its texture stays for a later copy);
    // the slots are looked over every SWEEP_EVERY frames.
    static constexpr uint64_t COPY_IDLE_FRAMES = 300;
    static constexpr uint64_t SWEEP_EVERY = 120;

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
    // Takes the pictures of this decoder from now on instead of decoding them itself.
    void UseDecoder(std::unique_ptr<SdlSpriteDecoder> decoder);
    // Packs sprites of the library whose pictures the decoder has ready (smallest first),
    // for at most `budgetSeconds`, at least one; once every sprite is packed the decoder goes.
    // Does nothing without a decoder. Returns how many it packed.
    int PackDecoded(const SpriteLibrary& library, double budgetSeconds);
    bool Decoding() const { return decoder != nullptr; }
    // The sprite's pixels, decoded and packed on first use. A file that cannot be read logs
    // one warning and gives an empty region from then on.
    const Region& Get(const Sprite& sprite);
    // With sized copies on: a copy of the sprite at exactly width × height pixels in `color`
    // (RGBA, 8 bits each, 0xffffffff untinted), mirrored as `flip` says (the copy is drawn
    // unflipped), made once the sprite has been drawn so in STEADY_FRAMES frames in a row;
    // nullptr otherwise (and while every copy slot is taken or the pixel budget is spent).
    const Region* Sized(const Sprite& sprite, int width, int height, uint32_t color, SDL_RendererFlip flip,
                        uint64_t frame);
    // With sized copies on and a flip: the sprite at its own size, untinted, mirrored as `flip`
    // says, made on first use (every size of a mirrored sprite is scaled from it); nullptr
    // without a flip, with copies off, or while no slot is free.
    const Region* Mirrored(const Sprite& sprite, SDL_RendererFlip flip, uint64_t frame);

    bool SizedCopies() const { return sizedCopies; }
    void SetSizedCopies(bool on);
    int PageSize() const { return pageSize; }
    std::size_t PageCount() const { return pages.size(); }
    std::size_t OwnTextureCount() const { return ownTextures; }
    // Copies in use (each was drawn in the last few seconds).
    std::size_t SizedCopyCount() const { return liveCopies; }
    // Copy textures held: those of the copies in use and those kept for reuse.
    std::size_t CopyTextureCount() const { return copyTextures; }
    // Copy textures made so far; stays put while copies come and go in textures already held.
    uint64_t CopyTexturesMade() const { return copyTexturesMade; }
    // At most this many copies exist at once (the slots are made with the atlas).
    static constexpr std::size_t COPY_SLOTS = 1024;

private:
    enum class State : uint8_t { Unloaded, Loaded, Failed };
    struct Candidate {
        int width = 0, height = 0;
        uint32_t color = 0;
        SDL_RendererFlip flip = SDL_FLIP_NONE;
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
    Entry& EntryFor(const Sprite& sprite);
    void Load(const Sprite& sprite, Entry& entry);
    SDL_Surface* Decode(const Sprite& sprite);
    bool Pack(SDL_Surface* image, Entry& entry);
    struct CopyKey {
        uint64_t sizeAndId = 0;
        uint32_t color = 0;
        bool operator==(const CopyKey&) const = default;
    };
    // A sized copy, or a free slot that may still hold the texture of a swept copy.
    struct CopySlot {
        SDL_Texture* texture = nullptr;
        int textureWidth = 0, textureHeight = 0;
        bool live = false;
        CopyKey key;
        Region region;  // the copy: the texture's top-left width × height pixels
        uint64_t lastUsed = 0;
    };
    static constexpr std::size_t INDEX_SIZE = 2 * COPY_SLOTS;  // a power of two, never more than half full
    static constexpr int32_t NO_SLOT = -1;

    int32_t FindCopy(const CopyKey& key) const;
    void IndexCopy(int32_t slot);
    const Region* MakeSizedCopy(const Entry& entry, const CopyKey& key, int width, int height, uint32_t color,
                                SDL_RendererFlip flip, uint64_t frame);
    CopySlot* SlotForCopy(int width, int height);
    void DropTexture(CopySlot& slot);
    bool DrawCopy(const Entry& entry, int width, int height, uint32_t color, SDL_RendererFlip flip);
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
    std::vector<CopySlot> slots;   // COPY_SLOTS of them, made with the atlas
    std::vector<int32_t> index;    // the live copies by key: open addressing, linear probing
    std::size_t liveCopies = 0;
    std::size_t copyTextures = 0;
    uint64_t copyTexturesMade = 0;
    int64_t texturePixels = 0;     // of every copy texture held, in use or kept for reuse
    SDL_Surface* scratch = nullptr;  // where copies are drawn before their upload
    std::unique_ptr<SdlSpriteDecoder> decoder;
    struct PackItem {
        const Sprite* sprite = nullptr;
        int job = -1;  // its picture among the decoder's; -1: decoded here when packed
    };
    std::vector<PackItem> packOrder;  // the library's sprites, smallest first (PackDecoded)
    std::size_t packNext = 0;
    uint64_t lastSweep = 0;
    static const Region EMPTY;
};
