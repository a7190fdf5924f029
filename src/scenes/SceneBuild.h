// Shared pieces of the scene builders: the camera, world sprites, tile grids and UI trees
// made from the scene layouts, and the shell's persistent object. A sprite the layout names
// that assets/sprites lacks logs one warning; the piece is still made (a UI image then draws
// as a plain rectangle of its colour).
#pragma once

#include <string>
#include <string_view>

#include "platform/ui/Label.h"
#include "scenes/SceneLayout.h"

class Camera;
class Engine;
class GameObject;
class OutGameManager;
class SoundOnOffButton;
class SpriteRenderer;
class Transform;
struct GameAssets;
struct Sprite;

namespace SceneBuild {

// The sprite of that name, or nullptr with one warning naming the field.
const Sprite* FindSprite(Engine& engine, const std::string& name, const std::string& where);

// The scene camera, tagged "MainCamera", fitted to the game's screen shape.
Camera& MakeCamera(Engine& engine, const CameraLayout& layout);
SpriteRenderer& MakeWorldSprite(Engine& engine, const WorldSpriteLayout& layout, Transform* parent = nullptr);
GameObject& MakeTileGrid(Engine& engine, const TileGridLayout& layout);
// A screen-space canvas named `name`, with its root panel scaled to the game's screen shape.
GameObject& MakeCanvas(Engine& engine, const CanvasLayout& layout, const std::string& name);
// The clip every button of a layout plays when pressed.
inline constexpr const char* BUTTON_PRESS_CLIP = "ui/ButtonPress";
// The clips of the in-game UI: the new-best ribbon, its stars and the best count's flash.
inline constexpr const char* NEW_BEST_POP_CLIP = "ui/NewBestPop";
inline constexpr const char* NEW_BEST_STAR_CLIP = "ui/NewBestStar";
inline constexpr const char* BEST_PULSE_CLIP = "ui/BestPulse";
// The health bar's pop, played on every loss and gain of health.
inline constexpr const char* HEALTH_BAR_POP_CLIP = "ui/HealthBarPop";
// A button on `object` with the UI kit's press: the press clip and the click sound when the
// pointer goes down on it. Every button of a scene layout is made so.
void MakePressable(Engine& engine, GameObject& object);
// The UI element and its children under `parent`; an element marked as a button is made
// pressable.
GameObject& MakeUiElement(Engine& engine, const UiElementLayout& layout, Transform& parent);
// The object of that name in the tree under `root` (including inactive ones), or nullptr.
GameObject* FindInTree(GameObject& root, const std::string& name);
// A bold text label filling `parent` (or standing alone where the layout lacks the holder);
// white text gets an outline, so it reads over the pictures.
Label& MakeLabel(Engine& engine, const std::string& name, GameObject* parent, std::string_view text, float fontSize,
                 Rgba color, TextAlign align = TextAlign::Center);

// The shell's persistent object "OutGameManager": the shell manager first (a copy brought by a
// later scene switches itself off before anything else on it wakes), the preference manager,
// the audio player with the music, interface and in-game sources under it. `sfx` and `bgm`
// are the switches of the same scene (nullptr where the scene has none).
OutGameManager& MakeShell(Engine& engine, const GameAssets& assets, SoundOnOffButton* sfx, SoundOnOffButton* bgm);

}  // namespace SceneBuild
