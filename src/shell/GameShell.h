#pragma once
// The whole game: the five scenes and what connects the level to the lobby and the player's
// record. Start loads "Container"; everything after that follows from the scenes themselves:
// Container -> Splash (3 s) -> Loader -> Lobby <-> Game.
namespace Quorvane::GameShell {

void RegisterScenes();
// Registers the scenes, connects the level scene to the scene flow and loads "Container" as the
// first, active scene.
void Start();
// Disconnects the level scene again (the engine's shutdown destroys the scenes).
void Stop();

}  // namespace Quorvane::GameShell
