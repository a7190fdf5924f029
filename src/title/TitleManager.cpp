/*
 * Sets the rate on Start and touches none of its references.
 */
#include "title/TitleManager.h"

#include "platform/Engine.h"

void TitleManager::Start() { GetEngine().SetTargetFrameRate(TARGET_FRAME_RATE); }
