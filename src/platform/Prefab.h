// A template scene object: a builder that makes a fresh object tree (its components wired)
// under a given parent, at the template's local placement. Copying a template is calling
// Engine::Instantiate with it.
#pragma once

#include <functional>
#include <string>

#include "platform/math/Math.h"

class GameObject;

struct Prefab {
    std::string name;
    Vec3 localPosition{};
    float localRotation = 0;
    Vec3 localScale{1, 1, 1};
    bool active = true;
    std::function<void(GameObject& root)> build;  // adds components and children to the root
};
