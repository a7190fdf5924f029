/*
 * Keeps the icon as a handle and resolves it anew in each operation, so an icon destroyed
 * elsewhere is noticed and the call does nothing. CreateIcon must run before the other operations
 * have an effect.
 */
#include "ui/IconShower.h"

#include "platform/Engine.h"
#include "platform/render/Camera.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

GameObject* IconShower::Icon() const { return GetEngine().Resolve(icon); }

void IconShower::CreateIcon() {
    if (!IconPrefab) return;
    GameObject& made = GetEngine().Instantiate(*IconPrefab, IconHolder);
    // A new icon starts hidden, so it can be given its place and picture before Show.
    made.SetActive(false);
    icon = made.Handle();
    rectTransform = made.GetComponent<RectTransform>();
}

void IconShower::SetPosition(Vec3 worldPos) {
    GameObject* object = Icon();
    if (!object) return;
    const Engine& engine = GetEngine();
    const Camera* camera = Camera::Main(engine);
    // Without a main camera, the world x and y are used as the screen point.
    const Vec2 pixel = camera ? camera->WorldToScreenPoint(worldPos, engine.GetScreen()) : Vec2{worldPos.x, worldPos.y};
    if (auto* rect = object->GetComponent<RectTransform>())
        rect->SetScreenPoint(pixel);
    else
        object->transform.SetPosition({pixel.x, pixel.y, 0});
}

void IconShower::SetIconSprite(const Sprite* sprite) {
    if (GameObject* object = Icon())
        if (auto* image = object->GetComponent<Image>()) image->sprite = sprite;
}

void IconShower::Show() {
    if (GameObject* object = Icon()) object->SetActive(true);
}

void IconShower::Hide() {
    if (GameObject* object = Icon()) object->SetActive(false);
}

void IconShower::DestroyIcon() {
    if (GameObject* object = Icon()) GetEngine().Destroy(*object);
    // Clearing both makes a second call harmless and leaves no pointer into the destroyed object.
    icon = {};
    rectTransform = nullptr;
}
