// The background of three stacked pieces; Init() puts them back to the order and heights they
// had when the background woke (x and z back to 0).
#pragma once

#include <array>
#include <cstdint>

#include "platform/Component.h"

class Transform;

class Background : public Component {
public:
    explicit Background(std::array<Transform*, 3> bgs = {}) : bgs(bgs) {}

    float viewHeight = 0;
    int32_t startIndex = 0;
    int32_t endIndex = 2;
    std::array<Transform*, 3> bgs{};
    float BG1_InitPos = 0, BG2_InitPos = 0, BG3_InitPos = 0;
    int32_t initStartIndex = 0;
    int32_t initEndIndex = 2;
    Transform* BG1_Init = nullptr;
    Transform* BG2_Init = nullptr;
    Transform* BG3_Init = nullptr;

    void Awake() override;
    void Init();
};
