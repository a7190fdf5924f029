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
// An image whose pixels are all opaque (a background, a tile) is packed on pages of opaque
// images only and drawn without blending (a straight copy of the pixels, about three times
// cheaper than a blended blit); so are its copies. A rotated sprite is drawn from a rotated
// copy (the angle in TURN_STEPS steps), because SDL's software renderer rotates through
// temporary surfaces, several mallocs per draw.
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

    // Rotated copies turn by whole steps of 360° / TURN_STEPS.
    static constexpr int TURN_STEPS = 128;

    struct Region {
        SDL_Texture* texture = nullptr;  // nullptr: the sprite has no readable image
        SDL_Rect source{};
        bool colorBaked = false;         // the pixels already show the tint: draw untinted
        bool opaque = false;             // every pixel opaque: the texture draws without blending
        SDL_Point offset{};              // a rotated copy: its top-left from the unrotated target's
        bool uniform = false;            // every pixel is uniformArgb (a flat dimmer, a swatch)
        uint32_t uniformArgb = 0;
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
    // `now`: made on first use, without waiting for a streak (a size from a small set of
    // quantised sizes, or a picture drawn once into a cached layer).
    const Region* Sized(const Sprite& sprite, int width, int height, uint32_t color, SDL_RendererFlip flip,
                        uint64_t frame, bool now = false);
    // With sized copies on: the sprite drawn into a width × height target, mirrored as `flip`
    // says, then turned by `angle` degrees clockwise on the screen about `centre` (from the
    // target's top-left), as SDL_RenderCopyEx would draw it, in `color`; the angle is rounded
    // to the nearest of TURN_STEPS. The copy covers the turned picture's bounding box, placed
    // at the target's top-left plus `offset`, and is made on first use. nullptr with copies
    // off or no free slot.
    const Region* Rotated(const Sprite& sprite, int width, int height, uint32_t color, SDL_RendererFlip flip,
                          double angle, SDL_FPoint centre, uint64_t frame);
    // With sized copies on and a flip: the sprite at its own size, untinted, mirrored as `flip`
    // says, made on first use (every size of a mirrored sprite is scaled from it); nullptr
    // without a flip, with copies off, or while no slot is free.
    const Region* Mirrored(const Sprite& sprite, SDL_RendererFlip flip, uint64_t frame);

    // With sized copies on: the sprite drawn at width × height in `color`, mirrored as `flip`
    // says, into the next of a ring of TRANSIENTS textures made with the atlas, for this one
    // draw (a size or tint that keeps changing, with no copy). Drawn from, SDL blits 1 : 1
    // and unmodulated; and no texture is ever blitted both scaled and unscaled, or tinted and
    // untinted, in a frame, which makes SDL map its blits anew (a malloc each time). nullptr
    // for a size over TRANSIENT_SIDE or with copies off.
    const Region* Transient(const Sprite& sprite, int width, int height, uint32_t color, SDL_RendererFlip flip);
    static constexpr int TRANSIENT_SIDE = 512;
    static constexpr std::size_t TRANSIENTS = 8;
    // The same for a picture that is not a sprite (a label's text, ARGB8888 rows `pitch`
    // pixels apart): sourceWidth × sourceHeight pixels scaled to width × height, filtered as
    // the sized copies are, into the next transient texture. SDL's own scaled blit of a blended
    // texture makes and frees intermediate surfaces every time (two mallocs a draw).
    const Region* TransientScaled(const uint32_t* pixels, int pitch, int sourceWidth, int sourceHeight, int width,
                                  int height);

    // Once every SWEEP_EVERY frames, frees the slots of copies unused for COPY_IDLE_FRAMES
    // (also done on the way by the look-ups; the drawer calls it every frame, so copies are
    // swept while nothing asks for one, as when a static layer is cached).
    void Sweep(uint64_t frame) {
        if (sizedCopies && frame >= lastSweep + SWEEP_EVERY) SweepCopies(frame);
    }
    bool SizedCopies() const { return sizedCopies; }
    void SetSizedCopies(bool on);
    int PageSize() const { return pageSize; }
    std::size_t PageCount() const { return pages.size(); }
    std::size_t OwnTextureCount() const { return ownTextures; }
    // Copies in use (each was drawn in the last few seconds).
    std::size_t SizedCopyCount() const { return liveCopies; }
    // Copy textures held: those of the copies in use and those kept for reuse (a cell of a copy
    // page counts as one).
    std::size_t CopyTextureCount() const { return copyTextures; }
    // Copy textures (or copy page cells) made so far; stays put while copies come and go in
    // those already held.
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
        bool opaque = false;  // holds opaque images only (drawn without blending)
    };
    Entry& EntryFor(const Sprite& sprite);
    void Load(const Sprite& sprite, Entry& entry);
    SDL_Surface* Decode(const Sprite& sprite);
    bool Pack(SDL_Surface* image, Entry& entry, bool opaque);
    struct CopyKey {
        uint64_t sizeAndId = 0;
        uint32_t color = 0;
        uint32_t turn = 0;  // 0 unturned, else 1 + the step of the rotation
        bool operator==(const CopyKey&) const = default;
    };
    // A sized copy, or a free slot that may still hold the texture of a swept copy.
    struct CopySlot {
        SDL_Texture* texture = nullptr;
        int textureWidth = 0, textureHeight = 0;
        bool live = false;
        CopyKey key;
        Region region;  // the copy: width × height pixels at `corner` of the texture
        uint64_t lastUsed = 0;
        SDL_Point corner{};  // the slot's cell in its texture
        bool paged = false;  // the texture is a copy page's (not the slot's own)
    };
    // A texture made with the atlas that copies are packed into by a shelf packer (cells are
    // kept by the slots they were given to), so that making the first copies of a run makes
    // no texture; copies that do not fit get textures of their own.
    struct CopyPage {
        SDL_Texture* texture = nullptr;
        int shelfY = 0, shelfHeight = 0, cursorX = 0;
    };
    static constexpr int COPY_PAGE_SIDE = 1024;
    static constexpr std::size_t COPY_PAGES = 4;
    static constexpr std::size_t INDEX_SIZE = 2 * COPY_SLOTS;  // a power of two, never more than half full
    static constexpr int32_t NO_SLOT = -1;

    int32_t FindCopy(const CopyKey& key) const;
    void IndexCopy(int32_t slot);
    const Region* MakeSizedCopy(const Entry& entry, const CopyKey& key, int width, int height, uint32_t color,
                                SDL_RendererFlip flip, uint64_t frame);
    const Region* Publish(CopySlot& slot, const CopyKey& key, int width, int height, uint32_t color, bool opaque,
                          SDL_Point offset, uint64_t frame);
    bool DrawRotatedCopy(const Entry& entry, int width, int height, uint32_t color, SDL_RendererFlip flip,
                         double angle, SDL_FPoint centre, const SDL_Rect& box);
    bool GrowScratch(int width, int height);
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
    std::array<SDL_Texture*, TRANSIENTS> transients{};
    std::array<CopyPage, COPY_PAGES> copyPages{};
    std::array<Region, TRANSIENTS> transientRegions{};
    std::size_t nextTransient = 0;
    uint64_t lastSweep = 0;
    static const Region EMPTY;
};
