#include "platform/sdl/SdlTextCache.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/ui/Label.h"

namespace {

constexpr int OPEN_SIZE = 32;           // the size fonts are opened at; each render sets its own
constexpr uint64_t SWEEP_EVERY = 30;

TTF_Font* OpenFont(const std::filesystem::path& file) {
    TTF_Font* font = TTF_OpenFont(file.string().c_str(), OPEN_SIZE);
    if (!font) throw std::runtime_error(file.string() + ": cannot open the font: " + TTF_GetError());
    return font;
}

bool NameHas(const std::filesystem::path& file, const char* word) {
    std::string name = file.filename().string();
    std::string lower = word;
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return name.find(lower) != std::string::npos;
}

}  // namespace

SdlTextCache::SdlTextCache(SDL_Renderer* renderer_, const std::filesystem::path& fontFolder, bool bakeColors_)
    : renderer(renderer_), bakeColors(bakeColors_) {
    std::vector<std::filesystem::path> fonts;
    std::error_code error;
    if (std::filesystem::is_directory(fontFolder, error))
        for (const auto& entry : std::filesystem::directory_iterator(fontFolder, error))
            if (entry.is_regular_file() && entry.path().extension() == ".ttf") fonts.push_back(entry.path());
    std::sort(fonts.begin(), fonts.end());
    if (fonts.empty())
        throw std::runtime_error(fontFolder.string() + ": no font (.ttf file) to draw text with");
    regularPath = fonts.front();
    for (const auto& file : fonts)
        if (NameHas(file, "regular")) regularPath = file;
    boldPath = regularPath;
    for (const auto& file : fonts)
        if (NameHas(file, "bold")) boldPath = file;
    if (!regularPath.empty() && NameHas(regularPath, "bold") && fonts.size() > 1)
        for (const auto& file : fonts)
            if (!NameHas(file, "bold")) { regularPath = file; break; }

    if (TTF_Init() != 0) throw std::runtime_error(std::string("cannot start SDL2_ttf: ") + TTF_GetError());
    try {
        for (int i = 0; i < 4; ++i) faces[i].font = OpenFont(i % 2 == 0 ? regularPath : boldPath);
    } catch (...) {
        for (Face& face : faces)
            if (face.font) TTF_CloseFont(face.font);
        TTF_Quit();
        throw;
    }
    // A bold face that is the regular file is drawn with the synthetic bold style.
    if (boldPath == regularPath)
        for (int i : {1, 3}) TTF_SetFontStyle(faces[i].font, TTF_STYLE_BOLD);
    entries.reserve(128);
}

SdlTextCache::~SdlTextCache() {
    for (auto& [key, entry] : entries) Free(entry);
    entries.clear();
    for (Face& face : faces) TTF_CloseFont(face.font);
    TTF_Quit();
}

void SdlTextCache::Free(Entry& entry) {
    SDL_DestroyTexture(entry.text.texture);
    SDL_DestroyTexture(entry.tinted);
    SDL_FreeSurface(entry.white);
    entry.text = {};
    entry.tinted = nullptr;
    entry.white = nullptr;
    entry.tint = {-1, -1, -1, -1};
}

SdlTextCache::Text SdlTextCache::Get(const Label& label, float pixelSize, const Rgba& color, uint64_t frame) {
    const Key key{label.GetGameObject().Handle(), &label};
    auto found = entries.find(key);
    if (found == entries.end()) {
        found = entries.emplace(key, Entry{}).first;
        found->second.revision = label.Revision() + 1;  // differs: render now
    }
    Entry& entry = found->second;
    entry.lastDrawn = frame;
    if (entry.revision != label.Revision() || entry.pixelSize != pixelSize) {
        Render(label, std::max(1, static_cast<int>(std::lround(pixelSize))), entry);
        entry.revision = label.Revision();
        entry.pixelSize = pixelSize;
    }
    const bool white = color.r >= 1 && color.g >= 1 && color.b >= 1 && color.a >= 1;  // plain blits already
    if (!bakeColors || white || !entry.white || !entry.text.texture) return entry.text;
    if (!(entry.tint == color)) Retint(entry, color);
    if (!entry.tinted) return entry.text;
    return {entry.tinted, entry.text.width, entry.text.height, true};
}

void SdlTextCache::Retint(Entry& entry, const Rgba& color) {
    SDL_Surface* white = entry.white;
    if (!entry.tinted) {
        entry.tinted = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, white->w, white->h);
        if (!entry.tinted) return;
        SDL_SetTextureBlendMode(entry.tinted, SDL_BLENDMODE_BLEND);
    }
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(entry.tinted, nullptr, &pixels, &pitch) != 0) return;
    const auto scale = [](float c) { return static_cast<uint32_t>(std::lround(std::clamp(c, 0.0f, 1.0f) * 256)); };
    const uint32_t r = scale(color.r), g = scale(color.g), b = scale(color.b), a = scale(color.a);
    for (int y = 0; y < white->h; ++y) {
        const auto* from = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(white->pixels) + y * white->pitch);
        auto* to = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(pixels) + y * pitch);
        for (int x = 0; x < white->w; ++x) {
            const uint32_t p = from[x];
            to[x] = ((((p >> 24) & 0xff) * a >> 8) << 24) | ((((p >> 16) & 0xff) * r >> 8) << 16) |
                    ((((p >> 8) & 0xff) * g >> 8) << 8) | ((p & 0xff) * b >> 8);
        }
    }
    SDL_UnlockTexture(entry.tinted);
    entry.tint = color;
}

TTF_Font* SdlTextCache::Prepare(bool boldFace, bool outline, int pixelSize, int outlineSize) {
    Face& face = faces[(boldFace ? 1 : 0) + (outline ? 2 : 0)];
    if (face.size != pixelSize) {
        TTF_SetFontSize(face.font, pixelSize);
        face.size = pixelSize;
    }
    const int wanted = outline ? outlineSize : 0;
    if (face.outline != wanted) {
        TTF_SetFontOutline(face.font, wanted);
        face.outline = wanted;
    }
    return face.font;
}

void SdlTextCache::Render(const Label& label, int pixelSize, Entry& entry) {
    ++renders;
    Free(entry);
    if (label.Text().empty()) return;
    const int outline = std::max(1, pixelSize / 16);
    SDL_Surface* text =
        TTF_RenderUTF8_Blended(Prepare(label.Bold(), false, pixelSize, outline), label.Text().c_str(), SDL_Color{255, 255, 255, 255});
    if (text && label.outline) {
        // The same text, grown by the outline and in black, behind the white text.
        SDL_Surface* back =
            TTF_RenderUTF8_Blended(Prepare(label.Bold(), true, pixelSize, outline), label.Text().c_str(), SDL_Color{0, 0, 0, 255});
        if (back) {
            SDL_Rect at{outline, outline, text->w, text->h};
            SDL_SetSurfaceBlendMode(text, SDL_BLENDMODE_BLEND);
            SDL_BlitSurface(text, nullptr, back, &at);
            SDL_FreeSurface(text);
            text = back;
        }
    }
    if (!text) {
        Log::Warning("label '" + label.GetGameObject().name + "': cannot render its text: " + TTF_GetError());
        return;
    }
    entry.text.texture = SDL_CreateTextureFromSurface(renderer, text);
    entry.text.width = text->w;
    entry.text.height = text->h;
    if (bakeColors) entry.white = SDL_ConvertSurfaceFormat(text, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(text);
    if (entry.text.texture) SDL_SetTextureBlendMode(entry.text.texture, SDL_BLENDMODE_BLEND);
}

void SdlTextCache::Sweep(const Engine& engine, uint64_t frame) {
    if (frame < lastSweep + SWEEP_EVERY) return;
    lastSweep = frame;
    for (auto it = entries.begin(); it != entries.end();) {
        if (it->second.lastDrawn < frame && !engine.Resolve(it->first.object)) {
            Free(it->second);
            it = entries.erase(it);
        } else {
            ++it;
        }
    }
}
