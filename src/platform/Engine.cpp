#include "platform/Engine.h"

#include <algorithm>

#include "platform/CastCache.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Prefab.h"
#include "platform/Preferences.h"
#include "platform/audio/AudioSource.h"
#include "platform/Random.h"
#include "platform/RoutineRunner.h"
#include "platform/Scene.h"
#include "platform/SceneManager.h"
#include "platform/Storage.h"
#include "platform/anim/ClipLibrary.h"
#include "platform/anim/ClipRunner.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioLibrary.h"
#include "platform/input/Gamepad.h"
#include "platform/input/Input.h"
#include "platform/nav/NavMesh.h"
#include "platform/physics/Physics2D.h"
#include "platform/replay/ReplayRecorder.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/tween/TweenRunner.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/FocusNavigator.h"

Engine::Engine(EngineDef def)
    : fixedStep(def.fixedStep > 0 ? def.fixedStep : 1.0 / 60.0),
      assetDirectory(std::move(def.assetDirectory)),
      random(std::make_unique<Random>(def.seed)),
      routines(std::make_unique<RoutineRunner>(clock)),
      tweens(std::make_unique<TweenRunner>(*this)),
      clips(std::make_unique<ClipRunner>(clock)),
      navigation(std::make_unique<NavMesh>()),
      physics(std::make_unique<Physics2D>()),
      storage(std::make_unique<Storage>(std::move(def.dataDirectory))),
      preferences(std::make_unique<Preferences>()),
      sceneManager(std::make_unique<SceneManager>()),
      nullAudio(std::make_unique<NullAudioDevice>()),
      audio(nullAudio.get()),
      input(std::make_unique<Input>()),
      eventSystem(std::make_unique<EventSystem>(*this)),
      focus(std::make_unique<FocusNavigator>(*this)),
      gamepad(std::make_unique<Gamepad>()),
      sprites(std::make_unique<SpriteLibrary>()),
      sounds(std::make_unique<AudioLibrary>()),
      animations(std::make_unique<ClipLibrary>()),
      casts(std::make_unique<CastCache>()),
      persistentScene(std::make_unique<Scene>("DontDestroyOnLoad", true, 0)) {
    std::string error;
    const bool haveDirectory = storage->EnsureDataDirectory(&error);
    if (!haveDirectory) Log::Error(error);
    *preferences = Preferences(storage->DataDirectory() / "preferences.json");
    if (def.loadPreferences && haveDirectory) preferences->Load();
    objects.reserve(1024);
    components.reserve(4096);
    updating.reserve(4096);
    slots.reserve(1024);
    pendingDestroy.reserve(256);
}

Engine::~Engine() {
    // Every object goes, with its disable and destroy hooks, so class-wide registrations
    // are cleared before the engine's memory is. That includes objects whose destruction
    // was asked for but not yet carried out (no frame ended since).
    while (!objects.empty()) {
        std::vector<GameObject*> roots;
        for (auto& object : objects)
            if (!object->transform.Parent() && object->handle.generation != 0) roots.push_back(object.get());
        if (roots.empty()) break;
        for (GameObject* root : roots) DestroyNow(*root);
        CompactObjects();
    }
}

void Engine::LoadMedia() {
    if (assetDirectory.empty()) return;
    sprites->LoadFolder(assetDirectory / "sprites");
    sounds->LoadFolder(assetDirectory / "sounds");
    animations->LoadFolder(assetDirectory / "anim", *sprites);
}

void Engine::SetReplaying(bool value) {
    if (replaying == value) return;
    replaying = value;
    preferences->HoldWrites(value);
    OnReplayingChanged.Invoke();
}

void Engine::SetAudioDevice(AudioDevice* value) {
    AudioDevice* before = audio;
    audio = value ? value : nullAudio.get();
    if (!before || before == audio) return;
    // Sources playing when the device changes (a run handed from its re-simulation to the
    // window) take their looping clips over to the new one.
    for (Component* c : components)
        if (auto* source = dynamic_cast<AudioSource*>(c); source && c->live && !c->destroyed) source->MoveVoice(*before, *audio);
}

void Engine::SetTimeScale(float scale) { clock.timeScale = scale < 0 ? 0 : scale; }

// --- frames -------------------------------------------------------------------------------

void Engine::Step(double realDelta, bool draw) {
    if (realDelta < 0) realDelta = 0;
    inFrame = true;
    clock.unscaledDeltaTime = realDelta;
    clock.deltaTime = realDelta * clock.timeScale;
    clock.unscaledTime += realDelta;
    clock.time += clock.deltaTime;
    ++clock.frameCount;

    input->BeginFrame();
    gamepad->ApplyQueued(*input);    // 1
    backend->PollInput(*this);
    if (recorder) recorder->Capture(*this);
    eventSystem->Process(*input);
    focus->Process(*input);
    StartPending();                  // 2
    UpdateAll();
    routines->ResumeFrame();         // 3
    tweens->Advance();
    clips->Advance();
    audio->Update(clock);
    navigation->Update(static_cast<float>(clock.deltaTime));  // 4
    physics->Step();
    if (draw) backend->Render(*this);  // 5
    routines->ResumeEndOfFrame();    // 6
    FlushDestroys();
    if (pendingLoad) {
        const std::string name = std::move(*pendingLoad);
        pendingLoad.reset();
        PerformLoad(name);
    }
    inFrame = false;
}

void Engine::StartPending() {
    if (!startsPending) return;
    startsPending = false;
    // Components enabled by a Start in this pass start in this pass too (those before the
    // pass's position set the flag again and start in the next frame's pass).
    for (std::size_t i = 0; i < components.size(); ++i) {
        Component* c = components[i];
        if (c && c->live && !c->started && !c->destroyed) {
            c->started = true;
            c->Start();
        }
    }
}

namespace {

// For the list of updating components, kept sorted by sequence.
bool SequenceBefore(const Component* c, uint64_t sequence) { return c->Sequence() < sequence; }
bool SequenceAfter(uint64_t sequence, const Component* c) { return sequence < c->Sequence(); }

}  // namespace

// Every live, started component in creation order, each as the pass reaches it: an Update that
// switches a later component on or off has it updated or skipped in the same pass, as if the
// pass walked every component and asked each whether it is live. Components made in the pass
// wait for the next frame.
void Engine::UpdateAll() {
    const uint64_t madeBefore = creations;
    uint64_t seen = updatingChanges;
    uint64_t last = 0;  // the sequence of the component the pass is at
    for (std::size_t i = 0; i < updating.size();) {
        Component* c = updating[i];
        if (c->sequence > madeBefore) break;
        last = c->sequence;
        if (c->started && !c->destroyed) {
            c->Update();
            if (!c->updates) LeaveUpdates(*c);
        }
        if (seen == updatingChanges) {
            ++i;
            continue;
        }
        seen = updatingChanges;
        i = static_cast<std::size_t>(std::upper_bound(updating.begin(), updating.end(), last, SequenceAfter) -
                                     updating.begin());
    }
}

void Engine::JoinUpdates(Component& c) {
    if (!c.updates) return;
    const auto at = std::lower_bound(updating.begin(), updating.end(), c.sequence, SequenceBefore);
    if (at != updating.end() && *at == &c) return;
    updating.insert(at, &c);
    ++updatingChanges;
}

void Engine::LeaveUpdates(const Component& c) {
    const auto at = std::lower_bound(updating.begin(), updating.end(), c.sequence, SequenceBefore);
    if (at == updating.end() || *at != &c) return;
    updating.erase(at);
    ++updatingChanges;
}

// --- objects -------------------------------------------------------------------------------

GameObject& Engine::CreateObject(std::string name, Transform* parent) {
    Scene* scene = parent ? parent->GetGameObject().GetScene() : activeScene.get();
    if (!scene) scene = persistentScene.get();
    auto object = std::make_unique<GameObject>(*this, scene, std::move(name));
    GameObject& made = *object;

    uint32_t index;
    if (!freeSlots.empty()) {
        index = freeSlots.back();
        freeSlots.pop_back();
    } else {
        index = static_cast<uint32_t>(slots.size());
        slots.push_back({});
    }
    slots[index].object = &made;
    made.handle = {index, slots[index].generation};
    made.sequence = ++creations;
    objects.push_back(std::move(object));

    if (parent) {
        made.transform.parent = parent;
        parent->children.push_back(&made.transform);
    }
    return made;
}

GameObject& Engine::Instantiate(const Prefab& prefab, Transform* parent) {
    const std::size_t firstObject = objects.size();
    const std::size_t firstComponent = components.size();
    BeginConstruction();
    GameObject& root = CreateObject(prefab.name, parent);
    root.transform.localPosition = prefab.localPosition;
    root.transform.localRotation = prefab.localRotation;
    root.transform.localScale = prefab.localScale;
    root.activeSelf = prefab.active;
    if (prefab.build) prefab.build(root);
    EndConstruction(firstObject, firstComponent);
    return root;
}

void Engine::BeginConstruction() { ++constructionDepth; }

void Engine::EndConstruction(std::size_t firstObject, std::size_t firstComponent) {
    if (--constructionDepth > 0) return;
    // The finished tree wakes now, in creation order, unless a scene build is still going on
    // (the scene wakes as a whole when its builder returns).
    for (std::size_t i = firstComponent; i < components.size(); ++i) {
        Component* c = components[i];
        if (c && !c->awoken && !c->destroyed && c->owner->ActiveInHierarchy()) Wake(*c);
    }
    (void)firstObject;
}

Component& Engine::Attach(GameObject& owner, std::unique_ptr<Component> component) {
    Component& added = *component;
    added.owner = &owner;
    added.sequence = ++creations;
    owner.components.push_back(std::move(component));
    components.push_back(&added);
    if (constructionDepth == 0 && owner.ActiveInHierarchy() && !owner.destroyPending) Wake(added);
    return added;
}

void Engine::Wake(Component& c) {
    c.awoken = true;
    c.Awake();
    if (c.enabled && !c.live && !c.destroyed && c.owner->ActiveInHierarchy()) GoLive(c);
}

void Engine::Activate(Component& c) {
    if (c.destroyed) return;
    if (!c.awoken) {
        if (constructionDepth == 0) Wake(c);
        return;
    }
    if (c.enabled && !c.live) GoLive(c);
}

void Engine::Deactivate(Component& c) {
    if (c.live) EndLive(c);
    routines->StopAll(&c);
}

// A drawable is in the draw registry exactly while it is live. It goes in before its enable
// hook runs, so a hook that switches it off again takes it out again.
void Engine::GoLive(Component& c) {
    c.live = true;
    if (!c.started) startsPending = true;
    JoinUpdates(c);
    if (c.drawKind != DrawKind::None) drawing.Enter(c);
    c.OnEnable();
}

void Engine::EndLive(Component& c) {
    c.live = false;
    LeaveUpdates(c);
    if (c.drawKind != DrawKind::None) drawing.Leave(c);
    c.OnDisable();
}

template <class F>
void Engine::ForEachInTree(GameObject& root, F&& f, bool activeOnly) {
    if (activeOnly && !root.activeSelf) return;
    f(root);
    // Children may be added or removed by hooks; walk a stable index.
    for (std::size_t i = 0; i < root.transform.children.size(); ++i)
        ForEachInTree(root.transform.children[i]->GetGameObject(), f, activeOnly);
}

void Engine::OnHierarchyActiveChanged(GameObject& root, bool wasActive) {
    const bool nowActive = root.ActiveInHierarchy();
    if (nowActive == wasActive) return;
    // Only the part of the tree whose own flags are on changes state.
    const auto visit = [&](GameObject& object) {
        for (std::size_t i = 0; i < object.components.size(); ++i) {
            Component& c = *object.components[i];
            if (nowActive)
                Activate(c);
            else
                Deactivate(c);
        }
    };
    if (nowActive) {
        ForEachInTree(root, visit, true);
    } else {
        // The root's own flag may be off now: visit it, then the descendants that were on.
        visit(root);
        for (std::size_t i = 0; i < root.transform.children.size(); ++i)
            ForEachInTree(root.transform.children[i]->GetGameObject(), visit, true);
    }
}

void Engine::OnEnabledChanged(Component& c) {
    if (!c.awoken || c.destroyed || !c.owner->ActiveInHierarchy()) return;
    if (c.enabled && !c.live)
        GoLive(c);
    else if (!c.enabled && c.live)
        EndLive(c);
}

void Engine::Destroy(GameObject& object) {
    if (object.destroyPending) return;
    ForEachInTree(object, [](GameObject& o) { o.destroyPending = true; }, false);
    pendingDestroy.push_back(&object);
}

void Engine::FlushDestroys() {
    // A destroy hook may destroy more objects; they go in the same flush.
    for (std::size_t i = 0; i < pendingDestroy.size(); ++i) DestroyNow(*pendingDestroy[i]);
    pendingDestroy.clear();
    CompactObjects();
}

void Engine::DestroyNow(GameObject& root) {
    if (root.handle.generation == 0) return;  // already gone
    std::vector<GameObject*> tree;
    ForEachInTree(root, [&](GameObject& o) { tree.push_back(&o); }, false);
    for (GameObject* o : tree) {
        o->destroyPending = true;
        for (auto& c : o->components) Deactivate(*c);
    }
    for (GameObject* o : tree)
        for (auto& c : o->components) {
            if (c->destroyed) continue;
            c->destroyed = true;
            // A hook of the tree may have enabled it again after it was deactivated above.
            if (c->drawKind != DrawKind::None) drawing.Leave(*c);
            LeaveUpdates(*c);
            if (c->awoken) c->OnDestroy();
            routines->StopAll(c.get());
            for (auto& r : c->registrations)
                if (r.slot && *r.slot == r.value) *r.slot = nullptr;
        }
    if (Transform* parent = root.transform.parent) {
        auto& siblings = parent->children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), &root.transform), siblings.end());
        root.transform.parent = nullptr;
    }
    for (GameObject* o : tree) {
        Slot& slot = slots[o->handle.index];
        slot.object = nullptr;
        if (++slot.generation == 0) slot.generation = 1;
        freeSlots.push_back(o->handle.index);
        o->handle.generation = 0;
    }
    hasDeadObjects = true;
}

void Engine::CompactObjects() {
    if (!hasDeadObjects) return;
    // Components first: their objects are still alive to be asked.
    components.erase(std::remove_if(components.begin(), components.end(),
                                    [](const Component* c) { return !c || c->destroyed; }),
                     components.end());
    objects.erase(std::remove_if(objects.begin(), objects.end(),
                                 [](const std::unique_ptr<GameObject>& o) { return o->handle.generation == 0; }),
                  objects.end());
    hasDeadObjects = false;
}

void Engine::DontDestroyOnLoad(GameObject& object) {
    GameObject* root = &object;
    while (root->transform.Parent()) root = &root->transform.Parent()->GetGameObject();
    ForEachInTree(*root, [&](GameObject& o) { o.scene = persistentScene.get(); }, false);
}

ObjectHandle Engine::HandleOf(const Component& component) { return component.GetGameObject().Handle(); }

bool Engine::OwnerActiveInHierarchy(const Component& component) {
    return component.GetGameObject().ActiveInHierarchy();
}

GameObject* Engine::Resolve(ObjectHandle handle) const {
    if (handle.generation == 0 || handle.index >= slots.size()) return nullptr;
    const Slot& slot = slots[handle.index];
    if (slot.generation != handle.generation || !slot.object || slot.object->destroyPending) return nullptr;
    return slot.object;
}

GameObject* Engine::FindObject(std::string_view name) const {
    GameObject* inactive = nullptr;
    for (const auto& object : objects) {
        if (object->destroyPending || object->name != name) continue;
        if (object->ActiveInHierarchy()) return object.get();
        if (!inactive) inactive = object.get();
    }
    return inactive;
}

// --- scenes --------------------------------------------------------------------------------

bool Engine::LoadScene(std::string_view name) {
    if (!sceneManager->Has(name)) {
        Log::Error("Scene '" + std::string(name) + "' couldn't be loaded because it is not registered");
        return false;
    }
    pendingLoad = std::string(name);
    return true;
}

bool Engine::LoadSceneNow(std::string_view name) {
    if (!sceneManager->Has(name)) {
        Log::Error("Scene '" + std::string(name) + "' couldn't be loaded because it is not registered");
        return false;
    }
    PerformLoad(std::string(name));
    return true;
}

void Engine::PerformLoad(const std::string& name) {
    const SceneBuilder* builder = sceneManager->Find(name);
    if (!builder) return;

    // Unload: every root of the old scene goes, with its hooks.
    std::vector<GameObject*> roots;
    for (auto& object : objects)
        if (object->scene == activeScene.get() && !object->transform.Parent()) roots.push_back(object.get());
    for (GameObject* root : roots) DestroyNow(*root);
    // Destructions asked for since the last frame end (of surviving objects too) happen now.
    FlushDestroys();

    activeScene = std::make_unique<Scene>(name, false, ++sceneLoads);
    const std::size_t firstComponent = components.size();
    BeginConstruction();
    try {
        (*builder)(*this);
    } catch (...) {
        --constructionDepth;
        throw;
    }
    --constructionDepth;
    // Every component of the new scene wakes before any starts.
    for (std::size_t i = firstComponent; i < components.size(); ++i) {
        Component* c = components[i];
        if (c && !c->awoken && !c->destroyed && c->owner->ActiveInHierarchy()) Wake(*c);
    }
}

// --- application ---------------------------------------------------------------------------

void Engine::ApplicationPause(bool paused) {
    const std::size_t count = components.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = components[i];
        if (c && c->live && !c->destroyed) c->OnApplicationPause(paused);
    }
    if (!paused) return;
    // As at a quit: what the components stored reaches the disk before the process can be
    // killed in the background.
    preferences->Flush();
    if (recorder) recorder->Flush();
}

void Engine::Quit() {
    if (quitRequested) return;
    quitRequested = true;
    const std::size_t count = components.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = components[i];
        if (c && c->live && !c->destroyed) c->OnApplicationQuit();
    }
    preferences->Flush();
    if (recorder) recorder->Flush();
}
