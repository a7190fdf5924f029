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

    // After a pausing popup closed (by its close button, its background, the back key):
    // resumes the run, unless another pausing popup is still open and holds it paused.
    static void ResumeUnlessOneIsOpen();

private:
    static inline thread_local std::vector<SettingPopup*> all;
};
