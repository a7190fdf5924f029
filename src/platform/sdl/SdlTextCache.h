// Label text for the SDL renderer: each label's text is rendered with SDL2_ttf in white into
// a texture of its own, kept until the label's Revision or the pixel size (font size ×
// canvas scale) changes; the label's colour is applied when drawing, so colour changes and
// unchanged frames cost no rendering and no allocation. With the software renderer a
// colour-modulated blit costs about ten times a plain one, so there the colour is baked into
// a second (streaming) texture instead, re-tinted in place only when the colour changes.
// Textures of labels that are gone are freed at the end of the frame.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <unordered_map>

#include "platform/GameObject.h"
#include "platform/math/Math.h"

class Engine;
class Label;

class SdlTextCache {
public:
    struct Text {
        SDL_Texture* texture = nullptr;  // nullptr for an empty text
        int width = 0, height = 0;       // pixels
        bool colorBaked = false;         // the texture already shows the label's colour
    };

    // Opens the regular and bold fonts of `fontFolder` (the .ttf files whose names contain
    // "Regular" and "Bold"; any .ttf if none is named so). Throws std::runtime_error naming
    // the folder when it holds no font.
    // `bakeColors`: keep tinted copies instead of modulating when drawing (software renderer).
    SdlTextCache(SDL_Renderer* renderer, const std::filesystem::path& fontFolder, bool bakeColors = false);
    ~SdlTextCache();
    SdlTextCache(const SdlTextCache&) = delete;
    SdlTextCache& operator=(const SdlTextCache&) = delete;

    // The label's text at `pixelSize`, rendered again only if something it shows changed.
    // With baked colours, the returned texture shows `color` (re-tinted if it changed).
    Text Get(const Label& label, float pixelSize, const Rgba& color, uint64_t frame);
    // Frees the textures of labels not drawn since `frame` whose objects are gone.
    void Sweep(const Engine& engine, uint64_t frame);

    // How many times a text was rendered (for tests and benchmarks).
    uint64_t RenderCount() const { return renders; }
    std::size_t Size() const { return entries.size(); }
    const std::filesystem::path& RegularFont() const { return regularPath; }
    const std::filesystem::path& BoldFont() const { return boldPath; }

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
    struct Entry {
        Text text;
        SDL_Surface* white = nullptr;     // baked colours: the rendered text, kept for re-tinting
        SDL_Texture* tinted = nullptr;    // baked colours: the text in `tint`
        Rgba tint{-1, -1, -1, -1};
        uint32_t revision = 0;
        float pixelSize = 0;
        uint64_t lastDrawn = 0;
    };

    // An open font face with the size and outline last set on it: changing either flushes
    // SDL2_ttf's glyph cache, so they are only set when they differ, and the outline pass
    // uses a face of its own.
    struct Face {
        TTF_Font* font = nullptr;
        int size = 0;
        int outline = 0;
    };
    void Render(const Label& label, int pixelSize, Entry& entry);
    void Retint(Entry& entry, const Rgba& color);
    static void Free(Entry& entry);
    TTF_Font* Prepare(bool bold, bool outline, int pixelSize, int outlineSize);

    SDL_Renderer* renderer;
    bool bakeColors;
    std::filesystem::path regularPath, boldPath;
    Face faces[4];  // regular, bold, regular outline, bold outline
    std::unordered_map<Key, Entry, KeyHash> entries;
    uint64_t renders = 0;
    uint64_t lastSweep = 0;
};
