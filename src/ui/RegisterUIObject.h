// Marks its object for the UI object registry under a key.
#pragma once

#include "platform/Component.h"
#include "ui/UIObjectKey.h"

class RegisterUIObject : public Component {
public:
    explicit RegisterUIObject(UIObjectKey key = UIObjectKey::None) : key(key) {}
    UIObjectKey Key() const { return key; }

private:
    UIObjectKey key;
};
