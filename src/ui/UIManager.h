// The facade through which the game-session controller reaches the in-game UI: the health
// bar, the saved count, the end popup and the wave banner. It also owns the back key: Esc
// closes an open popup, or opens the pause popup during a run.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/Component.h"

class EndPopup;
class HealthBar;
class PopupObject;
class ScoreView;
class WaveUI;

class UIManager : public Component {
public:
    struct Fields {
        ScoreView* scoreView = nullptr;
        EndPopup* EndUI = nullptr;
        ::WaveUI* WaveUI = nullptr;
        HealthBar* healthBar = nullptr;
        PopupObject* pausePopup = nullptr;     // opened by the back key
        std::vector<PopupObject*> popups;      // closed by the back key, newest first
    };
    explicit UIManager(Fields fields) : fields(std::move(fields)) {}

    void Update() override;

    void Init(int32_t maxHealth);
    void HideUI();
    void ShowGameOverUI();
    void ShowWaveUI(int32_t wave);

    // The back key: closes the open popup if there is one, else opens the pause popup while
    // the run is not over. True if it changed something.
    bool Back();
    // The name of the open popup's object, or nullptr when none is open.
    const char* OpenPopup() const;

    // The health the gauge was last set up for.
    int32_t InitialisedHealth() const { return initialisedHealth; }
    const Fields& Parts() const { return fields; }

private:
    Fields fields;
    int32_t initialisedHealth = 0;
};
