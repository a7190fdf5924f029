// The summary shown when health runs out: slimes saved in this run, the wave reached and the
// best saved count ever, with a button that starts a new run.
#pragma once

#include "platform/Component.h"

class Button;
class Label;

class EndPopup : public Component {
public:
    struct Fields {
        Button* restartButton = nullptr;
        Label* waveText = nullptr;
        Label* slimeText = nullptr;
        Label* bestText = nullptr;
    };
    explicit EndPopup(Fields fields) : fields(fields) {}

    void Awake() override;
    void Show();
    void Hide();
    virtual void SetText();
    const Fields& Parts() const { return fields; }

protected:
    virtual void RestartGame();
    Fields fields;
};
