// The full-area panel behind a popup: a click on it closes the popup (and resumes the run the
// popup paused, as its close button would). The delayed kind
// ignores clicks for the first second after it appears, so the tap that opened the popup
// cannot close it at once.
#pragma once

#include "platform/Component.h"
#include "platform/Routine.h"
#include "platform/ui/PointerHandler.h"

class GameObject;

class BackgroundPanel : public Component, public PointerHandler {
public:
    explicit BackgroundPanel(GameObject* popup) : popup(popup) {}

    void OnPointerClick(const PointerEventData&) override;

protected:
    GameObject* popup;
};

class DelayedBackgroundPanel : public BackgroundPanel {
public:
    static constexpr double DELAY_SECONDS = 1.0;

    using BackgroundPanel::BackgroundPanel;

    void OnEnable() override;
    void OnDisable() override;
    void OnPointerClick(const PointerEventData& data) override;

    bool Delaying() const { return show; }

private:
    Routine BackgroundPanelActiveAfterTime();
    bool show = false;
};
