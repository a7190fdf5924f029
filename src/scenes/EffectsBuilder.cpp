/*
 * Turns the effects JSON into checked plain data, then builds scene objects from that data. The
 * loading half reads the fields with range and name checks and ends by making one prefab per
 * effect, whose build step runs later against the engine's own sprite and clip libraries. The
 * building half makes the pooled effect makers, the bird and cloud groups, the background and the
 * cat. The pools are given pointers into the data's prefab list, so the EffectsData passed in must
 * stay alive and unchanged while they are in use. A missing picture becomes a null sprite, while a
 * missing clip stops the build.
 */
#include "scenes/EffectsBuilder.h"

#include <algorithm>
#include <array>

#include "core/ObjectPoolMaker.h"
#include "effects/Background.h"
#include "effects/BirdDeco.h"
#include "effects/CatAppearance.h"
#include "effects/CloudDeco.h"
#include "effects/DecoSpawner.h"
#include "effects/WorldEffect.h"
#include "effects/WorldEffectAnimation.h"
#include "effects/WorldEffectManager.h"
#include "platform/Engine.h"
#include "platform/JsonAsset.h"
#include "platform/Log.h"
#include "platform/anim/Animator.h"
#include "platform/anim/ClipLibrary.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "scenes/SceneBuild.h"

namespace {

constexpr const char* FILE_NAME = "scenes/Effects.json";

// Fails on the first field outside the known list, so a misspelt optional field is reported
// instead of quietly leaving its default in force. An empty pointer means the root object: an
// unknown field foo there is reported as /foo.
void OnlyFields(const JsonAsset& asset, const std::string& pointer, std::initializer_list<std::string_view> known) {
    for (const auto& [name, value] : asset.Object(pointer).items())
        if (std::find(known.begin(), known.end(), name) == known.end()) asset.Fail(pointer + "/" + name, "unknown field");
}

// The given z fills in when the array has only two numbers. Callers pass 0 for positions and 1 for
// scales, so [2, 3] read as a scale becomes (2, 3, 1) and leaves depth unscaled.
Vec3 ReadVec(const JsonAsset& asset, const std::string& pointer, float z) {
    const auto& value = asset.Array(pointer);
    if (value.size() != 2 && value.size() != 3) asset.Fail(pointer, "expected [x, y] or [x, y, z]");
    return {asset.Float(pointer + "/0"), asset.Float(pointer + "/1"), value.size() == 3 ? asset.Float(pointer + "/2") : z};
}

float Positive(const JsonAsset& asset, const std::string& pointer) {
    const float value = asset.Float(pointer);
    // Written as a negated comparison so that NaN, which compares false with everything, is
    // refused along with zero and negative numbers.
    if (!(value > 0)) asset.Fail(pointer, "expected a number above 0");
    return value;
}

Rgba ReadTint(const JsonAsset& asset, const std::string& pointer) {
    const auto& value = asset.Array(pointer);
    if (value.size() != 3 && value.size() != 4) asset.Fail(pointer, "expected [r, g, b] or [r, g, b, a]");
    const Rgba tint{asset.Float(pointer + "/0"), asset.Float(pointer + "/1"), asset.Float(pointer + "/2"),
                    value.size() == 4 ? asset.Float(pointer + "/3") : 1.0f};
    // Both bounds are allowed, and alpha is checked too. With three components alpha is 1, so [0,
    // 0.5, 1] passes as an opaque tint.
    for (float c : {tint.r, tint.g, tint.b, tint.a})
        if (!(c >= 0 && c <= 1)) asset.Fail(pointer, "expected colour components from 0 to 1");
    return tint;
}

// A clip name at `pointer`: not empty, and one of `clips` when they are given, so a misspelt
// name stops the start instead of the scene that plays it.
std::string ReadClip(const JsonAsset& asset, const std::string& pointer, const ClipLibrary* clips) {
    std::string key = asset.String(pointer);
    if (key.empty()) asset.Fail(pointer, "expected a clip of assets/anim");
    // Without a library only emptiness is refused here; the builders look the clip up again
    // through RequireClip, so an unknown name still fails, but later.
    if (clips && !clips->Find(key)) asset.Fail(pointer, "no animation clip '" + key + "' in assets/anim");
    return key;
}

// Clip, scale and sortingOrder may be left out and then keep the defaults of DecoGroupData; the
// other fields are read unconditionally.
DecoGroupData ReadGroup(const JsonAsset& asset, const std::string& at, const ClipLibrary* clips) {
    OnlyFields(asset, at, {"sprites", "clip", "count", "speed", "spawnTime", "spacing", "scale", "sortingOrder"});
    DecoGroupData group;
    const auto& sprites = asset.Array(at + "/sprites");
    // MakeGroup picks sprites with a modulo by the size of this list, so an empty one would divide
    // by zero there.
    if (sprites.empty()) asset.Fail(at + "/sprites", "expected at least one sprite");
    for (std::size_t i = 0; i < sprites.size(); ++i) group.sprites.push_back(asset.String(at + "/sprites/" + std::to_string(i)));
    if (asset.Has(at + "/clip")) group.clip = ReadClip(asset, at + "/clip", clips);
    // Zero is accepted and gives a group without pieces.
    group.count = asset.Int(at + "/count", 0, 64);
    group.speed = asset.Float(at + "/speed");
    group.spawnTime = Positive(asset, at + "/spawnTime");
    group.spacing = asset.Float(at + "/spacing");
    if (asset.Has(at + "/scale")) group.scale = ReadVec(asset, at + "/scale", 1);
    if (asset.Has(at + "/sortingOrder")) group.sortingOrder = asset.Int(at + "/sortingOrder");
    return group;
}

// A picture of the effects file; one assets/sprites lacks was named in one warning at start-up
// (EffectsData::WarnMissingSprites) and is drawn without, here and in every pooled copy.
const Sprite* Picture(Engine& engine, const std::string& name) {
    return name.empty() ? nullptr : engine.Sprites().Find(name);
}

// The second argument of Require says who needs the clip, for example "scenes/Effects.json: the
// Merge effect". The result is a reference, so callers can put its address in a clip list without
// a null check.
const Clip& RequireClip(Engine& engine, const std::string& key, const std::string& what) {
    return engine.Animations().Require(key, std::string(FILE_NAME) + ": " + what);
}

// The template of one effect kind. Board effects: a UI picture (no pointer events) with its
// clip player; world effects: a sprite over the lane. The repair effect has a child picture
// (the mended trap) under the smoke.
Prefab MakeTemplate(const EffectTemplateData& effect, int32_t worldSortingOrder) {
    Prefab prefab;
    prefab.name = "Fx" + std::string(WorldEffectKindName(effect.kind));
    // A board effect gets its dimensions from sizeDelta in the build step, so its scale stays 1;
    // the file's scale applies to world effects only.
    prefab.localScale = effect.onBoard ? Vec3{1, 1, 1} : effect.scale;
    // Captured by value because the prefab outlives both the loader's loop and its local data: the
    // build step runs when a copy is made, and a captured reference would dangle by then.
    prefab.build = [effect, worldSortingOrder](GameObject& root) {
        Engine& engine = root.GetEngine();
        const std::string what = "the " + std::string(WorldEffectKindName(effect.kind)) + " effect";
        const Sprite* sprite = Picture(engine, effect.sprite);
        std::vector<const Clip*> clips;
        if (!effect.clip.empty()) clips.push_back(&RequireClip(engine, effect.clip, what));
        SpriteRenderer* renderer = nullptr;
        Image* picture = nullptr;
        if (effect.onBoard) {
            auto& rect = root.AddComponent<RectTransform>();
            rect.anchorMin = rect.anchorMax = {0, 0};
            rect.sizeDelta = effect.size;
            auto& image = root.AddComponent<Image>(sprite);
            // Board effects lie over the blocks, so a picture that took pointer events would keep
            // them from the blocks beneath.
            image.raycastTarget = false;
            image.preserveAspect = true;
        } else {
            auto& own = root.AddComponent<SpriteRenderer>(sprite);
            // One step above the child picture: with the default order of 50 the effect draws at
            // 51 and the child at 50.
            own.sortingOrder = worldSortingOrder + 1;
            if (effect.picture) {
                GameObject& child = engine.CreateObject("Picture", &root.transform);
                // Made without a sprite, since the picture is the caller's to supply. The pointer
                // is handed to WorldEffectAnimation below and stays null for effects that have no
                // child.
                renderer = &child.AddComponent<SpriteRenderer>();
                renderer->sortingOrder = worldSortingOrder;
                child.transform.localScale = {0.8f, 0.8f, 1};
            }
        }
        // Copied out before the list is moved into the player; reading the front clip within that
        // same call would depend on the order in which arguments are evaluated.
        const std::string first = clips.empty() ? std::string() : clips.front()->name;
        root.AddComponent<ClipPlayer>(std::move(clips), first);
        root.AddComponent<WorldEffectAnimation>(renderer, picture);
    };
    return prefab;
}

}  // namespace

// Stops at the first bad field, so a value that is returned has passed all the checks below.
// Fields guarded by Has keep their struct defaults when the file omits them.
EffectsData EffectsData::FromJson(const JsonAsset& asset, const ClipLibrary* clips) {
    OnlyFields(asset, "", {"effects", "worldSortingOrder", "birds", "clouds", "background", "cat"});
    EffectsData data;
    const auto& effects = asset.Array("/effects");
    // One flag per kind, because BuildWorldEffects has a single maker slot per kind and a second
    // entry would replace the first. A kind the file does not list is accepted.
    std::array<bool, WORLD_EFFECT_KIND_COUNT> seen{};
    for (std::size_t i = 0; i < effects.size(); ++i) {
        const std::string at = "/effects/" + std::to_string(i);
        OnlyFields(asset, at, {"kind", "clip", "sprite", "onBoard", "size", "scale", "picture", "poolSize"});
        EffectTemplateData effect;
        const std::string kind = asset.String(at + "/kind");
        const auto parsed = WorldEffectKindFromName(kind);
        if (!parsed)
            asset.Fail(at + "/kind", "unknown effect '" + kind +
                                         "' (expected Merge, Completion, FlightLanding, Repair, SlimeSaved or SlimeDying)");
        if (seen[static_cast<std::size_t>(*parsed)]) asset.Fail(at + "/kind", "the effect '" + kind + "' is listed twice");
        seen[static_cast<std::size_t>(*parsed)] = true;
        effect.kind = *parsed;
        effect.clip = ReadClip(asset, at + "/clip", clips);
        effect.sprite = asset.String(at + "/sprite");
        if (asset.Has(at + "/onBoard")) effect.onBoard = asset.Bool(at + "/onBoard");
        if (asset.Has(at + "/size")) {
            // The size is flat, so only x and y are kept, whatever z the array gives.
            const Vec3 size = ReadVec(asset, at + "/size", 0);
            effect.size = {size.x, size.y};
        }
        if (asset.Has(at + "/scale")) effect.scale = ReadVec(asset, at + "/scale", 1);
        if (asset.Has(at + "/picture")) effect.picture = asset.Bool(at + "/picture");
        // BuildWorldEffects sets the pool's limit to four times this number, so the largest
        // accepted value, 256, allows 1024 copies of one kind.
        effect.poolSize = asset.Int(at + "/poolSize", 1, 256);
        data.effects.push_back(std::move(effect));
    }
    if (asset.Has("/worldSortingOrder")) data.worldSortingOrder = asset.Int("/worldSortingOrder");
    data.birds = ReadGroup(asset, "/birds", clips);
    data.clouds = ReadGroup(asset, "/clouds", clips);

    OnlyFields(asset, "/background", {"sprite", "sortingOrder"});
    data.background.sprite = asset.String("/background/sprite");
    if (asset.Has("/background/sortingOrder")) data.background.sortingOrder = asset.Int("/background/sortingOrder");

    OnlyFields(asset, "/cat", {"sprite", "position", "scale", "sortingOrder", "clips", "moods", "sleepTint", "tintFade"});
    data.cat.sprite = asset.String("/cat/sprite");
    data.cat.position = ReadVec(asset, "/cat/position", 0);
    if (asset.Has("/cat/scale")) data.cat.scale = ReadVec(asset, "/cat/scale", 1);
    if (asset.Has("/cat/sortingOrder")) data.cat.sortingOrder = asset.Int("/cat/sortingOrder");
    if (asset.Has("/cat/sleepTint")) data.cat.sleepTint = ReadTint(asset, "/cat/sleepTint");
    if (asset.Has("/cat/tintFade")) data.cat.tintFade = Positive(asset, "/cat/tintFade");
    OnlyFields(asset, "/cat/clips", {"Idle", "Touch", "Sleep"});
    data.cat.idleClip = ReadClip(asset, "/cat/clips/Idle", clips);
    data.cat.touchClip = ReadClip(asset, "/cat/clips/Touch", clips);
    data.cat.sleepClip = ReadClip(asset, "/cat/clips/Sleep", clips);
    const auto& moods = asset.Array("/cat/moods");
    for (std::size_t i = 0; i < moods.size(); ++i) {
        const std::string at = "/cat/moods/" + std::to_string(i);
        OnlyFields(asset, at, {"trigger", "seconds"});
        CatMoodStep step{asset.String(at + "/trigger"), Positive(asset, at + "/seconds")};
        // These are the trigger names BuildCat registers with the Animator; a mood under another
        // name would have no trigger there.
        if (step.trigger != "Idle" && step.trigger != "Touch" && step.trigger != "Sleep")
            asset.Fail(at + "/trigger", "unknown mood '" + step.trigger + "' (expected Idle, Touch or Sleep)");
        data.cat.moods.push_back(std::move(step));
    }

    // Made last because each template needs worldSortingOrder, which is read after the effects.
    // Entry i belongs to effects[i], and BuildWorldEffects relies on that pairing.
    data.templates.reserve(data.effects.size());
    for (const EffectTemplateData& effect : data.effects) data.templates.push_back(MakeTemplate(effect, data.worldSortingOrder));
    return data;
}

void EffectsData::WarnMissingSprites(const SpriteLibrary& sprites) const {
    // An empty name means no picture is wanted and is skipped. Names already reported are not
    // remembered, so a sprite missing in two places is reported once for each pointer.
    const auto check = [&](const std::string& name, const std::string& pointer) {
        if (!name.empty() && !sprites.Find(name))
            Log::Warning(std::string(FILE_NAME) + ": " + pointer + ": no sprite named '" + name +
                         "' in assets/sprites; drawn without it");
    };
    for (std::size_t i = 0; i < effects.size(); ++i) check(effects[i].sprite, "/effects/" + std::to_string(i) + "/sprite");
    // Pair deduction turns both literals into const char*, so the two pairs share one type despite
    // the different string lengths, as the braced list requires.
    for (const auto& [group, at] : {std::pair{&birds, "/birds"}, std::pair{&clouds, "/clouds"}})
        for (std::size_t i = 0; i < group->sprites.size(); ++i)
            check(group->sprites[i], std::string(at) + "/sprites/" + std::to_string(i));
    check(background.sprite, "/background/sprite");
    check(cat.sprite, "/cat/sprite");
}

EffectsData EffectsBuilder::LoadEffectsData(const std::filesystem::path& assetRoot, const ClipLibrary* clips) {
    // The relative name is passed for messages, so errors read the same wherever the asset root
    // lies.
    return EffectsData::FromJson(JsonAsset::Load(assetRoot / FILE_NAME, FILE_NAME), clips);
}

WorldEffect& EffectsBuilder::BuildWorldEffects(Engine& engine, const EffectsData& data, GameObject* boardFrame) {
    GameObject& root = engine.CreateObject("WorldEffect");
    auto& facade = root.AddComponent<WorldEffect>();
    GameObject* boardLayer = nullptr;
    if (boardFrame) {
        // Last child of the frame: drawn over the blocks, under the popups.
        boardLayer = &engine.CreateObject("BoardEffects", &boardFrame->transform);
        boardLayer->AddComponent<RectTransform>().Stretch();
    }
    for (std::size_t i = 0; i < data.effects.size(); ++i) {
        const EffectTemplateData& effect = data.effects[i];
        // Skipped before any object is made, so the kind's slot in makers is not filled. Past this
        // line an onBoard effect is sure to have a boardLayer, which the parent choice below
        // depends on.
        if (effect.onBoard && !boardLayer) continue;
        // The templates' clips are checked here, when the scene is built, not when one plays.
        RequireClip(engine, effect.clip, "the " + std::string(WorldEffectKindName(effect.kind)) + " effect");
        const std::string name(WorldEffectKindName(effect.kind));
        GameObject& holder = engine.CreateObject(name + "Effects", &root.transform);
        auto& pool = holder.AddComponent<ObjectPoolMaker>();
        // With a poolSize of 4 the pool starts with 4 copies and is limited to 16. The prefab is
        // passed by address, so adding to data.templates afterwards could leave the pool with a
        // stale pointer.
        pool.objectPoolInfo = {effect.poolSize, effect.poolSize * 4, &data.templates[i],
                               effect.onBoard ? &boardLayer->transform : &holder.transform};
        auto& maker = holder.AddComponent<WorldEffectManager>(&pool);
        facade.makers[static_cast<std::size_t>(effect.kind)] = &maker;
    }
    // The named fields are copies of slots in makers, so they can only be set once the loop has
    // filled those slots.
    auto maker = [&](WorldEffectKind kind) { return facade.makers[static_cast<std::size_t>(kind)]; };
    facade.sparkle = maker(WorldEffectKind::Merge);
    facade.cleanPiece = maker(WorldEffectKind::Completion);
    facade.fix = maker(WorldEffectKind::Repair);
    facade.cleanGirl = maker(WorldEffectKind::SlimeSaved);
    facade.fixGirl = maker(WorldEffectKind::FlightLanding);
    return facade;
}

namespace {

// Works for a Group type that has a speed field and an AddPiece method. The formation flag selects
// the birds' V; without it the pieces form the clouds' row.
template <class Group>
Group& MakeGroup(Engine& engine, const DecoGroupData& data, const char* name, Transform& parent, bool formation) {
    GameObject& object = engine.CreateObject(name, &parent);
    auto& group = object.AddComponent<Group>();
    group.speed = data.speed;
    const Clip* clip = data.clip.empty() ? nullptr : &RequireClip(engine, data.clip, std::string("the ") + name);
    for (int32_t i = 0; i < data.count; ++i) {
        GameObject& piece = engine.CreateObject(std::string(name) + "Piece", &object.transform);
        // Integer division pairs the pieces off: indices 0 to 4 get ranks 0, 1, 1, 2, 2. With
        // spacing 2 in formation, piece 1 sits at (-2, -1.4), piece 2 at (2, -1.4) and piece 3 at
        // (-4, -2.8). In a row the height depends on i % 3 instead, so pieces 1, 2 and 3 lie at
        // heights 0.6, 1.2 and 0.
        const float rank = static_cast<float>((i + 1) / 2);
        // Even indices go to the right and odd ones to the left; piece 0 has rank 0, so its side
        // does not matter and it stays in the centre.
        const float side = i % 2 == 0 ? 1.0f : -1.0f;
        // Birds fly in a V behind the leader (the group's up axis is the heading); clouds
        // lie in a loose row across it.
        piece.transform.localPosition = formation ? Vec3{side * rank * data.spacing, -rank * data.spacing * 0.7f, 0}
                                                  : Vec3{side * rank * data.spacing, (i % 3) * data.spacing * 0.3f, 0};
        piece.transform.localScale = data.scale;
        // Sprites repeat in turn: two sprites over five pieces give 0, 1, 0, 1, 0.
        const std::string& spriteName = data.sprites[static_cast<std::size_t>(i) % data.sprites.size()];
        auto& renderer = piece.AddComponent<SpriteRenderer>(Picture(engine, spriteName));
        renderer.sortingOrder = data.sortingOrder;
        renderer.tintSteps = 32;  // the clouds' slow fade in a few tints, each drawn from a ready copy
        if (clip) piece.AddComponent<ClipPlayer>(std::vector<const Clip*>{clip}, clip->name);
        // Switched off once its components are in place, so a piece stays hidden until it is
        // activated.
        piece.SetActive(false);
        group.AddPiece(piece);
    }
    return group;
}

}  // namespace

DecoSpawner* EffectsBuilder::BuildDecorations(Engine& engine, const EffectsData& data) {
    // Checked before anything is created, so a later scene load adds no second spawner. The data
    // passed in is then ignored and the running spawner keeps its settings. Callers must be ready
    // for the null result.
    if (DecoSpawner::Current()) return nullptr;
    GameObject& root = engine.CreateObject("DecoSpawner");
    // Both groups hang under the spawner's object, so they persist together with it.
    auto& birds = MakeGroup<BirdDeco>(engine, data.birds, "Birds", root.transform, true);
    auto& clouds = MakeGroup<CloudDeco>(engine, data.clouds, "Clouds", root.transform, false);
    auto& spawner = root.AddComponent<DecoSpawner>(&birds, &clouds);
    spawner.birdSpawnTime = data.birds.spawnTime;
    spawner.cloudSpawnTime = data.clouds.spawnTime;
    return &spawner;
}

Background& EffectsBuilder::BuildBackground(Engine& engine, const EffectsData& data) {
    GameObject& root = engine.CreateObject("BackGround");
    const Camera* camera = Camera::Main(engine);
    // The orthographic size is half the view height, so a size of 5 gives 10 and puts the pieces
    // at y 0, 10 and 20. The camera must be built before the background: without one the height is
    // 0 and the pieces are not spread out.
    const float viewHeight = camera ? 2 * camera->orthographicSize : 0.0f;
    const Sprite* sprite = Picture(engine, data.background.sprite);
    std::array<Transform*, 3> pieces{};
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        GameObject& piece = engine.CreateObject("BG" + std::to_string(i + 1), &root.transform);
        piece.transform.localPosition = {0, viewHeight * static_cast<float>(i), 0};
        piece.AddComponent<SpriteRenderer>(sprite).sortingOrder = data.background.sortingOrder;
        pieces[i] = &piece.transform;
    }
    // Added last, so the component receives three filled pointers, ordered from the lowest piece
    // to the highest.
    return root.AddComponent<Background>(pieces);
}

CatAppearance& EffectsBuilder::BuildCat(Engine& engine, const EffectsData& data) {
    const CatData& cat = data.cat;
    GameObject& object = engine.CreateObject("Cat");
    object.transform.localPosition = cat.position;
    object.transform.localScale = cat.scale;
    auto& fur = object.AddComponent<SpriteRenderer>(Picture(engine, cat.sprite));
    fur.sortingOrder = cat.sortingOrder;
    // The JSON pointer serves as the description here, so a missing clip is reported against the
    // exact field that names it.
    const Clip& idle = RequireClip(engine, cat.idleClip, "/cat/clips/Idle");
    const Clip& touch = RequireClip(engine, cat.touchClip, "/cat/clips/Touch");
    const Clip& sleep = RequireClip(engine, cat.sleepClip, "/cat/clips/Sleep");
    object.AddComponent<ClipPlayer>(std::vector<const Clip*>{&idle, &touch, &sleep}, idle.name);
    // Each trigger maps to the name of a clip given to the player above, so the two lists must
    // change together. Only Touch sets the last flag.
    auto& animator = object.AddComponent<Animator>(std::vector<AnimatorTrigger>{
        {"Idle", idle.name, false}, {"Touch", touch.name, true}, {"Sleep", sleep.name, false}});
    auto& appearance = object.AddComponent<CatAppearance>(&animator, &fur);
    appearance.sleepTint = cat.sleepTint;
    appearance.tintFade = cat.tintFade;
    // The cycle works through the appearance made just above, which is why it is added after it.
    object.AddComponent<CatMoodCycle>(&appearance, cat.moods);
    return appearance;
}
