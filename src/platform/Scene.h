// A loaded scene: the set of objects made by one scene builder. The persistent scene holds
// the objects marked to survive scene loads.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

class Engine;

class Scene {
public:
    Scene(std::string name, bool persistent, uint32_t loadNumber)
        : name(std::move(name)), persistent(persistent), loadNumber(loadNumber) {}

    const std::string& Name() const { return name; }
    bool IsPersistent() const { return persistent; }
    // Counts scene loads since the engine started; tells two loads of one scene apart.
    uint32_t LoadNumber() const { return loadNumber; }

private:
    std::string name;
    bool persistent;
    uint32_t loadNumber;
};

// Makes the objects of one scene. Builders may throw AssetError for broken data.
using SceneBuilder = std::function<void(Engine&)>;
