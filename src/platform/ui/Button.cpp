#include "platform/ui/Button.h"

bool Button::Press() {
    if (!CanPress()) return false;
    onClick.Invoke();
    return true;
}
