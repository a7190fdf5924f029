// The facade through which the game-session controller reaches the in-game UI: the health
// bar, the saved count, the end popup and the wave banner. It also owns the back key (Esc
// closes an open popup, opens the pause popup during a run, or goes home from the end popup)
// and the settings key (O opens the settings popup as a tap on the gear does, and closes it).
// A hidden or minimised window opens the pause popup too.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/Component.h"

class Button;
class EndPopup;
class FastButton;
class HealthBar;
class NumberLabel;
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
        PopupObject* settingsPopup = nullptr;  // opened and closed by the settings key
        Button* settingsButton = nullptr;      // the gear the settings key presses
    };
    explicit UIManager(Fields fields) : fields(std::move(fields)) {}

    void Awake() override;
    void Update() override;
    // The window hidden or minimised: the run pauses as the back key pauses it, so the player
    // comes back to the pause popup.
    void PauseForHiddenWindow();

    void Init(int32_t maxHealth);
    void HideUI();
    void ShowGameOverUI();
    void ShowWaveUI(int32_t wave);

    // The back key: closes the open popup if there is one, else opens the pause popup while
    // the run is not over, or loads the title once it is. True if it changed something.
    bool Back();
    // The settings key: closes the settings popup when it is open; else, while no popup is
    // open and the gear can be pressed, presses it as a tap does. True if it changed something.
    bool SettingsKey();
    // The name of the open popup's object, or nullptr when none is open.
    const char* OpenPopup() const;

    // The health the gauge was last set up for.
    int32_t InitialisedHealth() const { return initialisedHealth; }
    const Fields& Parts() const { return fields; }

    // The HUD's numbers and its ×2 toggle, for the dump.
    struct Hud {
        NumberLabel* wave = nullptr;    // "WAVE 3"
        NumberLabel* health = nullptr;  // the number on the health bar
        NumberLabel* best = nullptr;    // "BEST 42"
        NumberLabel* points = nullptr;  // the run's points, shown while they are kept
        FastButton* fast = nullptr;
    };
    void SetHud(Hud parts) { hud = parts; }
    const Hud& HudParts() const { return hud; }

private:
    Fields fields;
    Hud hud;
    int32_t initialisedHealth = 0;
};
