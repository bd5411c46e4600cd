// What the board teaches a player who keeps a tutorial book: the page once, then level one's
// guided swap, or a pointer at a mechanic's cells. Played through the pointer in a headless level.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "../../board/BoardFixture.h"
#include "LevelScenario.h"
#include "app/headless/PointerGestures.h"
#include "board/elements/Cell.h"
#include "engine/GameObject.h"
#include "play/level/BoardTeaching.h"
#include "play/level/ControlManager.h"
#include "play/level/LevelSceneLink.h"
#include "play/level/PopupTutorial.h"

namespace Quorvane::LevelTesting {
namespace {

using BoardTesting::Picture;

// Two moves: (2, 0) with (3, 0) lines up three reds, (2, 2) with (3, 2) three blues.
const std::vector<std::string> kTwoMoves{
    "bbgb",
    "cycg",
    "rryr",
};

// Compares the coordinates one by one; the tests use it for guided swap ends and for the cells a
// mechanic stands on.
bool Same(BoardPosition a, BoardPosition b) {
    return a.x == b.x && a.y == b.y;
}

// Holds the tutorial book in the fixture and answers the level's two tutorial hooks from it, so a
// test can both choose what was seen and check what gets noted.
class BoardTeachingTest : public LevelScenarioTest {
protected:
    // Starts the level and gives its session a player's book holding `seen`.
    void StartWithBook(const std::vector<std::string>& board, std::set<std::string> seen) {
        book = std::move(seen);
        StartLevel(Picture(board), "BA.C1:9", 20);
        // Both hooks read and write the same live set, so a page noted during the level counts as
        // seen from then on.
        LevelSceneLink::tutorialSeen = [this](const std::string& page) { return book.count(page) != 0; };
        LevelSceneLink::tutorialShown = [this](const std::string& page) { book.insert(page); };
    }
    // Looks only at direct children of the popup manager and passes over hidden pages, so null
    // means no page is showing.
    static PopupTutorial* Page() {
        for (const auto& child : PopupManager::Instance()->gameObject()->children())
            if (auto* page = child->GetComponent<PopupTutorial>(); page && !page->IsHide()) return page;
        return nullptr;
    }
    // The shown phase's button of that name.
    static Handle<Button> PageButton(const char* name) {
        PopupTutorial* page = Page();
        GameObject* phase = page ? page->_arrPhaseObj[static_cast<std::size_t>(page->_curPhase)].Get() : nullptr;
        std::vector<Button*> buttons;
        if (phase) phase->GetComponentsInChildren(buttons);
        for (Button* button : buttons)
            if (button->gameObject()->name() == name) return button;
        return nullptr;
    }
    // Null when the board holds no object of that name, which is how the tests see that a guide or
    // pointer is gone.
    GameObject* Teaching(const char* name) { return board().boardObj->Find(name); }
    // Dereferences without a check, so the manager must exist by the time of the call.
    ControlManager& control() { return *ControlManager::Existing(); }

    std::set<std::string> book;
};

TEST_F(BoardTeachingTest, ANewPlayersFirstLevelGuidesOneRealSwapAndTakesOnlyThatOne) {
    tutorialPage = "SwapBasics";
    StartWithBook(kTwoMoves, {});
    ASSERT_TRUE(StepUntil([&] { return Page() != nullptr; }, 600));
    // Checked before Skip is pressed, so the page must be noted on opening and not on closing.
    EXPECT_EQ(book, std::set<std::string>{"SwapBasics"}) << "noted as it opens";
    Press(PageButton(PopupTutorial::skipButtonName));
    // Existing() is tested first because control() would dereference null before the manager is
    // there.
    ASSERT_TRUE(StepUntil([&] { return ControlManager::Existing() && control().guidedSwap.has_value(); }, 120));
    EXPECT_EQ(Page(), nullptr) << "Skip closes the whole page";
    ASSERT_NE(Teaching(BoardTeaching::guideName), nullptr) << "the dim and the hand are up";

    // Copied out of the optional, which is empty once the swap has been made.
    const auto [from, to] = *control().guidedSwap;
    // The pair may come in either order, so both ends are compared. With (3, 0) to (2, 0) guided,
    // reds is true and the refused move becomes (2, 2) with (3, 2).
    const bool reds = Same(from, {2, 0}) || Same(to, {2, 0});
    const BoardPosition otherA{2, reds ? 2 : 0};
    const BoardPosition otherB{3, reds ? 2 : 0};
    // A false reds only says that (2, 0) is not an end; this proves the pair is then really the
    // blue one.
    ASSERT_TRUE((Same(from, {2, reds ? 0 : 2}) && Same(to, {3, reds ? 0 : 2})) ||
                (Same(from, {3, reds ? 0 : 2}) && Same(to, {2, reds ? 0 : 2})))
        << "one of the board's two real moves";

    // The other real move, a tap elsewhere and a drag from outside the guided cells are refused.
    Swap(otherA, otherB);
    SettleBoard();
    Swap({0, 1}, {0, 2});
    SettleBoard();
    ASSERT_TRUE(App::PlayTap(backend(), {1, 1}));
    Step();
    EXPECT_FALSE(control().pressed1stCell) << "a tap outside the guided swap selects nothing";
    EXPECT_EQ(level().MoveCount(), 20);
    // The chip at column 2 of the other pair is still the starting one: green in row 2, yellow in
    // row 0.
    EXPECT_EQ(TypeAt(otherA.x, otherA.y), reds ? BoardIngredient::GreenChip : BoardIngredient::YellowChip);
    EXPECT_FALSE(control().pressed1stCell) << "nothing outside the guided swap is selected";
    // Refused input does not use the guide up.
    ASSERT_TRUE(control().guidedSwap);

    Swap(from, to);
    SettleBoard();
    EXPECT_EQ(level().MoveCount(), 19) << "the guided swap is taken";
    EXPECT_FALSE(control().guidedSwap) << "after it, every move is the player's";
    EXPECT_EQ(Teaching(BoardTeaching::guideName), nullptr);
}

TEST_F(BoardTeachingTest, AnAttemptAfterThePageWasSeenShowsNoPageAndGuidesNothing) {
    tutorialPage = "SwapBasics";
    StartWithBook(kTwoMoves, {"SwapBasics"});
    WaitForPlay();
    // The absence has to last, so a further 60 frames pass before looking.
    for (int i = 0; i < 60; ++i) Step();
    EXPECT_EQ(session->popupsShown(), std::vector<std::string>{"PopupGameStartSlide"});
    EXPECT_FALSE(control().guidedSwap);
    EXPECT_EQ(Teaching(BoardTeaching::guideName), nullptr);
    Swap({2, 2}, {3, 2});
    SettleBoard();
    EXPECT_EQ(level().MoveCount(), 19);
}

TEST_F(BoardTeachingTest, AMechanicsFirstLevelPointsAtTheCellsItStandsOnUntilTheNextMove) {
    // The cells are listed in the order CellsOfMechanic returns them, since they are compared by
    // index.
    struct Case {
        const char* page;
        std::vector<std::string> board;
        std::vector<BoardPosition> cells;
    };
    // Rows are written top first: in RainbowYarn the W opening the first string is (0, 2) and the
    // one ending the second is (3, 1). Each board keeps "rryr" at the bottom, so the same red swap
    // works in all of them.
    const Case cases[] = {
        {"Boxes", {"gcXb", "cybg", "rryr"}, {{2, 2}}},
        {"SpringJails", {"gcyB", "cybg", "rryr"}, {{3, 2}}},
        {"LineBombs", {"gHyb", "cybg", "rryr"}, {{1, 2}}},
        {"RainbowYarn", {"Wcyb", "cybW", "rryr"}, {{0, 2}, {3, 1}}},
        {"ToyBall", {"gcyT", "cybg", "rryr"}, {{3, 2}}},
        {"Finale", {"gcyb", "cybg", "rryr"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        tutorialPage = c.page;
        StartWithBook(c.board, {});
        ASSERT_TRUE(StepUntil([&] { return Page() != nullptr; }, 600));
        const std::vector<BoardPosition> found = BoardTeaching::CellsOfMechanic(c.page, board());
        // Must stop the test on a mismatch, as the loop below indexes both lists.
        ASSERT_EQ(found.size(), c.cells.size());
        for (std::size_t i = 0; i < found.size(); ++i) EXPECT_TRUE(Same(found[i], c.cells[i])) << i;

        Press(PageButton(PopupTutorial::skipButtonName));
        // A fixed wait instead of StepUntil, because Finale expects no pointer to appear.
        for (int i = 0; i < 10; ++i) Step();
        GameObject* pointer = Teaching(BoardTeaching::pointerName);
        if (c.cells.empty()) {
            EXPECT_EQ(pointer, nullptr);
            continue;
        }
        ASSERT_NE(pointer, nullptr);
        // RainbowYarn has two cells and so three children; the other cases that get here have two.
        EXPECT_EQ(pointer->childCount(), c.cells.size() + 1) << "a ring a cell and one hand";
        // Unlike the guided swap, the pointer restricts nothing: this move lies away from the
        // marked cells and is still taken.
        Swap({2, 0}, {3, 0});
        SettleBoard();
        EXPECT_EQ(level().MoveCount(), 19);
        EXPECT_EQ(Teaching(BoardTeaching::pointerName), nullptr) << "gone with the first move";
    }
}

}  // namespace
}  // namespace Quorvane::LevelTesting
