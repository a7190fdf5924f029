// The registry of scene builders by name; the engine loads a scene by its name.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Scene.h"

// Maps scene names to builders in sorted order; registering a name again replaces its builder.
class SceneManager {
public:
    void Register(std::string name, SceneBuilder builder) { builders[std::move(name)] = std::move(builder); }
    bool Has(std::string_view name) const { return builders.find(name) != builders.end(); }
    // Null for an unknown name. The pointer leads into the map, whose entries do not move when
    // others are added.
    const SceneBuilder* Find(std::string_view name) const {
        const auto found = builders.find(name);
        return found == builders.end() ? nullptr : &found->second;
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& [name, builder] : builders) names.push_back(name);
        return names;
    }

private:
    std::map<std::string, SceneBuilder, std::less<>> builders;
};
