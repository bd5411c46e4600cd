/*
 * Follows a level through the names of the popups it shows. Started clears the record, each popup
 * is logged and may change the stage, and OnLeft closes it with the way the level was left. The
 * queries only read that state.
 */
#include "app/LevelStage.h"

namespace Quorvane::App {

const char* LevelStage::StateName(SceneParamData::State state) {
    switch (state) {
        case SceneParamData::State::VISIT:
            return "VISIT";
        case SceneParamData::State::START:
            return "START";
        case SceneParamData::State::CLEAR:
            return "CLEAR";
        case SceneParamData::State::FAIL:
            return "FAIL";
        case SceneParamData::State::OUT:
            return "OUT";
    }
    // Reached only by a value outside the enum; the switch has no default, so compilers can warn
    // when a new state lacks a case.
    return "?";
}

void LevelStage::Started() {
    stage_ = Stage::Playing;
    leftWith_.reset();
    popupsShown_.clear();
}

void LevelStage::OnPopupShown(const std::string& popupName) {
    // Every popup is logged, also those that leave the stage as it is.
    popupsShown_.push_back(popupName);
    // The names are matched as plain text, so renaming one of these popup classes means changing
    // it here too.
    if (popupName == "PopupGameStartSlide") {
        stage_ = Stage::Playing;  // also after a retry
    } else if (popupName == "PopupOutOfMoves") {
        stage_ = Stage::OutOfMoves;
    } else if (popupName == "PopupGameFail") {
        stage_ = Stage::Failed;
    } else if (popupName == "PopupGameClear") {
        stage_ = Stage::Cleared;
    }
}

void LevelStage::OnLeft(SceneParamData::State how) {
    // Kept apart from the stage because StageText builds its ending from it, as in "left: CLEAR".
    leftWith_ = how;
    stage_ = Stage::Left;
}

bool LevelStage::AtEnd() const {
    return stage_ == Stage::OutOfMoves || stage_ == Stage::Failed || stage_ == Stage::Cleared ||
           stage_ == Stage::Left;
}

std::string LevelStage::StageText() const {
    switch (stage_) {
        case Stage::NotStarted:
            return "not started";
        case Stage::Playing:
            return "playing";
        case Stage::OutOfMoves:
            return "out of moves";
        case Stage::Failed:
            return "failed";
        case Stage::Cleared:
            return "cleared";
        case Stage::Left:
            return std::string("left: ") + (leftWith_ ? StateName(*leftWith_) : "?");
    }
    return "?";
}

}  // namespace Quorvane::App
