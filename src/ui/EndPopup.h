// The summary shown when health runs out: slimes saved in this run, the wave reached and the
// best saved count ever, with a button that starts a new run and one that goes home. A run
// that beat the stored best also shows the "NEW BEST!" ribbon with its sound.
#pragma once

#include "platform/Component.h"

class Button;
class GameObject;
class Label;

class EndPopup : public Component {
public:
    struct Fields {
        Button* restartButton = nullptr;
        Label* waveText = nullptr;
        Label* slimeText = nullptr;
        Label* bestText = nullptr;
        // The way home and the new-best moment (its clips play when it is shown).
        Button* homeButton = nullptr;
        GameObject* newBest = nullptr;
    };
    static constexpr const char* HOME_SCENE = "Title";
    // Real seconds after it comes up in which its buttons take no tap and no key: keys and
    // taps meant for the board just before the end do not restart the run unseen.
    static constexpr double QUIET_SECONDS = 0.5;
    explicit EndPopup(Fields fields) : fields(fields) {}

    void Awake() override;
    void Show();
    void Hide();
    virtual void SetText();
    const Fields& Parts() const { return fields; }

    // Loads the title (its home button; the back key while it shows).
    void GoHome();
    // The popup shows the new-best moment.
    bool ShowsNewBest() const;

protected:
    virtual void RestartGame();
    void HoldTaps(GameObject& object, double until);
    void ShowNewBest(bool shown);
    Fields fields;
};
