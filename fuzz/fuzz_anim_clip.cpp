// Arbitrary bytes as an animation clip file (assets/anim/): refused with an AssetError naming
// the file, or accepted as a clip whose tracks the player can sample without surprises.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/JsonAsset.h"
#include "platform/anim/ClipLibrary.h"
#include "platform/render/SpriteLibrary.h"

namespace {

// Built on the first call and reused for every later input. Parsing and the final sprite check
// share this library, so only these three names can resolve.
const SpriteLibrary& Sprites() {
    static const SpriteLibrary sprites = [] {
        SpriteLibrary library;
        for (const char* name : {"blocks/Water1", "slime/SlimeWalk0", "fx/Sparkle"}) {
            Sprite sprite;
            sprite.name = name;
            sprite.width = sprite.height = 64;
            library.Add(sprite);
        }
        return library;
    }();
    return sprites;
}

// Requires key times to be finite, non-negative, strictly increasing and within the clip's length;
// an empty track passes.
template <class Track>
void CheckTimes(const Track& keys, float length) {
    // Starting below zero lets a first key at 0 pass the strict comparison, while times 0, 0.5,
    // 0.5 trap on the repeat.
    float last = -1;
    for (const auto& key : keys) {
        // Finiteness is tested explicitly because every ordered comparison with NaN is false. The
        // tolerance lets rounding through: for length 1, a key at 1.00005 passes and one at 1.001
        // traps.
        if (!std::isfinite(key.time) || key.time < 0 || key.time <= last || key.time > length + 1e-4f) __builtin_trap();
        last = key.time;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const JsonAsset asset = JsonAsset::Parse(text, "fuzz.json");
        const Clip clip = ClipLibrary::Parse(asset, Sprites());
        // Checked before the tracks, since a NaN length would disable their upper bound. Zero is
        // allowed.
        if (!std::isfinite(clip.length) || clip.length < 0) __builtin_trap();
        CheckTimes(clip.scale, clip.length);
        CheckTimes(clip.color, clip.length);
        CheckTimes(clip.sprite, clip.length);
        CheckTimes(clip.offset, clip.length);
        for (const auto& track : clip.active) CheckTimes(track.keys, clip.length);
        // A key may hold no sprite, but one it does hold must be found in the library by name.
        for (const auto& key : clip.sprite)
            if (key.value && !Sprites().Find(key.value->name)) __builtin_trap();
    } catch (const AssetError& e) {
        // The prefix is ten characters, colon included; a shorter message compares unequal and
        // traps too. Other exception types are not caught, so they end the process.
        if (std::string_view(e.what()).substr(0, 10) != "fuzz.json:") __builtin_trap();
    }
    return 0;
}
