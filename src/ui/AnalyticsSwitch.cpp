/*
 * Keeps two buttons in step with the stored opt-out flag, showing one and hiding the other. The
 * flag is the reverse of what Show takes, hence the negations.
 */
#include "ui/AnalyticsSwitch.h"

#include "analytics/AnalyticsConsent.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/ui/Button.h"

void AnalyticsSwitch::Awake() {
    if (OnButton) Listen(OnButton->onClick, [this] { Set(true); });
    if (OffButton) Listen(OffButton->onClick, [this] { Set(false); });
}

// Read again at each enabling, so a choice changed elsewhere is picked up.
void AnalyticsSwitch::OnEnable() { Show(!AnalyticsConsent::IsOptedOut(GetEngine().GetPreferences())); }

void AnalyticsSwitch::Set(bool optedOut) {
    AnalyticsConsent::SetOptedOut(GetEngine(), optedOut);
    Show(!optedOut);
}

void AnalyticsSwitch::Show(bool on) {
    if (OnButton) OnButton->GetGameObject().SetActive(on);
    if (OffButton) OffButton->GetGameObject().SetActive(!on);
}
