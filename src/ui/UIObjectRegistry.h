// A scene-wide lookup from UIObjectKey to the marked scene objects, filled once when the
// registry wakes from every RegisterUIObject of the loaded scenes (inactive ones included).
// A second marker with a key already taken is refused with one error line; the rest still
// register. A second registry while one is live switches itself off and registers nothing.
#pragma once

#include <map>
#include <stdexcept>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "ui/UIObjectKey.h"

// Get of a key nothing registered.
class UIObjectKeyNotFound : public std::out_of_range {
public:
    using std::out_of_range::out_of_range;
};

class UIObjectRegistry : public Component {
public:
    static inline thread_local UIObjectRegistry* Instance = nullptr;

    void Awake() override;

    // The object registered under `key`; nullptr once it has been destroyed. A key nothing
    // registered throws UIObjectKeyNotFound.
    GameObject* Get(UIObjectKey key) const;
    // The same without the throw: nullptr for a missing key or a destroyed object.
    GameObject* TryGet(UIObjectKey key) const;
    bool Has(UIObjectKey key) const { return uiObjectMap.contains(key); }

private:
    void Register(UIObjectKey key, GameObject& obj);
    std::map<UIObjectKey, ObjectHandle> uiObjectMap;
};
