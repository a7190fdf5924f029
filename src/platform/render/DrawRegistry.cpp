/*
 * Keeps the three draw lists sorted as components enter and leave, and decides whether a listed
 * one shows. Enter and Leave both go through WithList, which picks the list by draw kind, and then
 * insert or erase by binary search. Being listed is not enough to be drawn: IsDrawn reads the
 * state that can change while a component stays listed, such as its sprite or its parent.
 */
#include "platform/render/DrawRegistry.h"

#include <algorithm>
#include <tuple>

#include "platform/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace {

// Creation order: the object's, then the component's within the object. Both numbers are
// fixed for a component's life, so a list sorted by them stays sorted.
bool Before(const Component& a, const Component& b) {
    return std::tuple(a.GetGameObject().Sequence(), a.Sequence()) <
           std::tuple(b.GetGameObject().Sequence(), b.Sequence());
}

template <class T>
void Insert(std::vector<const T*>& list, const T& item) {
    const auto at = std::lower_bound(list.begin(), list.end(), &item,
                                     [](const T* a, const T* b) { return Before(*a, *b); });
    // Entering twice is harmless: the search lands on the component itself and the list stays free
    // of duplicates.
    if (at != list.end() && *at == &item) return;
    list.insert(at, &item);
}

template <class T>
void Erase(std::vector<const T*>& list, const T& item) {
    // The search reads the sequence numbers of the item and its object, so both must still exist
    // when a component leaves.
    const auto at = std::lower_bound(list.begin(), list.end(), &item,
                                     [](const T* a, const T* b) { return Before(*a, *b); });
    // The search gives the first entry not before the item, which is another component or the end
    // when the item was never listed.
    if (at != list.end() && *at == &item) list.erase(at);
}

}  // namespace

DrawRegistry::DrawRegistry() {
    world.reserve(WORLD_CAPACITY);
    cameras.reserve(CAMERA_CAPACITY);
    canvases.reserve(CANVAS_CAPACITY);
}

bool DrawRegistry::IsDrawn(const Component& component) {
    const GameObject& object = component.GetGameObject();
    if (!component.IsActiveAndEnabled() || object.IsDestroyPending() || !object.ActiveInHierarchy()) return false;
    switch (component.GetDrawKind()) {
        case DrawKind::Sprite:
            return static_cast<const SpriteRenderer&>(component).sprite != nullptr;
        case DrawKind::Canvas: {
            const Transform* parent = object.transform.Parent();
            // Only the direct parent is looked at: a canvas under a plain object is a root even if
            // a UI object is further up.
            return !parent || !parent->GetGameObject().GetComponent<RectTransform>();
        }
        default:
            return true;
    }
}

// The lists hold different pointer types, so change must be callable with each of them; the
// generic lambdas in Enter and Leave are.
template <class Change>
void DrawRegistry::WithList(const Component& component, Change change) {
    switch (component.GetDrawKind()) {
        case DrawKind::Sprite:
        case DrawKind::Tilemap:
            change(world, component);
            break;
        case DrawKind::Camera:
            change(cameras, static_cast<const Camera&>(component));
            break;
        case DrawKind::Canvas:
            change(canvases, static_cast<const Canvas&>(component));
            break;
        default:
            break;
    }
}

void DrawRegistry::Enter(const Component& component) {
    WithList(component, [](auto& list, const auto& item) { Insert(list, item); });
}

void DrawRegistry::Leave(const Component& component) {
    WithList(component, [](auto& list, const auto& item) { Erase(list, item); });
}
