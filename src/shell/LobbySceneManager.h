#pragma once
// The way back to the lobby from a level, by how the level was left.
#include <cstdint>

namespace Quorvane {

enum class LobbyTransitionType : int32_t { E_NONE = 0, E_INGAME_CLEAR = 1, E_INGAME_FAIL = 2, E_INGAME_QUIT = 3 };

class LobbySceneManager {
public:
    // CLEAR, FAIL or OUT for the three ends of a level; START for anything else.
    static void ChangeScene(LobbyTransitionType type);
};

}  // namespace Quorvane
