/*
 * Wires two buttons to two marks; each press shows one mark and hides the other, and a reference
 * left null is skipped.
 */
#include "sound/SettingOnOff.h"

#include "platform/GameObject.h"
#include "platform/ui/Button.h"

void SettingOnOff::Awake() {
    // Bound through the object's own class, so a subclass's override runs.
    if (fields.On) Listen(fields.On->onClick, [this] { OnClick(); });
    if (fields.Off) Listen(fields.Off->onClick, [this] { OffClick(); });
}

// Pressing the same button twice leaves the marks as they are.
void SettingOnOff::OnClick() {
    if (fields.OnCheck) fields.OnCheck->SetActive(true);
    if (fields.OffCheck) fields.OffCheck->SetActive(false);
}

void SettingOnOff::OffClick() {
    if (fields.OffCheck) fields.OffCheck->SetActive(true);
    if (fields.OnCheck) fields.OnCheck->SetActive(false);
}
