/*
 * Reads a scene's JSON into plain layout structs, checking values on the way so that the builders
 * can use them without checks of their own. Optional members fall back to a default when absent,
 * while malformed or out-of-range ones end in asset.Fail with the pointer of the field. Elements
 * are read recursively into a tree that owns its children by value. After loading, Require checks
 * that the names the code depends on are present in that tree.
 */
#include "scenes/SceneLayout.h"

#include "platform/JsonAsset.h"

namespace {

float Number(const JsonAsset& asset, const std::string& at, float fallback) {
    return asset.Has(at) ? asset.Float(at) : fallback;
}

// The length is checked before the items are read, so a list of one or three numbers is refused
// rather than cut or padded.
Vec2 ReadVec2(const JsonAsset& asset, const std::string& at, Vec2 fallback) {
    if (!asset.Has(at)) return fallback;
    const auto& list = asset.Array(at);
    if (list.size() != 2) asset.Fail(at, "expected [x, y]");
    return {asset.Float(at + "/0"), asset.Float(at + "/1")};
}

// With two numbers, z comes from the fallback, not from zero: a camera position of [1, 2] becomes
// (1, 2, -10), and a scale of [2, 2] keeps its z of 1.
Vec3 ReadVec3(const JsonAsset& asset, const std::string& at, Vec3 fallback) {
    if (!asset.Has(at)) return fallback;
    const auto& list = asset.Array(at);
    if (list.size() != 2 && list.size() != 3) asset.Fail(at, "expected [x, y] or [x, y, z]");
    return {asset.Float(at + "/0"), asset.Float(at + "/1"), list.size() == 3 ? asset.Float(at + "/2") : fallback.z};
}

// An absent colour gives a default Rgba; a list of three numbers is opaque, its alpha set to 1.
Rgba ReadColor(const JsonAsset& asset, const std::string& at) {
    if (!asset.Has(at)) return {};
    const auto& list = asset.Array(at);
    if (list.size() != 3 && list.size() != 4) asset.Fail(at, "expected [r, g, b] or [r, g, b, a]");
    Rgba color{asset.Float(at + "/0"), asset.Float(at + "/1"), asset.Float(at + "/2"),
               list.size() == 4 ? asset.Float(at + "/3") : 1.0f};
    // Components are fractions, not bytes: [255, 0, 0] is refused at its first number.
    for (float c : {color.r, color.g, color.b, color.a})
        if (c < 0 || c > 1) asset.Fail(at, "expected colour components from 0 to 1");
    return color;
}

}  // namespace

CameraLayout CameraLayout::FromJson(const JsonAsset& asset, const std::string& pointer) {
    CameraLayout camera;
    // Read without a Has check, unlike the position: the struct's default of 5 is no fallback for
    // the data.
    camera.orthographicSize = asset.Float(pointer + "/orthographicSize");
    // Written as a negated comparison so that a NaN is refused along with zero and negative
    // numbers.
    if (!(camera.orthographicSize > 0)) asset.Fail(pointer + "/orthographicSize", "expected a positive number");
    camera.position = ReadVec3(asset, pointer + "/position", camera.position);
    return camera;
}

WorldSpriteLayout WorldSpriteLayout::FromJson(const JsonAsset& asset, const std::string& pointer) {
    WorldSpriteLayout sprite;
    sprite.name = asset.String(pointer + "/name");
    sprite.sprite = asset.String(pointer + "/sprite");
    // The pointer is kept as text because the sprite is looked up only at build time, when the
    // asset is no longer at hand to name the field.
    sprite.where = asset.Name() + ": " + pointer + "/sprite";
    sprite.position = ReadVec3(asset, pointer + "/position", {});
    sprite.scale = ReadVec3(asset, pointer + "/scale", {1, 1, 1});
    sprite.color = ReadColor(asset, pointer + "/color");
    sprite.sortingLayer = asset.Has(pointer + "/sortingLayer") ? asset.Int(pointer + "/sortingLayer") : 0;
    sprite.sortingOrder = asset.Has(pointer + "/sortingOrder") ? asset.Int(pointer + "/sortingOrder") : 0;
    return sprite;
}

TileGridLayout TileGridLayout::FromJson(const JsonAsset& asset, const std::string& pointer) {
    TileGridLayout grid;
    grid.name = asset.String(pointer + "/name");
    grid.sprite = asset.String(pointer + "/sprite");
    grid.where = asset.Name() + ": " + pointer + "/sprite";
    grid.origin = ReadVec3(asset, pointer + "/origin", {});
    // Each tile becomes an object of its own, so these bounds hold a grid to at most 64 × 64 =
    // 4096 objects.
    grid.columns = asset.Int(pointer + "/columns", 1, 64);
    grid.rows = asset.Int(pointer + "/rows", 1, 64);
    grid.cell = asset.Float(pointer + "/cell");
    if (!(grid.cell > 0)) asset.Fail(pointer + "/cell", "expected a positive number");
    grid.sortingOrder = asset.Has(pointer + "/sortingOrder") ? asset.Int(pointer + "/sortingOrder") : 0;
    return grid;
}

// The new element's own defaults serve as the fallbacks, so changing a default in the struct
// changes what an absent member means.
UiElementLayout UiElementLayout::FromJson(const JsonAsset& asset, const std::string& pointer) {
    UiElementLayout element;
    element.name = asset.String(pointer + "/name");
    element.anchorMin = ReadVec2(asset, pointer + "/anchorMin", element.anchorMin);
    element.anchorMax = ReadVec2(asset, pointer + "/anchorMax", element.anchorMax);
    element.pivot = ReadVec2(asset, pointer + "/pivot", element.pivot);
    element.position = ReadVec2(asset, pointer + "/position", element.position);
    element.size = ReadVec2(asset, pointer + "/size", element.size);
    element.active = asset.Has(pointer + "/active") ? asset.Bool(pointer + "/active") : true;
    // The member's presence alone gives the element an image. Without a sprite name the string
    // stays empty, which FindSprite takes as no sprite wanted, with no warning.
    if (asset.Has(pointer + "/image")) {
        const std::string image = pointer + "/image";
        asset.Object(image);
        element.hasImage = true;
        element.sprite = asset.Has(image + "/sprite") ? asset.String(image + "/sprite") : std::string();
        element.where = asset.Name() + ": " + image + "/sprite";
        element.color = ReadColor(asset, image + "/color");
        element.preserveAspect = asset.Has(image + "/preserveAspect") ? asset.Bool(image + "/preserveAspect") : false;
        element.raycastTarget = asset.Has(image + "/raycastTarget") ? asset.Bool(image + "/raycastTarget") : true;
    }
    element.button = asset.Has(pointer + "/button") ? asset.Bool(pointer + "/button") : false;
    // This has to follow the image block, which sets hasImage.
    if (element.button && !element.hasImage)
        asset.Fail(pointer + "/button", "a button needs an image to be pressed on");
    // Both focus members are read for any element, but MakeUiElement applies them only to buttons.
    if (asset.Has(pointer + "/focusOrder")) element.focusOrder = asset.Int(pointer + "/focusOrder", -1000, 1000);
    if (asset.Has(pointer + "/focusable")) element.focusable = asset.Bool(pointer + "/focusable");
    // The range is checked before the cast, so the enum cannot get a number past the last key. An
    // absent member leaves the optional empty, which differs from key 0.
    if (asset.Has(pointer + "/uiObjectKey"))
        element.uiObjectKey = static_cast<UIObjectKey>(asset.Int(pointer + "/uiObjectKey", 0, UI_OBJECT_KEY_LAST));
    if (asset.Has(pointer + "/children")) {
        const auto& children = asset.Array(pointer + "/children");
        // Each child is read with its full pointer, such as /root/children/0/children/2, so a
        // failure deep in the tree names its exact place. The order of the list becomes the order
        // in which the objects are created.
        for (std::size_t i = 0; i < children.size(); ++i)
            element.children.push_back(FromJson(asset, pointer + "/children/" + std::to_string(i)));
    }
    return element;
}

// Searches depth first, this element before its children, and gives the first match. The pointer
// leads into this tree, so it holds only while the tree lives and its child lists stay unchanged.
const UiElementLayout* UiElementLayout::Find(const std::string& elementName) const {
    if (name == elementName) return this;
    for (const UiElementLayout& child : children)
        if (const UiElementLayout* found = child.Find(elementName)) return found;
    return nullptr;
}

CanvasLayout CanvasLayout::FromJson(const JsonAsset& asset, const std::string& pointer) {
    CanvasLayout canvas;
    canvas.referenceResolution = ReadVec2(asset, pointer + "/referenceResolution", canvas.referenceResolution);
    // Each side is tested on its own, so a positive width does not excuse a zero height.
    if (!(canvas.referenceResolution.x > 0) || !(canvas.referenceResolution.y > 0))
        asset.Fail(pointer + "/referenceResolution", "expected a positive width and height");
    canvas.matchWidthOrHeight = Number(asset, pointer + "/matchWidthOrHeight", canvas.matchWidthOrHeight);
    if (canvas.matchWidthOrHeight < 0 || canvas.matchWidthOrHeight > 1)
        asset.Fail(pointer + "/matchWidthOrHeight", "expected a number from 0 to 1");
    canvas.sortingOrder = asset.Has(pointer + "/sortingOrder") ? asset.Int(pointer + "/sortingOrder") : 0;
    canvas.root = UiElementLayout::FromJson(asset, pointer + "/root");
    return canvas;
}

// Stops at the first name that fails. The button test uses `found` right after the null test, so
// it relies on Fail not returning. If two elements share a name, only the first one Find meets is
// tested.
void CanvasLayout::Require(const JsonAsset& asset, const std::string& pointer, const std::vector<std::string>& names,
                           bool buttons) const {
    for (const std::string& name : names) {
        const UiElementLayout* found = root.Find(name);
        if (!found) asset.Fail(pointer + "/root", "no element named '" + name + "'");
        if (buttons && !found->button) asset.Fail(pointer + "/root", "the element '" + name + "' must be a button");
    }
}
