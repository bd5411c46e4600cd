#pragma once
// Whole levels played headless through the real input path: a level session on a small document,
// swaps played as touches (down on a cell, a drag onto the neighbour on the next frame, up), and
// popup buttons pressed where they are on screen. Boards are pictures of their bottom rows (see
// BoardFixture.h): the last string is row 0, x counts columns from the left.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "HeadlessTest.h"
#include "app/LevelSession.h"
#include "board/BoardHandler.h"
#include "board/document/LevelProperty.h"
#include "board/model/BoardIngredient.h"
#include "board/model/BoardPosition.h"
#include "engine/Ui.h"
#include "framework/PopupManager.h"
#include "play/level/IngameManager.h"

namespace Quorvane::LevelTesting {

struct PlayedEffect {
    std::string name;
    int64_t frame;
};

class LevelScenarioTest : public Testing::HeadlessTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts a level with this board, goals and moves (no generators unless the board has some).
    void StartLevel(const std::string& boardData, const std::string& clearCondition, int moves,
                    App::LevelSessionOptions options = {});
    // Steps through the start sequence until the level takes input and the board is still.
    void WaitForPlay();
    // Steps until the board has been still for a few frames (the main loop's gravity runs).
    bool SettleBoard(int maxFrames = 3000);
    // A swap through the pointer: three frames.
    void Swap(BoardPosition from, BoardPosition to);
    // A press and release on a button where it is on screen: two frames.
    void Press(const Handle<Button>& button);

    IngameManager& manager() { return *IngameManager::Existing(); }
    LevelProperty& level() { return manager().level(); }
    BoardHandler& board() { return *IngameManager::boardHandler(); }
    BoardIngredient TypeAt(int x, int y);
    // The popup of that class while it is shown, else null.
    template <class P>
    P* Shown() {
        PopupManager* popups = PopupManager::Instance();
        return popups->IsShow<P>() ? popups->Get<P>() : nullptr;
    }
    // The effect sounds played from `frame` on, in order.
    std::vector<std::string> EffectsSince(int64_t frame) const;

    // The tutorial page the next StartLevel's document names (none when empty).
    std::string tutorialPage;
    std::unique_ptr<App::LevelSession> session;
    std::vector<PlayedEffect> effects;

private:
    uint64_t listener_ = 0;
};

}  // namespace Quorvane::LevelTesting
