// The base of every scene component, and the lifecycle contract the game relies on.
//
// Hooks, in the order the engine calls them:
//   Awake()          once, when the component's object is first active in the hierarchy.
//                    When a scene loads, every component of it wakes (in creation order)
//                    before any of them starts. An object made while the scene is waking
//                    or running (a pool's pre-fill) wakes at once, when it is made.
//   OnEnable()       after Awake, and each time the component becomes active and enabled.
//                    A drawable (camera, canvas, sprite or tile map renderer) enters the
//                    engine's draw registry just before it, and leaves it with OnDisable or
//                    when it is destroyed (platform/render/DrawRegistry.h).
//   Start()          once, before the component's first Update (frame step 2).
//   Update()         every frame while active and enabled (frame step 2). A class without
//                    an Update of its own is called once: the base's marks the component as
//                    having none, and the engine leaves it out of later frames. An override
//                    therefore never calls Component::Update.
//   OnDisable()      each time it stops being active and enabled; deactivating the object
//                    also ends the routines the component started.
//   OnDestroy()      once, when its object is destroyed (deferred to the end of the frame)
//                    or its scene is unloaded; only for components that woke.
//   OnTriggerEnter2D(other)     a contact of a collider on this object with `other` began this
//                    frame (step 4); see platform/physics/Physics2D.h.
//   OnApplicationPause(paused)  the application lost (true) or regained (false) the focus.
//   OnApplicationQuit()         the application is about to quit.
// The full frame order is written at the top of Engine.h.
#pragma once

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/Event.h"
#include "platform/Routine.h"
#include "platform/RoutineRunner.h"
#include "platform/render/DrawKind.h"

class Engine;
class GameObject;
class Transform;
class Collider2D;

class Component {
public:
    Component() = default;
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() { updates = false; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter2D(Collider2D& /*other*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

    GameObject& GetGameObject() const { return *owner; }
    Transform& GetTransform() const;
    Engine& GetEngine() const;

    bool Enabled() const { return enabled; }
    void SetEnabled(bool value);
    // Active in the hierarchy, enabled, and woken.
    bool IsActiveAndEnabled() const { return live; }
    bool HasStarted() const { return started; }
    // How the drawing backend draws this component (None for most).
    DrawKind GetDrawKind() const { return drawKind; }
    // The component's place in attach order: later components have larger numbers.
    uint64_t Sequence() const { return sequence; }

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;

    // Starts a timed routine owned by this component (see Routine.h).
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();

protected:
    // Subscribes `handler` to `event` for this component's life: the subscription ends when
    // the component is destroyed, so a handler that calls back into it is never called after.
    void Listen(Event& event, Event::Handler handler) { subscriptions.push_back(event.Subscribe(std::move(handler))); }
    // For the drawable classes: tags the component with what the backend draws it as.
    explicit Component(DrawKind kind) : drawKind(kind) {}

    // Registers this component in a class-wide `Instance` slot. The slot is cleared when the
    // component is destroyed, if it still holds this component.
    // For a component that lives for the whole application run: the first copy registers in
    // `slot` and survives scene loads; a later copy switches its object off at once (nothing
    // else on it wakes or starts) and destroys it at the end of the frame. True for the first.
    template <class T>
    bool KeepFirstInstance(T*& slot) {
        if (!SurviveLoadsUnlessDuplicate(slot != nullptr)) return false;
        RegisterInstance(slot);
        return true;
    }

    template <class T>
    void RegisterInstance(T*& slot) {
        slot = static_cast<T*>(this);
        for (auto& r : registrations)
            if (!r.slot) {
                r = {reinterpret_cast<void**>(&slot), static_cast<void*>(slot)};
                return;
            }
    }

private:
    friend class Engine;
    friend class GameObject;
    friend class RoutineRunner;

    struct Registration {
        void** slot = nullptr;
        void* value = nullptr;
    };

    GameObject* owner = nullptr;
    uint64_t sequence = 0;
    DrawKind drawKind = DrawKind::None;
    bool enabled = true;
    bool awoken = false;
    bool live = false;  // OnEnable delivered and no OnDisable since
    bool started = false;
    bool destroyed = false;
    bool updates = true;  // false once the base's Update ran: the class has none of its own
    uint32_t routineCount = 0;
    std::array<Registration, 2> registrations{};
    std::vector<Event::Subscription> subscriptions;
    bool SurviveLoadsUnlessDuplicate(bool duplicate);
};
