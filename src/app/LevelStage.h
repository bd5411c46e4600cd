#pragma once
// Where a running level stands, as the popups it shows tell it: playing, waiting at the offer of
// more moves, failed, cleared, or left. Both the one-level session and the whole game keep one.
#include <optional>
#include <string>
#include <vector>

#include "play/level/SceneParamData.h"

namespace Quorvane::App {

class LevelStage {
public:
    enum class Stage {
        NotStarted,
        Playing,     // from the start slide on
        OutOfMoves,  // the offer of five more moves is open
        Failed,      // the fail popup is open
        Cleared,     // the clear popup is open
        Left,        // the level was left (see leftWith)
    };

    // A level (re)starts: playing, nothing shown yet.
    void Started();
    void OnPopupShown(const std::string& popupName);
    void OnLeft(SceneParamData::State how);

    Stage stage() const { return stage_; }
    std::optional<SceneParamData::State> leftWith() const { return leftWith_; }
    // Every popup shown since the level started, by class name, in order.
    const std::vector<std::string>& popupsShown() const { return popupsShown_; }
    // The level waits for the player at one of its ends, or has been left.
    bool AtEnd() const;
    // "playing", "out of moves", "failed", "cleared", "left: CLEAR", ...
    std::string StageText() const;

    static const char* StateName(SceneParamData::State state);

private:
    Stage stage_ = Stage::NotStarted;
    std::optional<SceneParamData::State> leftWith_;
    std::vector<std::string> popupsShown_;
};

}  // namespace Quorvane::App
