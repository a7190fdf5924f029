/*
 * Activates one group and deactivates the other, skipping null entries; an object in both ends
 * inactive after On, active after Off.
 */
#include "ui/OnOffShower.h"

#include "platform/GameObject.h"

namespace {
void SetAll(const std::vector<GameObject*>& objects, bool active) {
    for (GameObject* object : objects)
        if (object) object->SetActive(active);
}
}  // namespace

void OnOffShower::On() {
    SetAll(onObjects, true);
    SetAll(offObjects, false);
}

void OnOffShower::Off() {
    SetAll(onObjects, false);
    SetAll(offObjects, true);
}
