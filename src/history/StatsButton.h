// The title's stats button: opens the stats popup. It shows while the run history is kept,
// so a game that keeps none (the simulator, a QA script without `history on`) has no stats
// screen to offer.
#pragma once

#include "ui/PopupShowButton.h"

class RunHistory;

class StatsButton : public PopupShowButton {
public:
    StatsButton(Button* button, PopupObject* popup, RunHistory* history)
        : PopupShowButton(button, popup), history(history) {}

    void Awake() override;

private:
    void Follow();

    RunHistory* history;
};
