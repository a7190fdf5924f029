#include "platform/ui/EventSystem.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace {

// Visits the tree under `object` in drawing order (parent first, children in order),
// skipping inactive objects.
template <class F>
void VisitDrawOrder(const GameObject& object, F&& visit) {
    if (!object.ActiveInHierarchy()) return;
    visit(object);
    for (const Transform* child : object.transform.Children()) VisitDrawOrder(child->GetGameObject(), visit);
}

}  // namespace

PointerHandler* EventSystem::Target::Get(const Engine& engine) const {
    if (!handler || !engine.Resolve(object) || !handler->IsActiveAndEnabled()) return nullptr;
    return dynamic_cast<PointerHandler*>(handler);
}

Graphic* EventSystem::RaycastGraphic(Vec2 position) const {
    canvases.clear();  // reused: a pointer event costs no allocation once warmed
    // The draw registry lists the live canvases in creation order, as a walk over the objects
    // meets them, so the hit test need not look at every object of the scene. An object's
    // first canvas stands for it: a second one on the same object is not hit.
    for (const Canvas* canvas : engine->Drawing().Canvases()) {
        const GameObject& object = canvas->GetGameObject();
        if (object.IsDestroyPending() || !object.ActiveInHierarchy() || object.GetComponent<Canvas>() != canvas)
            continue;
        // Only root canvases: a nested canvas is drawn as part of its parent's tree.
        const Transform* parent = object.transform.Parent();
        const bool nested = parent && parent->GetGameObject().GetComponent<RectTransform>();
        if (!nested) canvases.push_back(canvas);
    }
    // By sorting order, keeping the creation order of equals: an insertion sort, as the few
    // canvases need no more, and std::stable_sort takes a buffer from the heap at every call.
    for (std::size_t i = 1; i < canvases.size(); ++i)
        for (std::size_t j = i; j > 0 && canvases[j]->sortingOrder < canvases[j - 1]->sortingOrder; --j)
            std::swap(canvases[j], canvases[j - 1]);
    Graphic* hit = nullptr;
    for (const Canvas* canvas : canvases) {
        VisitDrawOrder(canvas->GetGameObject(), [&](const GameObject& object) {
            Graphic* graphic = object.GetComponent<Graphic>();
            if (!graphic || !graphic->raycastTarget || !graphic->IsActiveAndEnabled()) return;
            const RectTransform* rect = object.GetComponent<RectTransform>();
            if (rect && rect->ScreenRect().Contains(position)) hit = graphic;
        });
    }
    return hit;
}

Component* EventSystem::RaycastHandler(Vec2 position) const {
    Graphic* graphic = RaycastGraphic(position);
    if (!graphic) return nullptr;
    for (const Transform* at = &graphic->GetTransform(); at; at = at->Parent()) {
        for (const auto& component : at->GetGameObject().Components())
            if (component->IsActiveAndEnabled() && dynamic_cast<PointerHandler*>(component.get()))
                return component.get();
    }
    return nullptr;
}

EventSystem::Target EventSystem::TargetAt(Vec2 position) const {
    Component* handler = RaycastHandler(position);
    if (!handler) return {};
    return {handler->GetGameObject().Handle(), handler};
}

// The target's handler first, then every other live handler on the same object in component
// order (a button and the animator that decorates it both hear the press).
template <class F>
void EventSystem::ForEachHandler(const Target& target, F&& deliver) const {
    PointerHandler* first = target.Get(*engine);
    if (!first) return;
    deliver(*first);
    GameObject* object = engine->Resolve(target.object);
    if (!object) return;
    for (const auto& component : object->Components()) {
        if (component.get() == target.handler || !component->IsActiveAndEnabled()) continue;
        if (auto* other = dynamic_cast<PointerHandler*>(component.get())) {
            deliver(*other);
            if (!engine->Resolve(target.object)) return;  // a handler destroyed the object
        }
    }
}

void EventSystem::Hover(PointerState& state, const Target& now, const PointerEventData& data) {
    if (now.handler == state.hovered.handler && now.object == state.hovered.object) return;
    if (PointerHandler* old = state.hovered.Get(*engine)) old->OnPointerExit(data);
    state.hovered = now;
    if (PointerHandler* entered = now.Get(*engine)) entered->OnPointerEnter(data);
}

void EventSystem::Process(const Input& input) {
    if (!enabled) return;
    for (const PointerEvent& event : input.PointerEvents()) {
        const std::size_t index = std::min<std::size_t>(static_cast<std::size_t>(std::max(event.id, 0)), MAX_POINTERS - 1);
        PointerState& state = pointers[index];
        PointerEventData data{event.position, state.down ? state.pressPosition : event.position, event.id};
        const bool finger = event.id != 0;
        switch (event.type) {
            case PointerEvent::Type::Move: {
                if (finger && !state.down) break;
                Hover(state, TargetAt(event.position), data);
                break;
            }
            case PointerEvent::Type::Down: {
                const Target target = TargetAt(event.position);
                Hover(state, target, data);
                state.down = true;
                state.pressPosition = event.position;
                data.pressPosition = event.position;
                state.pressed = target;
                ForEachHandler(target, [&](PointerHandler& handler) { handler.OnPointerDown(data); });
                break;
            }
            case PointerEvent::Type::Up: {
                if (!state.down) break;
                state.down = false;
                const Target released = TargetAt(event.position);
                const Target pressed = state.pressed;
                state.pressed = {};
                if (pressed.Get(*engine)) {
                    ForEachHandler(pressed, [&](PointerHandler& handler) { handler.OnPointerUp(data); });
                    if (released.handler == pressed.handler && released.object == pressed.object)
                        ForEachHandler(pressed, [&](PointerHandler& handler) { handler.OnPointerClick(data); });
                }
                // A finger that lifts hovers nothing any more.
                Hover(state, finger ? Target{} : TargetAt(event.position), data);
                break;
            }
        }
    }
}
