#pragma once
// The lobby scene "Lobby": its root object "Lobby" with the two cameras, the background and the
// car, the coin counter, the girl, the play and build buttons, the speech bubbles, the effects
// and the loading cover, laid out on the 1136 x 640 design screen.
#include "engine/Scene.h"

namespace Quorvane::LobbyScene {

inline constexpr const char* GIRL_TEMPLATE = "LobbyGirl1";
inline constexpr const char* CAR_TEMPLATE = "LobbyCar1";
inline constexpr const char* COIN_TEMPLATE = "LobbyCoin";

void RegisterTemplates();
void Build(Scene& scene);

}  // namespace Quorvane::LobbyScene
