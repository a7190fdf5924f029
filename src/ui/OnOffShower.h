// Switches between two groups of objects: the on group shown and the off group hidden, or the
// other way round. Each group is handled in order, the second group last.
#pragma once

#include <vector>

#include "platform/Component.h"

class GameObject;

class OnOffShower : public Component {
public:
    OnOffShower(std::vector<GameObject*> onObjects = {}, std::vector<GameObject*> offObjects = {})
        : onObjects(std::move(onObjects)), offObjects(std::move(offObjects)) {}

    void Show(bool check) { check ? On() : Off(); }
    void On();
    void Off();

private:
    std::vector<GameObject*> onObjects;
    std::vector<GameObject*> offObjects;
};
