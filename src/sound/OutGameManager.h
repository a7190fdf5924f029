// The shell manager: the persistent object that owns the audio player and the sound
// preferences, and the one way every other part of the game reaches the sound. The first one
// of the application run stays; a later scene's copy switches itself off and goes.
#pragma once

#include "platform/Component.h"
#include "platform/Engine.h"

class AudioPlayer;
class PlayerPrefManager;
class SoundOnOffButton;

class OutGameManager : public Component {
public:
    static inline thread_local OutGameManager* Instance = nullptr;
    static constexpr int TARGET_FRAME_RATE = 60;

    struct Fields {
        ::AudioPlayer* audioPlayer = nullptr;
        ::PlayerPrefManager* playerPrefManager = nullptr;
        SoundOnOffButton* SFX = nullptr;  // the effects switch of the same scene
        SoundOnOffButton* BGM = nullptr;  // the music switch of the same scene
    };
    OutGameManager() = default;
    explicit OutGameManager(Fields fields) { SetReferences(fields); }
    // The scene builder's wiring (the manager is made before what it refers to).
    void SetReferences(Fields fields);

    ::AudioPlayer* AudioPlayer() const { return audioPlayer; }
    ::PlayerPrefManager* PlayerPrefManager() const { return playerPrefManager; }
    // The frame in which this manager woke: the live shell keeps it across scene loads, so a
    // tester can see that the shell survived and was not made again.
    uint64_t AwakeFrame() const { return awakeFrame; }

    void Awake() override;
    // Loads the sound switches, sets up the audio player and shows the two switches; a
    // missing reference ends the sequence at that step.
    void Start() override;

private:
    uint64_t awakeFrame = 0;
    ::AudioPlayer* audioPlayer = nullptr;
    ::PlayerPrefManager* playerPrefManager = nullptr;
    // The switches belong to the scene that made this manager and go with it, so they are
    // held weakly: they read as absent after that scene is gone.
    ObjectRef<SoundOnOffButton> SFX;
    ObjectRef<SoundOnOffButton> BGM;
};
