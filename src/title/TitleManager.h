// The title scene's manager: keeps the frame rate at 60 whenever a title scene starts. Its
// references to the score text and the two switches are scene data that no code reads.
#pragma once

#include "platform/Component.h"

class Label;
class SoundOnOffButton;

class TitleManager : public Component {
public:
    static constexpr int TARGET_FRAME_RATE = 60;

    Label* scoreText = nullptr;
    SoundOnOffButton* bgm = nullptr;
    SoundOnOffButton* sfx = nullptr;

    void Start() override;
};
