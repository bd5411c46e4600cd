#pragma once
// How the level scene reaches what lives outside it: the scene switch back to the lobby, the level
// source (for a retry) and the player's record (level number and coins). The app shell installs
// these when it builds its scenes; a level session of the command line or a test installs its own.
//
// Until something is installed: a scene switch is logged as an error and does nothing, a level
// request is answered with no data (which sends the level to the lobby with FAIL), and the player
// reads as a new player (level 1, 30 coins), and no tutorial book is kept: every attempt shows its
// tutorial page (a designer's run sees it each time) and no move is guided.
#include <cstdint>
#include <functional>
#include <string>

#include "play/level/SceneParamData.h"

namespace Quorvane {

// The parts of the player's record the level reads.
struct LevelPlayerInfo {
    int32_t gid = 1;  // the level being played
    int32_t coin = 30;
};

class LevelSceneLink {
public:
    using SceneChanger = std::function<void(const std::string& sceneName, const SceneParamData& param)>;
    // Receives the level data, or null when there is none.
    using LevelDataHandler = std::function<void(const ResPacketLevelData* levelData)>;
    using LevelDataLoader = std::function<void(int32_t gid, LevelDataHandler handler)>;
    using PlayerInfoSource = std::function<LevelPlayerInfo()>;
    // The player's tutorial book: whether a page has been shown to this player, and the note that
    // it now is (kept in the player's record, so a restart keeps it).
    using TutorialSeen = std::function<bool(const std::string& page)>;
    using TutorialShown = std::function<void(const std::string& page)>;

    static inline SceneChanger changeScene;
    static inline LevelDataLoader loadLevelData;
    static inline PlayerInfoSource myInfo;
    static inline TutorialSeen tutorialSeen;
    static inline TutorialShown tutorialShown;

    static void ChangeScene(const std::string& sceneName, const SceneParamData& param);
    static void LoadLevelData(int32_t gid, LevelDataHandler handler);
    static LevelPlayerInfo MyInfo();
    // Whether a player's book is kept (the whole game); without one nothing is remembered.
    static bool KeepsTutorials() { return tutorialSeen && tutorialShown; }
    // Forgets everything installed.
    static void Reset();
};

}  // namespace Quorvane
