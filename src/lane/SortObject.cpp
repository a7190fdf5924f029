/*
 * Sets a sprite's drawing order from its height; without a SpriteRenderer nothing happens.
 */
#include "lane/SortObject.h"

#include "platform/GameObject.h"
#include "platform/render/SpriteRenderer.h"

void SortObject::SetSort() {
    if (auto* sprite = GetComponent<SpriteRenderer>())
        sprite->sortingOrder = SortingOrderAt(GetTransform().Position().y);
}
