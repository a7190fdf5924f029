/*
 * Remembers the three pieces and their heights in Awake so that Init can restore them after they
 * have moved or changed order.
 */
#include "effects/Background.h"

#include "platform/Engine.h"
#include "platform/Transform.h"
#include "platform/render/Camera.h"

void Background::Awake() {
    // The orthographic size is half the view's height: 5 gives 10. Without a main camera
    // viewHeight keeps its value.
    if (const Camera* camera = Camera::Main(GetEngine())) viewHeight = 2 * camera->orthographicSize;
    BG1_InitPos = bgs[0] ? bgs[0]->localPosition.y : 0.0f;
    BG2_InitPos = bgs[1] ? bgs[1]->localPosition.y : 0.0f;
    BG3_InitPos = bgs[2] ? bgs[2]->localPosition.y : 0.0f;
    BG1_Init = bgs[0];
    BG2_Init = bgs[1];
    BG3_Init = bgs[2];
}

// Needs Awake first: before it the saved pieces are null and would replace the ones in bgs.
void Background::Init() {
    startIndex = initStartIndex;
    endIndex = initEndIndex;
    bgs = {BG1_Init, BG2_Init, BG3_Init};
    const float heights[3] = {BG1_InitPos, BG2_InitPos, BG3_InitPos};
    for (std::size_t i = 0; i < bgs.size(); ++i)
        if (bgs[i]) bgs[i]->localPosition = {0, heights[i], 0};
}
