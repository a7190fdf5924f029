/*
 * Composes label text with kept glyphs into streaming textures and hands them out ready to draw.
 * Get compares a label's entry with the revision, pixel size and growth asked for; on a difference
 * Render composes into the shared `picture`, Fit finds a texture large enough, and Upload copies
 * the pixels in. With baked colours Render only stores the white text, and the upload waits until
 * Get sees that the tint differs. Textures move between entries and the spare list through Retire,
 * which Fit and Sweep both use.
 */
#include "platform/sdl/SdlTextCache.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <utility>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/ui/Label.h"

namespace {

constexpr Uint32 FORMAT = SDL_PIXELFORMAT_ARGB8888;  // what SDL2_ttf's blended renders are in

// Looks at the file name only, so a folder called "Bold" does not count. The casts to unsigned
// char matter because tolower is undefined for negative char values.
bool NameHas(const std::filesystem::path& file, const char* word) {
    std::string name = file.filename().string();
    std::string lower = word;
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return name.find(lower) != std::string::npos;
}

int RoundUp(int value, int step) { return (value + step - 1) / step * step; }

}  // namespace

// Directory order is unspecified, so the paths are sorted to make the choice repeatable. When
// several names match a word, the last in sorted order wins; when none does, the first font serves
// as regular, and bold falls back to regular.
SdlTextCache::FontFiles SdlTextCache::FindFonts(const std::filesystem::path& fontFolder) {
    std::vector<std::filesystem::path> fonts;
    std::error_code error;
    if (std::filesystem::is_directory(fontFolder, error))
        for (const auto& entry : std::filesystem::directory_iterator(fontFolder, error))
            if (entry.is_regular_file() && entry.path().extension() == ".ttf") fonts.push_back(entry.path());
    std::sort(fonts.begin(), fonts.end());
    if (fonts.empty())
        throw std::runtime_error(fontFolder.string() + ": no font (.ttf file) to draw text with");
    FontFiles files{fonts.front(), {}};
    for (const auto& file : fonts)
        if (NameHas(file, "regular")) files.regular = file;
    files.bold = files.regular;
    for (const auto& file : fonts)
        if (NameHas(file, "bold")) files.bold = file;
    // Reached when a bold file was taken as regular: with "a-bold.ttf" and "b.ttf", the fallback
    // picks the first, and this replaces it with "b.ttf".
    if (NameHas(files.regular, "bold") && fonts.size() > 1)
        for (const auto& file : fonts)
            if (!NameHas(file, "bold")) {
                files.regular = file;
                break;
            }
    return files;
}

SdlTextCache::SdlTextCache(SDL_Renderer* renderer_, const std::filesystem::path& fontFolder, bool bakeColors_)
    : SdlTextCache(renderer_, FindFonts(fontFolder), bakeColors_) {}

SdlTextCache::SdlTextCache(SDL_Renderer* renderer_, const FontFiles& files, bool bakeColors_)
    : renderer(renderer_), bakeColors(bakeColors_), regularPath(files.regular), boldPath(files.bold),
      glyphs(files.regular, files.bold) {
    entries.reserve(128);
    spare.reserve(SPARE_TEXTURES);
    picture.pixels.reserve(1024 * 128);
}

// Must run while the renderer still exists, because SDL destroys a renderer's textures along with
// it.
SdlTextCache::~SdlTextCache() {
    for (auto& [key, entry] : entries) Free(entry.room);
    for (Room& room : spare) Free(room);
}

void SdlTextCache::Free(Room& room) {
    if (room.texture) SDL_DestroyTexture(room.texture);
    room = {};
}

// Leaves `room` empty either way, so the caller may refill or discard it without freeing the
// texture twice.
void SdlTextCache::Retire(Room& room) {
    if (room.texture && spare.size() < SPARE_TEXTURES)
        spare.push_back(std::exchange(room, Room{}));
    else
        Free(room);
}

SdlTextCache::Text SdlTextCache::Get(const Label& label, float pixelSize, const Rgba& color, uint64_t frame,
                                     const Growth& growth) {
    // The address alone could be taken by a later label, so the object's handle is part of the
    // key.
    const Key key{label.GetGameObject().Handle(), &label};
    auto found = entries.find(key);
    if (found == entries.end()) {
        found = entries.emplace(key, Entry{}).first;
        found->second.revision = label.Revision() + 1;  // differs: compose now
    }
    Entry& entry = found->second;
    entry.lastDrawn = frame;
    if (entry.revision != label.Revision() || entry.pixelSize != pixelSize || entry.scale != growth.scale) {
        const int base = std::max(1, static_cast<int>(std::lround(pixelSize)));
        const int grown = std::max(base, static_cast<int>(std::lround(pixelSize * growth.scale)));
        Render(label, grown, entry);
        // Too big for its rectangle: as big as the rectangle (or the text at its own size,
        // if that was bigger already) allows. The text's size is in proportion to the pixels.
        const auto over = [&](int size, float room, int extent) {
            // The extent the text would have at its base size. With base 20, grown size 30 and
            // extent 300 it is 200; a room of 240 then gives the factor 240 / 300 = 0.8, and so
            // size 24.
            const float own = static_cast<float>(extent) * static_cast<float>(base) / static_cast<float>(size);
            return std::max(room, own) / static_cast<float>(extent);
        };
        const float roomWidth = growth.width * GROWTH_ROOM;
        // At scale 1 `grown` equals `base`, so the zero rectangle of the shorter Get is never
        // consulted.
        if (grown > base && entry.width > 0 &&
            (static_cast<float>(entry.width) > roomWidth || static_cast<float>(entry.height) > growth.height)) {
            // The tighter of the two directions decides. Rounding down keeps the text inside, and
            // the lower bound stops rounding from going below the base size.
            const float fit = std::min(over(grown, roomWidth, entry.width), over(grown, growth.height, entry.height));
            const int fitted = std::max(base, static_cast<int>(std::floor(static_cast<float>(grown) * fit)));
            if (fitted < grown) Render(label, fitted, entry);
        }
        // Recorded even if composing failed, so a failing label is not tried and logged again
        // until one of these values changes.
        entry.revision = label.Revision();
        entry.pixelSize = pixelSize;
        entry.scale = growth.scale;
    }
    if (entry.width == 0 || !entry.room.texture) return {};
    if (bakeColors && !(entry.tint == color)) {
        Upload(entry, entry.room.white.data(), entry.pitch, &color);
        entry.tint = color;
    }
    return {entry.room.texture, entry.width, entry.height, bakeColors};
}

void SdlTextCache::Render(const Label& label, int pixelSize, Entry& entry) {
    ++renders;
    // Cleared first, so an empty text or a failure shows nothing while the entry keeps its texture
    // for later.
    entry.width = entry.height = 0;
    if (label.Text().empty()) return;
    if (!glyphs.Compose(label.Text(), label.Bold(), pixelSize, label.outline, picture) ||
        !Fit(entry, picture.width, picture.height)) {
        Log::Warning("label '" + label.GetGameObject().name + "': cannot render its text");
        return;
    }
    // Set before Upload, which takes the area to write from the entry.
    entry.width = picture.width;
    entry.height = picture.height;
    if (!bakeColors) {
        Upload(entry, picture.pixels.data(), picture.pitch, nullptr);
        return;
    }
    // Kept in white for re-tinting; the texture is tinted from it in Get.
    entry.room.white.assign(picture.pixels.begin(), picture.pixels.end());
    entry.pitch = picture.pitch;
    // No colour in the 0 to 1 range equals this, so Get uploads the new text even when the label's
    // colour has stayed the same.
    entry.tint = {-1, -1, -1, -1};
}

// Gives the entry a texture that holds width × height pixels and the transparent column and
// row after them: its own if it fits, else a spare one that fits, else a new one with room to
// grow (half as wide again, an eighth as tall), so a text that gains a character keeps it.
bool SdlTextCache::Fit(Entry& entry, int width, int height) {
    const int needWidth = width + 1, needHeight = height + 1;
    Room& room = entry.room;
    if (room.texture && room.width >= needWidth && room.height >= needHeight) return true;
    std::size_t best = spare.size();
    for (std::size_t i = 0; i < spare.size(); ++i) {
        if (spare[i].width < needWidth || spare[i].height < needHeight) continue;
        // Takes the smallest spare that fits, leaving larger ones for longer texts.
        if (best == spare.size() || spare[i].width * spare[i].height < spare[best].width * spare[best].height) best = i;
    }
    Room taken;
    if (best < spare.size()) {
        taken = std::move(spare[best]);
        spare.erase(spare.begin() + static_cast<std::ptrdiff_t>(best));
    } else {
        // A text of 100 × 20 gets 101 + 50 = 151, rounded up to 160, by 21 + 2 = 23, rounded up to
        // 24.
        taken.width = RoundUp(needWidth + width / 2, 16);
        taken.height = RoundUp(needHeight + height / 8, 8);
        taken.texture = SDL_CreateTexture(renderer, FORMAT, SDL_TEXTUREACCESS_STREAMING, taken.width, taken.height);
        // Returns before the old room is retired, so the entry still owns its former texture.
        if (!taken.texture) return false;
        SDL_SetTextureBlendMode(taken.texture, SDL_BLENDMODE_BLEND);
        ++texturesMade;
        if (bakeColors) taken.white.reserve(static_cast<std::size_t>(taken.width) * taken.height);
    }
    // Done after the search, so a spare taken above has already left a place for the old texture.
    Retire(room);
    room = std::exchange(taken, Room{});
    return true;
}

// Writes the text's pixels (and the transparent column and row after them, where the texture
// has room) into the entry's texture, multiplied by `tint` if one is given.
void SdlTextCache::Upload(Entry& entry, const uint32_t* pixels, int pitch, const Rgba* tint) {
    const int width = std::min(entry.room.width, entry.width + 1), height = std::min(entry.room.height, entry.height + 1);
    const SDL_Rect area{0, 0, width, height};
    void* out = nullptr;
    int outPitch = 0;
    if (SDL_LockTexture(entry.room.texture, &area, &out, &outPitch) != 0) return;
    // Full strength is 256, not 255, so that the shift by 8 returns a channel unchanged: 255 * 256
    // >> 8 is 255. At 0.5 the factor is 128 and 255 becomes 127.
    const auto scale = [](float c) { return static_cast<uint32_t>(std::lround(std::clamp(c, 0.0f, 1.0f) * 256)); };
    const uint32_t r = tint ? scale(tint->r) : 256, g = tint ? scale(tint->g) : 256;
    const uint32_t b = tint ? scale(tint->b) : 256, a = tint ? scale(tint->a) : 256;
    for (int y = 0; y < height; ++y) {
        // `pitch` counts pixels while `outPitch` counts bytes, hence the different pointer
        // arithmetic.
        const uint32_t* from = pixels + static_cast<std::size_t>(y) * pitch;
        auto* to = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(out) + static_cast<std::ptrdiff_t>(y) * outPitch);
        if (!tint) {
            std::memcpy(to, from, static_cast<std::size_t>(width) * sizeof(uint32_t));
            continue;
        }
        for (int x = 0; x < width; ++x) {
            const uint32_t p = from[x];
            // Colour channels are not multiplied by alpha, as SDL's blend mode expects.
            to[x] = ((((p >> 24) & 0xff) * a >> 8) << 24) | ((((p >> 16) & 0xff) * r >> 8) << 16) |
                    ((((p >> 8) & 0xff) * g >> 8) << 8) | ((p & 0xff) * b >> 8);
        }
    }
    SDL_UnlockTexture(entry.room.texture);
}

void SdlTextCache::Sweep(const Engine& engine, uint64_t frame) {
    if (frame < lastSweep + SWEEP_EVERY) return;
    lastSweep = frame;
    for (auto it = entries.begin(); it != entries.end();) {
        // A hidden label whose object still exists keeps its texture, however long it goes
        // undrawn.
        if (it->second.lastDrawn < frame && !engine.Resolve(it->first.object)) {
            // Has to come before the erase: a Room has no destructor that would free its texture.
            Retire(it->second.room);
            it = entries.erase(it);
        } else {
            ++it;
        }
    }
}
