// The running count of saved slimes.
#pragma once

#include "platform/Component.h"

class Label;

class ScoreView : public Component {
public:
    explicit ScoreView(Label* saveSlimeText) : saveSlimeText(saveSlimeText) {}

    void Start() override;
    // Writes "0" without reading the player, so it needs neither a Player instance nor the
    // subscription made in Start.
    void Init();
    void SlimeCountUpdate();
    const Label* SaveSlimeText() const { return saveSlimeText; }

private:
    Label* saveSlimeText;
};
