// A popup: a panel laid over the screen that is shown while its object is active.
// SettingPopup also pauses the run while it is open.
#pragma once

#include <vector>

#include "platform/Component.h"

class PopupObject : public Component {
public:
    virtual void ClosePopup();
    virtual void Show();

    bool IsOpen() const { return IsActive(); }

protected:
    bool IsActive() const;
};

class SettingPopup : public PopupObject {
public:
    SettingPopup();
    ~SettingPopup() override;

    void Show() override;

    // True while a pausing popup of the scene is open other than `except`: closing one of
    // two open popups must not resume the run the other still holds paused.
    static bool AnyOtherOpen(const SettingPopup* except);

private:
    static inline thread_local std::vector<SettingPopup*> all;
};
