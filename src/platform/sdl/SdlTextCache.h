// Label text for the SDL renderer: each label keeps one streaming texture, into which its text
// is composed from kept glyphs (SdlGlyphCache, the same pixels as SDL2_ttf's blended render)
// whenever the label's Revision or the pixel size (font size × canvas scale) changes; the
// texture is made with room to spare and reused while the text fits, so a changing text
// (a counter) allocates nothing. The label's colour is applied when drawing, so colour changes
// and unchanged frames cost no composing. With the software renderer a colour-modulated blit
// costs about ten times a plain one, so there the colour is baked into the texture instead:
// the white text is kept beside it and re-tinted into it in place when the colour changes.
// Either way a label is one texture and one plain or modulated blit. Textures of labels that
// are gone are kept for later labels (a few) or freed, looked over every SWEEP_EVERY frames.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <unordered_map>
#include <vector>

#include "platform/GameObject.h"
#include "platform/math/Math.h"
#include "platform/sdl/SdlGlyphCache.h"

class Engine;
class Label;

class SdlTextCache {
public:
    struct Text {
        SDL_Texture* texture = nullptr;  // nullptr for an empty text
        int width = 0, height = 0;       // pixels of the text, from the texture's top-left
        bool colorBaked = false;         // the texture already shows the label's colour
    };

    // Opens the regular and bold fonts of `fontFolder` (the .ttf files whose names contain
    // "Regular" and "Bold"; any .ttf if none is named so). Throws std::runtime_error naming
    // the folder when it holds no font.
    // `bakeColors`: keep tinted pixels instead of modulating when drawing (software renderer).
    SdlTextCache(SDL_Renderer* renderer, const std::filesystem::path& fontFolder, bool bakeColors = false);
    ~SdlTextCache();
    SdlTextCache(const SdlTextCache&) = delete;
    SdlTextCache& operator=(const SdlTextCache&) = delete;

    static constexpr uint64_t SWEEP_EVERY = 30;
    static constexpr std::size_t SPARE_TEXTURES = 16;  // of gone labels, kept for new ones

    // The player's text size: the text is composed at `scale` × the pixel size, unless it
    // would then run out of `width` × `height` (the label's rectangle in pixels) where it did
    // not before; then at the largest size that stays within, never below the pixel size.
    // The share of the rectangle's width a grown text may take, so it keeps a margin.
    static constexpr float GROWTH_ROOM = 0.94f;
    struct Growth {
        float scale = 1;
        float width = 0, height = 0;
    };
    // The label's text at `pixelSize`, composed again only if something it shows changed.
    // With baked colours, the returned texture shows `color` (re-tinted if it changed).
    Text Get(const Label& label, float pixelSize, const Rgba& color, uint64_t frame, const Growth& growth);
    Text Get(const Label& label, float pixelSize, const Rgba& color, uint64_t frame) {
        return Get(label, pixelSize, color, frame, Growth{1, 0, 0});
    }
    // Lets go of the textures of labels not drawn since `frame` whose objects are gone.
    void Sweep(const Engine& engine, uint64_t frame);

    // How many times a text was composed (for tests and benchmarks).
    uint64_t RenderCount() const { return renders; }
    // Label textures made so far (a text that fits its label's texture makes none).
    uint64_t TexturesMade() const { return texturesMade; }
    std::size_t Size() const { return entries.size(); }
    const std::filesystem::path& RegularFont() const { return regularPath; }
    const std::filesystem::path& BoldFont() const { return boldPath; }
    const SdlGlyphCache& Glyphs() const { return glyphs; }

private:
    struct Key {
        ObjectHandle object;
        const Label* label = nullptr;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const {
            const uint64_t handle = (uint64_t{k.object.index} << 32) | k.object.generation;
            return std::hash<uint64_t>{}(handle) ^ (std::hash<const void*>{}(k.label) * 31);
        }
    };
    // A label's texture (streaming, ARGB8888), with the room it was made with.
    struct Room {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        std::vector<uint32_t> white;  // baked colours: the text in white, rows of width + 1
    };
    struct Entry {
        Room room;
        int width = 0, height = 0;    // of the text now shown; 0: nothing
        int pitch = 0;                // of `room.white`
        Rgba tint{-1, -1, -1, -1};
        uint32_t revision = 0;
        float pixelSize = 0;
        float scale = 1;              // the growth it was composed with
        uint64_t lastDrawn = 0;
    };

    struct FontFiles {
        std::filesystem::path regular, bold;
    };
    static FontFiles FindFonts(const std::filesystem::path& fontFolder);
    SdlTextCache(SDL_Renderer* renderer, const FontFiles& files, bool bakeColors);

    void Render(const Label& label, int pixelSize, Entry& entry);
    bool Fit(Entry& entry, int width, int height);
    void Upload(Entry& entry, const uint32_t* pixels, int pitch, const Rgba* tint);
    void Free(Room& room);
    // A room a label no longer needs: kept among the spares while there is space (so a new label
    // of that size makes no texture), freed otherwise.
    void Retire(Room& room);

    SDL_Renderer* renderer;
    bool bakeColors;
    std::filesystem::path regularPath, boldPath;
    SdlGlyphCache glyphs;
    SdlGlyphCache::Picture picture;  // where texts are composed before their upload
    std::unordered_map<Key, Entry, KeyHash> entries;
    std::vector<Room> spare;
    uint64_t renders = 0;
    uint64_t texturesMade = 0;
    uint64_t lastSweep = 0;
};
