// A pooled object starts a new life each time it is taken from its pool and ends one each
// time it goes back. ObjectPool<T> calls PooledLife::Change(object) on both (before the take
// and return callbacks run), which drops the object's tweens (and its children's) without
// their completions, so nothing started in one life acts in the next.
//
// It applies when T is GameObject or has `GameObject& GetGameObject()` (every component
// does). A pool of some other type opts in by giving it that member, or its callbacks call
// PooledLife::End(gameObject) themselves.
#pragma once

#include <concepts>
#include <type_traits>

class GameObject;

namespace PooledLife {

void End(GameObject& object);

template <class T>
void Change(T* object) {
    if (!object) return;
    if constexpr (std::is_same_v<std::remove_cv_t<T>, GameObject>) {
        End(*object);
    } else if constexpr (requires { { object->GetGameObject() } -> std::convertible_to<GameObject&>; }) {
        End(object->GetGameObject());
    }
}

}  // namespace PooledLife
