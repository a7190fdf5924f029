// The layout of a scene as its data file gives it: the camera, world sprites and a tree of
// UI elements with their rectangles, images and buttons. Read once at start-up; the scene
// builders turn it into objects. Sprites are named here and looked up when a scene is built.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/math/Math.h"
#include "ui/UIObjectKey.h"

class JsonAsset;

struct CameraLayout {
    float orthographicSize = 5;
    Vec3 position{0, 0, -10};

    static CameraLayout FromJson(const JsonAsset& asset, const std::string& pointer);
};

struct WorldSpriteLayout {
    std::string name;
    std::string sprite;
    std::string where;  // "FILE: /pointer" of the sprite name, for the warning when it is missing
    Vec3 position;
    Vec3 scale{1, 1, 1};
    Rgba color;
    int32_t sortingLayer = 0;
    int32_t sortingOrder = 0;

    static WorldSpriteLayout FromJson(const JsonAsset& asset, const std::string& pointer);
};

// A grid of equal tiles (the lane's placeholder ground): cell centres from `origin`, `cell`
// world units apart.
struct TileGridLayout {
    std::string name;
    std::string sprite;
    std::string where;
    Vec3 origin;
    int32_t columns = 1;
    int32_t rows = 1;
    float cell = 4;
    int32_t sortingOrder = 0;

    static TileGridLayout FromJson(const JsonAsset& asset, const std::string& pointer);
};

struct UiElementLayout {
    std::string name;
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 position;
    Vec2 size{100, 100};
    bool active = true;
    bool hasImage = false;
    std::string sprite;  // empty: a plain rectangle of the colour
    std::string where;
    Rgba color;
    bool preserveAspect = false;
    bool raycastTarget = true;
    bool button = false;
    int32_t focusOrder = 0;  // a button's place in the keyboard's focus order (lower first)
    bool focusable = true;   // false: the focus ring passes the button by
    std::optional<UIObjectKey> uiObjectKey;  // the element is marked for the UI object registry
    std::vector<UiElementLayout> children;

    static UiElementLayout FromJson(const JsonAsset& asset, const std::string& pointer);
    // This element or one under it with that name; nullptr if none.
    const UiElementLayout* Find(const std::string& elementName) const;
};

struct CanvasLayout {
    Vec2 referenceResolution{2340, 1080};
    float matchWidthOrHeight = 0.5f;
    int32_t sortingOrder = 0;
    UiElementLayout root;  // the panel the screen fitting scales

    static CanvasLayout FromJson(const JsonAsset& asset, const std::string& pointer);
    // Throws AssetError naming the file when an element the code wires is missing (or, with
    // `buttons`, is not a button).
    void Require(const JsonAsset& asset, const std::string& pointer, const std::vector<std::string>& names,
                 bool buttons) const;
};
