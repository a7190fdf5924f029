// The facade through which the game-session controller reaches the in-game UI.
#pragma once

#include <cstdint>

#include "platform/Component.h"

class EndPopup;
class ScoreView;
class WaveUI;

class UIManager : public Component {
public:
    struct Fields {
        ScoreView* scoreView = nullptr;
        EndPopup* EndUI = nullptr;
        ::WaveUI* WaveUI = nullptr;
    };
    explicit UIManager(Fields fields) : fields(fields) {}

    void Init(int32_t maxHealth);
    void HideUI();
    void ShowGameOverUI();
    void ShowWaveUI(int32_t wave);

    // The health the gauge was last set up for (the gauge itself comes with the health bar).
    int32_t InitialisedHealth() const { return initialisedHealth; }
    const Fields& Parts() const { return fields; }

private:
    Fields fields;
    int32_t initialisedHealth = 0;
};
