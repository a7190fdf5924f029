// The start-up scene's one component: when the scene starts it, it loads the next scene.
#pragma once

#include <string>

#include "platform/Component.h"

class AppInit : public Component {
public:
    explicit AppInit(std::string loadSceneName) : LoadSceneName(std::move(loadSceneName)) {}

    std::string LoadSceneName;

    void Start() override;
};
