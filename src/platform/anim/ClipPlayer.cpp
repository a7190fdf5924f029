/*
 * Plays one clip at a time by sampling its tracks into the object's transform, components and
 * children. Play looks the clip up, binds what it drives and writes the first sample at once; each
 * later Advance moves the time and hands it to Apply. Stop takes the offset back and forgets the
 * clip, and Play runs it before starting another.
 */
#include "platform/anim/ClipPlayer.h"

#include <cmath>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/anim/ClipRunner.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"

namespace {

constexpr double EPSILON = 1e-7;  // absorbs the clock's rounding

// Searches depth first: a child's whole subtree comes before its next sibling, so a deep match
// under the first child beats a direct second child. The root itself is not tested.
GameObject* FindDescendant(const GameObject& root, std::string_view name) {
    for (const Transform* child : root.transform.Children()) {
        GameObject& object = child->GetGameObject();
        if (object.name == name) return &object;
        if (GameObject* deeper = FindDescendant(object, name)) return deeper;
    }
    return nullptr;
}

}  // namespace

ClipPlayer::ClipPlayer(std::vector<const Clip*> list, std::string defaultName) : clips(std::move(list)) {
    // Find reads the name of every entry, so null pointers must be gone before the first lookup.
    std::erase(clips, nullptr);
    if (defaultName.empty()) return;
    defaultClip = Find(defaultName);
    if (!defaultClip) Log::Error("ClipPlayer: the default clip '" + defaultName + "' is not one of its clips");
}

const Clip* ClipPlayer::Find(std::string_view name) const {
    for (const Clip* clip : clips)
        if (clip->name == name) return clip;
    return nullptr;
}

float ClipPlayer::ClipLength(std::string_view name) const {
    if (const Clip* clip = Find(name)) return clip->length;
    Log::Error("ClipPlayer on '" + GetGameObject().name + "': no clip named '" + std::string(name) + "'");
    return 0;
}

void ClipPlayer::OnEnable() {
    GetEngine().Clips().Add(*this);
    if (defaultClip) Play(defaultClip->name);
}

void ClipPlayer::OnDisable() {
    Stop();
    GetEngine().Clips().Remove(*this);
}

void ClipPlayer::Play(std::string_view name) {
    const Clip* clip = Find(name);
    if (!clip) {
        Log::Error("ClipPlayer on '" + GetGameObject().name + "': no clip named '" + std::string(name) + "'");
        return;
    }
    // Must come before localPosition is read below: with a base x of 10 and an offset of 3,
    // reading first would save 13 as the new base.
    Stop();
    current = clip;
    playing = true;
    time = 0;
    sinceFrame = GetEngine().GetTime().frameCount;
    basePosition = GetTransform().localPosition;
    BindTargets();
    Apply(0);
}

void ClipPlayer::Stop() {
    // Without an offset track the clip never moved the object, so a position set meanwhile by
    // other code is kept.
    if (current && !current->offset.empty()) GetTransform().localPosition = basePosition;
    current = nullptr;
    playing = false;
    time = 0;
    children.clear();
}

void ClipPlayer::BindTargets() {
    const GameObject& object = GetGameObject();
    spriteRenderer = object.GetComponent<SpriteRenderer>();
    graphic = object.GetComponent<Graphic>();
    image = object.GetComponent<Image>();
    children.clear();
    for (const ChildActivationTrack& track : current->active) {
        const GameObject* child = FindDescendant(object, track.child);
        // A name without a match still takes an empty handle, because Apply pairs children[i] with
        // clip.active[i].
        children.push_back(child ? child->Handle() : ObjectHandle{});
    }
}

void ClipPlayer::Advance(double deltaTime, uint64_t frame) {
    if (!current || !playing || sinceFrame >= frame) return;
    time += deltaTime;
    const double length = current->length;
    if (time + EPSILON >= length) {
        if (current->loop) {
            // Takes off all whole loops at once: with length 0.5, a time of 1.2 gives floor(2.4) =
            // 2 and leaves 0.2. EPSILON may count a loop that is a hair short, leaving a tiny
            // negative time, which the next line raises to 0.
            time -= length * std::floor((time + EPSILON) / length);
            if (time < 0) time = 0;
        } else {
            // The clip stays current, so its offset remains applied until Stop.
            time = length;
            playing = false;
        }
    }
    Apply(static_cast<float>(time));
}

void ClipPlayer::Apply(float at) {
    const Clip& clip = *current;
    Transform& transform = GetTransform();
    if (!clip.scale.empty())
        transform.localScale = clip.pulse && GetEngine().GetPresentation().reduceMotion
                                   ? clip.scale.back().value
                                   : ClipSampling::Linear(clip.scale, at);
    if (!clip.offset.empty()) transform.localPosition = basePosition + ClipSampling::Linear(clip.offset, at);
    if (!clip.color.empty()) {
        const Rgba color = ClipSampling::Linear(clip.color, at);
        if (spriteRenderer)
            spriteRenderer->color = color;
        else if (graphic)
            graphic->color = color;
    }
    if (!clip.sprite.empty()) {
        const Sprite* sprite = ClipSampling::Step(clip.sprite, at);
        if (spriteRenderer)
            spriteRenderer->sprite = sprite;
        else if (image)
            image->sprite = sprite;
    }
    // Activating a child can run its hooks, which could play another clip here: stop if so.
    for (std::size_t i = 0; i < clip.active.size() && current == &clip; ++i)
        if (GameObject* child = GetEngine().Resolve(children[i]))
            child->SetActive(ClipSampling::Step(clip.active[i].keys, at));
}
