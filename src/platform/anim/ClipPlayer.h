// Plays animation clips on its object: an ordered list of clips (pointers into a
// ClipLibrary, which outlives the player), one playing at a time, and a default clip played
// each time the player is enabled. Players advance in frame step 3, after the tweens, in
// scaled time, only while active and enabled; a clip played during a frame first moves in
// the next one. A looping clip wraps; a non-looping one holds its last frame at the end.
//
// What a clip drives: scale → transform.localScale; colour → the object's SpriteRenderer,
// else its Graphic; sprite → the SpriteRenderer, else the Image; offset → added to the local
// position the object had when the clip started, which is put back when the clip stops
// (Stop, another Play, or the player being disabled); activation → the named children (the
// first of that name at any depth; a name the object lacks does nothing). A track the clip
// does not have leaves its value alone.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/anim/Clip.h"

class Graphic;
class Image;
class SpriteRenderer;

class ClipPlayer : public Component {
public:
    ClipPlayer() = default;
    // `defaultClip`: the name of one of `clips`, played on enable; empty for none.
    explicit ClipPlayer(std::vector<const Clip*> clips, std::string defaultClip = {});

    // Plays the clip of that name from its start (a playing one restarts). An unknown name
    // writes one error line and changes nothing.
    void Play(std::string_view name);
    // Stops the current clip where it is (the offset goes back); no clip is current after.
    void Stop();

    // A clip is current and has not reached its end (a looping one never does).
    bool IsPlaying() const { return current && playing; }
    // The clip last played, also while it holds its last frame; nullptr after Stop.
    const Clip* CurrentClip() const { return current; }
    // Seconds into the current clip.
    float PlayTime() const { return static_cast<float>(time); }
    // The length of the named clip of this player; 0, with an error line, if it has none.
    float ClipLength(std::string_view name) const;
    const std::vector<const Clip*>& Clips() const { return clips; }
    const Clip* DefaultClip() const { return defaultClip; }

    void OnEnable() override;
    void OnDisable() override;

    // Called by the engine's ClipRunner once per frame.
    void Advance(double deltaTime, uint64_t frame);

private:
    friend class ClipRunner;

    const Clip* Find(std::string_view name) const;
    void Apply(float at);
    void BindTargets();

    std::vector<const Clip*> clips;
    const Clip* defaultClip = nullptr;
    const Clip* current = nullptr;
    bool playing = false;
    double time = 0;
    uint64_t sinceFrame = 0;
    Vec3 basePosition{};
    std::vector<ObjectHandle> children;  // one per activation track of the current clip
    SpriteRenderer* spriteRenderer = nullptr;
    Graphic* graphic = nullptr;
    Image* image = nullptr;
    int32_t runnerIndex = -1;  // place in the engine's ClipRunner while enabled
};
