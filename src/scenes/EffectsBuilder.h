// Builds the scenery and the world effects from assets/scenes/Effects.json: the pooled effect
// makers behind WorldEffect, the persistent decoration spawner with its birds and clouds, the
// three-piece background and the cat with its moods.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "effects/CatMoodCycle.h"
#include "effects/WorldEffectKind.h"
#include "platform/Prefab.h"
#include "platform/math/Math.h"

class Background;
class ClipLibrary;
class CatAppearance;
class DecoSpawner;
class Engine;
class GameObject;
class JsonAsset;
class SpriteLibrary;
class WorldEffect;

// One kind of effect: its clip, its first picture and where it draws. Board effects are UI
// pictures laid over the board (so they draw above the blocks); the others are world sprites.
struct EffectTemplateData {
    WorldEffectKind kind = WorldEffectKind::Merge;
    std::string clip;        // key in assets/anim ("fx/MergeSparkle")
    std::string sprite;      // the effect's own picture
    bool onBoard = false;
    Vec2 size{160, 160};     // board effects: canvas units
    Vec3 scale{1, 1, 1};     // world effects
    bool picture = false;    // has a child picture the caller may replace (the repaired trap)
    int32_t poolSize = 4;    // copies made in advance
};

struct DecoGroupData {
    std::vector<std::string> sprites;  // the pieces' pictures, in turn
    std::string clip;                  // each piece's looping clip; empty for none
    int32_t count = 1;                 // pieces in the group
    float speed = 1;                   // world units per second
    float spawnTime = 20;              // seconds between two activations
    float spacing = 2;                 // distance between two pieces
    Vec3 scale{1, 1, 1};
    int32_t sortingOrder = 0;
};

struct CatData {
    std::string sprite;
    Vec3 position;
    Vec3 scale{1, 1, 1};
    int32_t sortingOrder = 0;
    std::string idleClip, touchClip, sleepClip;  // keys in assets/anim
    Rgba sleepTint{0.78f, 0.8f, 0.95f, 1};       // the fur asleep (awake it is the sprite's own)
    float tintFade = 0.6f;                        // seconds from one mood's tint to the next
    std::vector<CatMoodStep> moods;
};

struct BackgroundData {
    std::string sprite;
    int32_t sortingOrder = -100;
};

struct EffectsData {
    std::vector<EffectTemplateData> effects;
    int32_t worldSortingOrder = 50;  // world effects draw over the lane and the slimes
    DecoGroupData birds;
    DecoGroupData clouds;
    BackgroundData background;
    CatData cat;
    std::vector<Prefab> templates;   // one per entry of `effects`, made by the loader

    // Throws AssetError naming the file and the JSON pointer of a bad field. With `clips`, every
    // clip the file names must be one of them (an empty name is refused too).
    static EffectsData FromJson(const JsonAsset& asset, const ClipLibrary* clips = nullptr);
    // One warning for each picture the file names that `sprites` lacks: decoration, drawn
    // without it.
    void WarnMissingSprites(const SpriteLibrary& sprites) const;
};

namespace EffectsBuilder {

// Reads `assetRoot`/scenes/Effects.json, checking its clips against `clips` when given.
EffectsData LoadEffectsData(const std::filesystem::path& assetRoot, const ClipLibrary* clips = nullptr);

// The effect makers of every kind and WorldEffect over them. `boardFrame` is the canvas
// element the board's effects are laid under (nullptr: board effects are not made). Throws
// AssetError for a clip assets/anim lacks.
WorldEffect& BuildWorldEffects(Engine& engine, const EffectsData& data, GameObject* boardFrame);

// The decoration spawner with its bird and cloud groups, marked to survive scene loads;
// nullptr when the run already has one (nothing is made then).
DecoSpawner* BuildDecorations(Engine& engine, const EffectsData& data);

// The background: three pieces stacked one view height apart, the first one in view.
Background& BuildBackground(Engine& engine, const EffectsData& data);

// The cat with its three moods and the cycle that changes them.
CatAppearance& BuildCat(Engine& engine, const EffectsData& data);

}  // namespace EffectsBuilder
