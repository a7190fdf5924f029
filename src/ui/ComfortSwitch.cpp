#include "ui/ComfortSwitch.h"

#include "platform/GameObject.h"
#include "platform/ui/Button.h"

void ComfortSwitch::Awake() {
    if (fields.onButton) Listen(fields.onButton->onClick, [this] { Set(false); });
    if (fields.offButton) Listen(fields.offButton->onClick, [this] { Set(true); });
}

// The popup shows the setting as it is when it opens (a QA command may have changed it).
void ComfortSwitch::OnEnable() { Show(fields.read && fields.read()); }

void ComfortSwitch::Set(bool on) {
    if (fields.write) fields.write(GetEngine(), on);
    Show(on);
}

void ComfortSwitch::Show(bool on) {
    if (fields.onButton) fields.onButton->GetGameObject().SetActive(on);
    if (fields.offButton) fields.offButton->GetGameObject().SetActive(!on);
}
