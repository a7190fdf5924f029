/*
 * Turns scene layouts into live engine objects: a builder creates a GameObject, adds its
 * components and copies the layout's values onto them. UI trees are built recursively, parent
 * before children, and MakeCanvas sets such a tree under a canvas of its own. Sprites and the
 * press clip are looked up by name during the build, and a missing one costs a warning rather than
 * the scene; the shell's music alone goes through Require. The order in which components are
 * added, and in which references are handed over, matters in several builders.
 */
#include "scenes/SceneBuild.h"

#include "camera/CameraResolution.h"
#include "camera/CanvasResolution.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/anim/ClipLibrary.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/audio/AudioLibrary.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "scenes/GameAssets.h"
#include "sound/AudioPlayer.h"
#include "sound/OutGameManager.h"
#include "sound/PlayerPrefManager.h"
#include "ui/ButtonAnimator.h"
#include "ui/RegisterUIObject.h"

namespace SceneBuild {

// An empty name means that no sprite was asked for and gives nullptr silently; the warning is kept
// for a name that was given but not found. Callers pass the result straight on to a renderer or an
// image, null included.
const Sprite* FindSprite(Engine& engine, const std::string& name, const std::string& where) {
    if (name.empty()) return nullptr;
    const Sprite* sprite = engine.Sprites().Find(name);
    if (!sprite) Log::Warning(where + ": no sprite named '" + name + "' in assets/sprites; drawn without it");
    return sprite;
}

Camera& MakeCamera(Engine& engine, const CameraLayout& layout) {
    GameObject& object = engine.CreateObject("Main Camera");
    object.tag = "MainCamera";
    object.transform.localPosition = layout.position;
    auto& camera = object.AddComponent<Camera>();
    camera.orthographicSize = layout.orthographicSize;
    camera.clearColor = {0, 0, 0, 1};
    object.AddComponent<CameraResolution>();
    return camera;
}

// Position and scale are set as local values, so under a parent they are relative to it.
SpriteRenderer& MakeWorldSprite(Engine& engine, const WorldSpriteLayout& layout, Transform* parent) {
    GameObject& object = engine.CreateObject(layout.name, parent);
    object.transform.localPosition = layout.position;
    object.transform.localScale = layout.scale;
    auto& renderer = object.AddComponent<SpriteRenderer>(FindSprite(engine, layout.sprite, layout.where));
    renderer.color = layout.color;
    renderer.sortingLayer = layout.sortingLayer;
    renderer.sortingOrder = layout.sortingOrder;
    return renderer;
}

GameObject& MakeTileGrid(Engine& engine, const TileGridLayout& layout) {
    GameObject& grid = engine.CreateObject(layout.name);
    grid.transform.localPosition = layout.origin;
    // Looked up once for the whole grid, so a missing sprite gives one warning rather than one for
    // every tile.
    const Sprite* sprite = FindSprite(engine, layout.sprite, layout.where);
    for (int32_t row = 0; row < layout.rows; ++row)
        for (int32_t column = 0; column < layout.columns; ++column) {
            GameObject& tile = engine.CreateObject(layout.name + "Tile", &grid.transform);
            // Columns run along x and rows along y, relative to the grid object: with a cell of 4,
            // the tile at column 2, row 1 sits at (8, 4) from the origin.
            tile.transform.localPosition = {column * layout.cell, row * layout.cell, 0};
            tile.AddComponent<SpriteRenderer>(sprite).sortingOrder = layout.sortingOrder;
        }
    return grid;
}

void MakePressable(Engine& engine, GameObject& object) {
    auto& button = object.AddComponent<Button>();  // first: the one the event system targets
    const Clip* press = engine.Animations().Find(BUTTON_PRESS_CLIP);
    if (!press) Log::Warning(object.name + ": no animation clip '" + BUTTON_PRESS_CLIP + "'; pressed without it");
    // Without the clip no player is made and the ButtonAnimator gets a null one; it is still
    // added, because the button must work without its animation.
    ClipPlayer* player = press ? &object.AddComponent<ClipPlayer>(std::vector<const Clip*>{press}) : nullptr;
    object.AddComponent<ButtonAnimator>(player, 0, &button);
}

// Builds depth first, in the layout's order.
GameObject& MakeUiElement(Engine& engine, const UiElementLayout& layout, Transform& parent) {
    GameObject& object = engine.CreateObject(layout.name, &parent);
    auto& rect = object.AddComponent<RectTransform>();
    rect.anchorMin = layout.anchorMin;
    rect.anchorMax = layout.anchorMax;
    rect.pivot = layout.pivot;
    rect.anchoredPosition = layout.position;
    rect.sizeDelta = layout.size;
    if (layout.hasImage) {
        auto& image = object.AddComponent<Image>(FindSprite(engine, layout.sprite, layout.where));
        image.color = layout.color;
        image.preserveAspect = layout.preserveAspect;
        image.raycastTarget = layout.raycastTarget;
    }
    if (layout.button) {
        MakePressable(engine, object);
        // GetComponent finds the Button that MakePressable has just added, so these two lines must
        // stay after that call.
        object.GetComponent<Button>()->focusOrder = layout.focusOrder;
        object.GetComponent<Button>()->focusable = layout.focusable;
    }
    // The optional is tested for presence, not value, so an element with key 0 is registered too.
    if (layout.uiObjectKey) object.AddComponent<RegisterUIObject>(*layout.uiObjectKey);
    for (const UiElementLayout& child : layout.children) MakeUiElement(engine, child, object.transform);
    // Done after the children are built: an inactive element still has its whole subtree, which
    // FindInTree can search.
    if (!layout.active) object.SetActive(false);
    return object;
}

GameObject& MakeCanvas(Engine& engine, const CanvasLayout& layout, const std::string& name) {
    GameObject& object = engine.CreateObject(name);
    auto& canvas = object.AddComponent<Canvas>();
    canvas.referenceResolution = layout.referenceResolution;
    canvas.matchWidthOrHeight = layout.matchWidthOrHeight;
    canvas.sortingOrder = layout.sortingOrder;
    // This is the canvas object's own rect, not the root panel's. CanvasResolution sits on the
    // panel and is given this rect's address, so the rect has to exist before the panel is fitted.
    auto& canvasRect = object.AddComponent<RectTransform>();
    GameObject& root = MakeUiElement(engine, layout.root, object.transform);
    root.AddComponent<CanvasResolution>(&canvasRect);
    return object;
}

Label& MakeLabel(Engine& engine, const std::string& name, GameObject* parent, std::string_view text, float fontSize,
                 Rgba color, TextAlign align) {
    GameObject& object = engine.CreateObject(name, parent ? &parent->transform : nullptr);
    object.AddComponent<RectTransform>().Stretch();
    auto& label = object.AddComponent<Label>();
    label.SetText(text);
    label.SetFontSize(fontSize);
    label.SetBold(true);
    label.color = color;
    label.align = align;
    // All three channels must be above 0.9: {1, 1, 1} gets the outline, {1, 0.55, 0.15} does not.
    // Alpha plays no part. The choice is made once, so changing the label's colour later does not
    // change its outline.
    label.outline = color.r > 0.9f && color.g > 0.9f && color.b > 0.9f;
    return label;
}

// Checks the root itself, then each child's whole subtree before the next child. Where a name
// occurs twice, the first in that order wins, so names that code looks up should be unique in
// their tree.
GameObject* FindInTree(GameObject& root, const std::string& name) {
    if (root.name == name) return &root;
    for (Transform* child : root.transform.Children())
        if (GameObject* found = FindInTree(child->GetGameObject(), name)) return found;
    return nullptr;
}

OutGameManager& MakeShell(Engine& engine, const GameAssets& assets, SoundOnOffButton* sfx, SoundOnOffButton* bgm) {
    GameObject& shell = engine.CreateObject("OutGameManager");
    // Made first, woken first: everything below is added to the same object after it.
    auto& manager = shell.AddComponent<OutGameManager>();
    auto& prefs = shell.AddComponent<PlayerPrefManager>();
    auto& audio = shell.AddComponent<AudioPlayer>();
    audio.table = assets.sfxTable.Bind(engine.Sounds());

    // Each source gets a child object of its own under the shell, so it belongs to the shell's
    // tree and has its own volume.
    const auto source = [&](const char* name, float volume) -> AudioSource& {
        auto& made = engine.CreateObject(name, &shell.transform).AddComponent<AudioSource>();
        made.volume = volume;
        return made;
    };
    audio.BGM_Audio = &source("BGM_Audio", assets.shell.musicVolume);
    // Require gives a reference, so there is no null case to handle here. Only the music source
    // gets a clip and loops; the other two are left without one.
    audio.BGM_Audio->clip = &engine.Sounds().Require(assets.shell.music, assets.shell.musicWhere);
    audio.BGM_Audio->loop = true;
    audio.UIAudio = &source("UIAudio", assets.shell.uiVolume);
    audio.InGameAudio = &source("InGameAudio", assets.shell.inGameVolume);

    // Handed over last, when the audio player already has its table and its three sources. The two
    // switches are passed on as they came, null included.
    manager.SetReferences({&audio, &prefs, sfx, bgm});
    return manager;
}

}  // namespace SceneBuild
