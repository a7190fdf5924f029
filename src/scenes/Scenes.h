// Registers the game's scenes with the engine, by name: "Startup", "Title" and "Game".
#pragma once

class Engine;
struct GameAssets;

namespace Scenes {
inline constexpr const char* STARTUP = "Startup";
inline constexpr const char* TITLE = "Title";
inline constexpr const char* GAME = "Game";

// `assets` must outlive the engine's scenes.
void RegisterAll(Engine& engine, const GameAssets& assets);
void BuildStartup(Engine& engine, const GameAssets& assets);
void BuildTitle(Engine& engine, const GameAssets& assets);
void BuildGame(Engine& engine, const GameAssets& assets);
}  // namespace Scenes
