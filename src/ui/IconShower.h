// Owns one icon, a UI picture copied from a template under a holder: places it on the screen
// over a world point, sets its picture, shows, hides and destroys it. The icon goes with its
// owner. Every operation before the icon exists (or after it is gone) does nothing.
#pragma once

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/math/Math.h"

class RectTransform;
class Transform;
struct Prefab;
struct Sprite;

class IconShower : public Component {
public:
    IconShower(const Prefab* IconPrefab = nullptr, Transform* IconHolder = nullptr)
        : IconPrefab(IconPrefab), IconHolder(IconHolder) {}

    const Prefab* IconPrefab = nullptr;
    Transform* IconHolder = nullptr;
    RectTransform* rectTransform = nullptr;

    virtual void Initialize() {}
    virtual void CreateIcon();
    virtual void SetPosition(Vec3 worldPos);
    virtual void SetIconSprite(const Sprite* sprite);

    void SetIconHolder(Transform* holder) { IconHolder = holder; }
    void Show();
    void Hide();
    void DestroyIcon();

    // The icon, or nullptr before it is made and once it is gone.
    GameObject* Icon() const;

    void OnDestroy() override { DestroyIcon(); }

protected:
    ObjectHandle icon;
};
