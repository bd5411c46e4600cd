#pragma once
// The level scene "Game": its root object "Game" (the scene controller) with the level's managers,
// the board camera, the level root with the template storage and the board handler, the HUD and
// the input reader. The scene holds no level until Game::StartScene hands it one.
//
//   Game                 Game, IngameManager, ControlManager, LevelLayout (the HUD and board fit)
//     Main Camera        Camera (off until a level starts), DynamicScreen
//     Background         ScreenCover
//     Level              TemplateStorage, BoardHandler (the board root is made under it; scaled and
//                        placed by LevelLayout)
//     IngameUI           IngameUIManager
//     InputModule        InputModule
#include "engine/Scene.h"

namespace Quorvane::GameScene {

inline constexpr const char* sceneName = "Game";

// The object templates the level uses: the board's, then those of the special chips (which
// replace the board's plain ones of the same names), the HUD, the goal display, the toasts and the
// level's popups. Templates content registered first are kept.
void RegisterTemplates();
// The drawing layers of the game's scenes (the first scene defines them for all).
void DefineSortingLayers();
// Fills the scene being built.
void Build(Scene& scene);
// Registers the scene under its name (once).
void Register();

}  // namespace Quorvane::GameScene
