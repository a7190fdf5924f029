// An animation clip: a length, a loop flag and tracks of keyframes over an object's scale,
// colour, sprite, position offset and its children's activation. Scale, colour and offset
// are interpolated linearly between keys; sprites and activation step (a key holds until the
// next). Before the first key a track holds the first key's value, after the last the last
// key's. Clips are data (assets/anim/, format in docs/formats.md), loaded by ClipLibrary.
#pragma once

#include <string>
#include <vector>

#include "platform/math/Math.h"
#include "platform/render/Sprite.h"

template <class T>
struct Keyframe {
    float time = 0;  // seconds from the clip's start; strictly increasing within a track
    T value{};
};

struct ChildActivationTrack {
    std::string child;  // name of a child (at any depth) of the animated object
    std::vector<Keyframe<bool>> keys;
};

struct Clip {
    std::string name;  // what a ClipPlayer plays it by
    std::string key;   // its place in the library: path under the clip folder, no extension
    float length = 0;  // seconds
    bool loop = false;
    // A pulse (a pop or a throb of a label or a button): under reduced motion its scale track
    // holds its last key, the resting size (Presentation::reduceMotion).
    bool pulse = false;
    std::vector<Keyframe<Vec3>> scale;           // localScale
    std::vector<Keyframe<Rgba>> color;           // SpriteRenderer or Graphic colour
    std::vector<Keyframe<const Sprite*>> sprite; // SpriteRenderer or Image sprite
    std::vector<Keyframe<Vec3>> offset;          // added to the local position the clip started at
    std::vector<ChildActivationTrack> active;
};

namespace ClipSampling {

inline Vec3 Lerp(Vec3 a, Vec3 b, float s) { return a + (b - a) * s; }
inline Rgba Lerp(Rgba a, Rgba b, float s) {
    return {a.r + (b.r - a.r) * s, a.g + (b.g - a.g) * s, a.b + (b.b - a.b) * s, a.a + (b.a - a.a) * s};
}

// The index of the last key at or before `time` (0 before the first key). `keys` is not empty.
template <class T>
std::size_t KeyAt(const std::vector<Keyframe<T>>& keys, float time) {
    std::size_t at = 0;
    while (at + 1 < keys.size() && keys[at + 1].time <= time) ++at;
    return at;
}

template <class T>
T Linear(const std::vector<Keyframe<T>>& keys, float time) {
    const std::size_t at = KeyAt(keys, time);
    if (at + 1 >= keys.size() || time <= keys[at].time) return keys[at].value;
    const Keyframe<T>& a = keys[at];
    const Keyframe<T>& b = keys[at + 1];
    return Lerp(a.value, b.value, (time - a.time) / (b.time - a.time));
}

template <class T>
T Step(const std::vector<Keyframe<T>>& keys, float time) {
    return keys[KeyAt(keys, time)].value;
}

}  // namespace ClipSampling
