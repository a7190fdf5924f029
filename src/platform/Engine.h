// The engine object: one per running game (tests make their own). It owns the clock, the
// routine runner, the random source, the scenes and their objects, the preferences, the
// storage and the backend. Its services are declared here only: include the header of each
// one a source uses (platform/Random.h for GetRandom(), platform/GameObject.h for objects).
//
// Frame order (Step), fixed and tested:
//   1. Input: the game controllers' queued changes become keys, then the backend turns
//      device events into input (and sets the screen size); application pause/resume and
//      quit notifications are delivered; a replay recorder takes the step's input; the event
//      system hands pointer events to the UI; the focus navigator moves the keyboard's focus
//      between buttons and presses the focused one.
//   2. Start for components that have not started yet, then Update of every active, enabled
//      component, in creation order.
//   3. Routines whose wait is over resume (scaled, real, next frame); tweens and animation
//      clips advance; the audio device ends voices that have played out.
//   4. Navigation agents move; trigger contacts that began this frame are delivered.
//   5. Drawing (left out of a step run with `draw` false).
//   6. End-of-frame routines resume; deferred destructions run; a pending scene load runs.
//
// The clock is the same in every mode: each step is one fixed step of real time (FixedStep(),
// 1/60 s), scaled by the time scale for game time, so a run's steps do not depend on the
// machine. Headless runs, QA scripts, screenshots and the simulator call StepFixed. The
// window's loop feeds the real time between display frames to a FixedStepClock, which says
// how many fixed steps are due (at most 5 in one display frame; real time beyond that is
// dropped, so a stall never snowballs); it runs them and draws in the last one only. A display
// frame with no step due draws nothing: the picture on screen is still the latest one. Every
// step polls the backend: the first step of a display frame takes the events that came since
// the last one, the catch-up steps after it only those that came while the earlier steps
// ran, so an event is applied at the start of the first step after it arrived. Without vsync
// the drawn frame is presented when it is due by the steps' clock, not as soon as it is drawn
// (SdlBackend::HoldPresents), so the presents keep a steady pace.
// A scene load destroys every object that does not survive loads, builds the new scene and
// wakes all of its components (creation order) before any of them starts.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Backend.h"
#include "platform/CastCache.h"
#include "platform/Event.h"
#include "platform/ObjectHandle.h"
#include "platform/Presentation.h"
#include "platform/Screen.h"
#include "platform/Time.h"
#include "platform/render/DrawRegistry.h"

class AudioDevice;
class AudioLibrary;
class ClipLibrary;
class ClipRunner;
class Component;
class EventSystem;
class FocusNavigator;
class Gamepad;
class GameObject;
class Input;
class NavMesh;
class NullAudioDevice;
class Physics2D;
class Preferences;
class Random;
class ReplayRecorder;
class RoutineRunner;
class Scene;
class SceneManager;
class SpriteLibrary;
class Storage;
class Transform;
class TweenRunner;
struct Prefab;

struct EngineDef {
    uint64_t seed = 0;
    std::filesystem::path dataDirectory;  // empty: the default per-user directory
    std::filesystem::path assetDirectory;
    double fixedStep = 1.0 / 60.0;        // seconds of one deterministic frame
    bool loadPreferences = true;          // read preferences.json from the data directory
};

class Engine {
public:
    explicit Engine(EngineDef def = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // --- services
    const Time& GetTime() const { return clock; }
    Random& GetRandom() { return *random; }
    RoutineRunner& Routines() { return *routines; }
    TweenRunner& Tweens() { return *tweens; }
    ClipRunner& Clips() { return *clips; }
    NavMesh& Navigation() { return *navigation; }
    Physics2D& Physics() { return *physics; }
    Storage& GetStorage() { return *storage; }
    Preferences& GetPreferences() { return *preferences; }
    SceneManager& Scenes() { return *sceneManager; }
    const std::filesystem::path& AssetDirectory() const { return assetDirectory; }
    void SetBackend(Backend* value) { backend = value ? value : &nullBackend; }
    Backend& GetBackend() const { return *backend; }
    // The sound device; the recording null device until a backend sets another. A device set
    // here must outlive the engine (sources stop their voices when the objects go).
    void SetAudioDevice(AudioDevice* value);
    AudioDevice& Audio() const { return *audio; }
    NullAudioDevice& NullAudio() { return *nullAudio; }
    Screen& GetScreen() { return screen; }
    const Screen& GetScreen() const { return screen; }
    Input& GetInput() { return *input; }
    // The replay recorder, if the run is recorded: it gets every step's input right after the
    // backend's poll and flushes with the application's pause and quit. Not owned; null: none.
    void SetRecorder(ReplayRecorder* value) { recorder = value; }
    ReplayRecorder* Recorder() const { return recorder; }
    // Re-simulating a recorded run (a replay, a Continue). What the run did outside the
    // simulation (the data files, the SDKs' records) happened when it was first played, so it
    // is held back: the preferences stay in memory unwritten, and the components that write
    // files or send records read this flag and listen to OnReplayingChanged. Ending it lets
    // the pending preferences be written at their next flush.
    bool Replaying() const { return replaying; }
    void SetReplaying(bool value);
    Event OnReplayingChanged;
    EventSystem& GetEventSystem() { return *eventSystem; }
    // What the drawing, tweens and clips present of the frame (reduced motion, text size).
    Presentation& GetPresentation() { return presentation; }
    const Presentation& GetPresentation() const { return presentation; }
    // The keyboard's and the gamepad's focus on the UI's buttons (platform/ui/FocusNavigator.h).
    FocusNavigator& Focus() { return *focus; }
    const FocusNavigator& Focus() const { return *focus; }
    // The game controllers, which play as keys (platform/input/Gamepad.h).
    Gamepad& GetGamepad() { return *gamepad; }
    const Gamepad& GetGamepad() const { return *gamepad; }
    // The cameras, canvases and renderers there are to draw, for the backend.
    const DrawRegistry& Drawing() const { return drawing; }
    SpriteLibrary& Sprites() { return *sprites; }
    const SpriteLibrary& Sprites() const { return *sprites; }
    AudioLibrary& Sounds() { return *sounds; }
    const AudioLibrary& Sounds() const { return *sounds; }
    // The animation clips of assets/anim; they outlive every player (declared before the
    // objects, so destroyed after them).
    ClipLibrary& Animations() { return *animations; }
    const ClipLibrary& Animations() const { return *animations; }
    // Indexes the sprites (sprites/) and sounds (sounds/) and loads the animation clips
    // (anim/) of the asset directory; throws
    // AssetError naming a broken file. Call once, before the first scene loads.
    void LoadMedia();

    void SetTimeScale(float scale);
    float TimeScale() const { return clock.timeScale; }
    void SetTargetFrameRate(int fps) { targetFrameRate = fps; }
    int TargetFrameRate() const { return targetFrameRate; }
    double FixedStep() const { return fixedStep; }

    // --- frames
    // Runs one frame of `realDelta` real seconds (scaled by the time scale for game time);
    // with `draw` false the backend is not asked to draw it.
    void Step(double realDelta, bool draw = true);
    void StepFixed() { Step(fixedStep); }
    bool InFrame() const { return inFrame; }

    // --- objects
    GameObject& CreateObject(std::string name, Transform* parent = nullptr);
    GameObject& Instantiate(const Prefab& prefab, Transform* parent = nullptr);
    // Destroys the object and its children at the end of the frame.
    void Destroy(GameObject& object);
    // Moves the object's root to the persistent scene, which survives scene loads.
    void DontDestroyOnLoad(GameObject& object);
    GameObject* Resolve(ObjectHandle handle) const;
    // The first object with that name, preferring active ones; nullptr if none.
    GameObject* FindObject(std::string_view name) const;
    template <class T>
    T* FindComponent(bool includeInactive = false) const;
    const std::vector<std::unique_ptr<GameObject>>& Objects() const { return objects; }
    // The remembered answers of the component lookups' casts (platform/CastCache.h).
    CastCache& Casts() const { return *casts; }

    // --- scenes
    // Loads the named scene at the end of the current frame (called between frames: at the end
    // of the next frame). False, with an error line, if no scene has that name.
    bool LoadScene(std::string_view name);
    // Loads now; for start-up and tests, never from inside a frame.
    bool LoadSceneNow(std::string_view name);
    const Scene* ActiveScene() const { return activeScene.get(); }
    const Scene& PersistentScene() const { return *persistentScene; }

    // --- application notifications (delivered to active, enabled components)
    void ApplicationPause(bool paused);
    // The window was hidden or minimised (after the application's pause it brings): a run
    // under way pauses under its pause popup, through OnWindowHidden. Losing the focus alone
    // pauses the application, not the run.
    void WindowHidden() { OnWindowHidden.Invoke(); }
    Event OnWindowHidden;
    // Delivers the quit hook once and marks the engine as quitting; the caller's loop ends.
    void Quit();
    bool QuitRequested() const { return quitRequested; }

    // --- used by GameObject, Transform and Component
    Component& Attach(GameObject& owner, std::unique_ptr<Component> component);
    void OnHierarchyActiveChanged(GameObject& root, bool wasActive);
    void OnEnabledChanged(Component& component);
    // The handle of the component's object (for ObjectRef, without the object's header).
    static ObjectHandle HandleOf(const Component& component);

private:
    struct Slot {
        GameObject* object = nullptr;
        uint32_t generation = 1;
    };

    void BeginConstruction();
    void EndConstruction(std::size_t firstObject, std::size_t firstComponent);
    void Wake(Component& component);
    void Activate(Component& component);
    void Deactivate(Component& component);
    void GoLive(Component& component);
    void EndLive(Component& component);
    void StartPending();
    void UpdateAll();
    void JoinUpdates(Component& component);
    void LeaveUpdates(const Component& component);
    void FlushDestroys();
    void DestroyNow(GameObject& root);
    void CompactObjects();
    void PerformLoad(const std::string& name);
    template <class F>
    void ForEachInTree(GameObject& root, F&& f, bool activeOnly);
    // For FindComponent: whether the component's object is active in the hierarchy.
    static bool OwnerActiveInHierarchy(const Component& component);

    // The services live behind pointers, so this header needs only their names; they are made
    // with the engine and never replaced. The clock and the screen, small and read all the
    // time, stay in place.
    Time clock;
    double fixedStep;
    std::filesystem::path assetDirectory;
    std::unique_ptr<Random> random;
    std::unique_ptr<RoutineRunner> routines;
    std::unique_ptr<TweenRunner> tweens;
    std::unique_ptr<ClipRunner> clips;
    std::unique_ptr<NavMesh> navigation;
    std::unique_ptr<Physics2D> physics;
    std::unique_ptr<Storage> storage;
    std::unique_ptr<Preferences> preferences;
    std::unique_ptr<SceneManager> sceneManager;
    NullBackend nullBackend;
    Backend* backend = &nullBackend;
    ReplayRecorder* recorder = nullptr;
    bool replaying = false;
    Presentation presentation;
    std::unique_ptr<NullAudioDevice> nullAudio;
    AudioDevice* audio = nullptr;  // the null device until a backend sets another
    Screen screen;
    std::unique_ptr<Input> input;
    std::unique_ptr<EventSystem> eventSystem;
    std::unique_ptr<FocusNavigator> focus;
    std::unique_ptr<Gamepad> gamepad;
    std::unique_ptr<SpriteLibrary> sprites;
    std::unique_ptr<AudioLibrary> sounds;
    std::unique_ptr<ClipLibrary> animations;
    std::unique_ptr<CastCache> casts;  // before the objects, which keep a pointer to it
    DrawRegistry drawing;  // before the objects, whose destruction takes their components out
    int targetFrameRate = -1;

    std::unique_ptr<Scene> persistentScene;
    std::unique_ptr<Scene> activeScene;
    uint32_t sceneLoads = 0;
    std::optional<std::string> pendingLoad;

    std::vector<std::unique_ptr<GameObject>> objects;  // creation order
    std::vector<Component*> components;                // creation order; destroyed ones until compaction
    // The live components that UpdateAll calls, in creation order (by sequence): all but those
    // whose class turned out to have no Update of its own (Component.h). Most components of a
    // scene are on pooled objects that wait switched off, or have no Update.
    std::vector<Component*> updating;
    uint64_t updatingChanges = 0;  // entries and exits so far, for UpdateAll to find its place again
    std::vector<Slot> slots;
    std::vector<uint32_t> freeSlots;
    std::vector<GameObject*> pendingDestroy;
    bool hasDeadObjects = false;
    uint64_t creations = 0;  // objects and components made so far: their sequence numbers

    int constructionDepth = 0;
    bool inFrame = false;
    // A component went live without having started since the last pass of StartPending: only
    // then can that pass find one to start (most frames it would walk every component for none).
    bool startsPending = true;
    bool quitRequested = false;
};

template <class T>
T* Engine::FindComponent(bool includeInactive) const {
    for (Component* c : components) {
        if (!c) continue;
        auto* typed = casts->As<T>(*c);
        if (typed && (includeInactive || OwnerActiveInHierarchy(*c))) return typed;
    }
    return nullptr;
}

// A weak reference to a component on a scene object: reads as absent once the object is
// destroyed. Keep these, never raw pointers, in routines and callbacks that outlive a frame.
template <class T>
class ObjectRef {
public:
    ObjectRef() = default;
    explicit ObjectRef(T* component)
        : engine(component ? &component->GetEngine() : nullptr),
          handle(component ? Engine::HandleOf(*component) : ObjectHandle{}),
          target(component) {}

    T* Get() const { return engine && engine->Resolve(handle) ? target : nullptr; }
    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const { return Get(); }

private:
    Engine* engine = nullptr;
    ObjectHandle handle;
    T* target = nullptr;
};
