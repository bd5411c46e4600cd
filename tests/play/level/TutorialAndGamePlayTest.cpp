// The tutorial page a level document names, and the level-start dialog, played through the
// pointer in a headless level.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "../../board/BoardFixture.h"
#include "LevelScenario.h"
#include "RedMoveBoard.h"
#include "app/LevelSession.h"
#include "engine/GameObject.h"
#include "engine/Graphics.h"
#include "framework/Debug.h"
#include "framework/LocalizationText.h"
#include "play/level/PopupGamePlay.h"
#include "play/level/PopupTutorial.h"
#include "play/level/TutorialPages.h"

namespace Quorvane::LevelTesting {
namespace {

using BoardTesting::Picture;

// Swapping (2, 0) with (3, 0) lines up three reds.

class TutorialTest : public LevelScenarioTest {
protected:
    // The tutorial drawn on top of the popups, while one is up.
    static PopupTutorial* Tutorial() {
        // Open popups are children of the manager's own object, so the tutorial is found by
        // component among them, and none up gives null.
        GameObject* popups = PopupManager::Instance()->gameObject();
        // A page that is hidden or already being destroyed can still be among the children; it
        // counts as gone here, so a closed tutorial is not taken for an open one.
        for (const auto& child : popups->children())
            if (auto* tutorial = child->GetComponent<PopupTutorial>();
                tutorial && child->activeSelf() && !child->isDestroying())
                return tutorial;
        return nullptr;
    }
    // The index of the one phase shown, -1 for none or several.
    static int ShownPhase(const PopupTutorial& tutorial) {
        int shown = -1;
        for (std::size_t i = 0; i < tutorial._arrPhaseObj.size(); ++i)
            if (tutorial._arrPhaseObj[i]->activeSelf()) {
                // A second active phase spoils the answer, so a caller that compares the result
                // with a phase number also proves that the other phases are hidden.
                if (shown >= 0) return -1;
                shown = static_cast<int>(i);
            }
        return shown;
    }
    // The first button under the current phase. _curPhase indexes the array unchecked, so call
    // this only while a page with phases is set, not after Set was given an index without a page.
    static Handle<Button> NextButton(const PopupTutorial& tutorial) {
        GameObject* phase = tutorial._arrPhaseObj[static_cast<std::size_t>(tutorial._curPhase)].Get();
        return phase ? phase->GetComponentInChildren<Button>() : nullptr;
    }
};

TEST_F(TutorialTest, ThePageTheDocumentNamesPausesTheLevelUntilItsLastPhaseIsThrough) {
    tutorialPage = "SwapBasics";
    // The move is in the top row, clear of the page's panel.
    StartLevel(Picture({"rryr", "cybg", "gcyb"}), "BA.C1:9", 20);
    ASSERT_TRUE(StepUntil([&] { return Tutorial() != nullptr; }, 600));
    ASSERT_TRUE(SettleBoard());
    // The order matters: the start slide comes first and the tutorial follows it.
    EXPECT_EQ(session->popupsShown(), (std::vector<std::string>{"PopupGameStartSlide", "PopupTutorial"}));
    PopupTutorial* tutorial = Tutorial();
    EXPECT_FALSE(manager().isRunning);
    GameObject* pages = tutorial->Pages();
    // The popup holds one child for each page of the table, in the table's order, which lets the
    // loop below use IndexOf's result as a child index.
    ASSERT_EQ(static_cast<int>(pages->childCount()), TutorialPages::Count());
    const int index = TutorialPages::IndexOf("SwapBasics");
    for (int i = 0; i < TutorialPages::Count(); ++i)
        EXPECT_EQ(pages->GetChild(static_cast<std::size_t>(i))->activeSelf(), i == index);
    const int phases = static_cast<int>(tutorial->_arrPhaseObj.size());
    // With a single phase the first press would close the page, and the loop would never see the
    // level stay paused after a press on Next.
    ASSERT_GE(phases, 2);

    // A swap while the page is up changes nothing.
    Swap({2, 2}, {3, 2});
    SettleBoard();
    // The same swap spends a move once the page is closed, so the count stays at 20 because of the
    // page and not because the swap makes nothing.
    EXPECT_EQ(level().MoveCount(), 20);

    // Each pass checks the state before its press. With two phases, pass 0 moves on to phase 1 and
    // pass 1 closes the page, which is checked after the loop.
    for (int phase = 0; phase < phases; ++phase) {
        SCOPED_TRACE("phase " + std::to_string(phase));
        // The same object throughout: Next steps inside the open popup instead of opening another.
        ASSERT_EQ(Tutorial(), tutorial);
        EXPECT_EQ(ShownPhase(*tutorial), phase);
        EXPECT_FALSE(manager().isRunning);
        const int64_t before = static_cast<int64_t>(effects.size());
        Press(NextButton(*tutorial));
        // Exactly one sound a press; the assertion also keeps back() below off an empty list.
        ASSERT_EQ(static_cast<int64_t>(effects.size()), before + 1);
        EXPECT_EQ(effects.back().name, "pt_sfx_common_button");
    }
    EXPECT_EQ(Tutorial(), nullptr);
    EXPECT_TRUE(manager().isRunning);
    Swap({2, 2}, {3, 2});
    SettleBoard();
    EXPECT_EQ(level().MoveCount(), 19) << "play resumed";
    EXPECT_TRUE(errors().empty()) << errors().front();
}

TEST_F(TutorialTest, ALevelWithoutAPageOrWithAnUnknownOnePlaysWithoutOne) {
    std::vector<std::string> warnings;
    Debug::SetConsoleSink([&](LogType type, const std::string& message, const std::string&) {
        if (type == LogType::Warning) warnings.push_back(message);
    });
    for (const std::string page : {"", "NoSuchPage"}) {
        SCOPED_TRACE("page '" + page + "'");
        // Emptied on each pass, so that a warning from one level start is not counted for the
        // next.
        warnings.clear();
        tutorialPage = page;
        StartLevel(Picture(kRedMoveBoard), "BA.C1:9", 20);
        WaitForPlay();
        EXPECT_EQ(Tutorial(), nullptr);
        EXPECT_EQ(session->popupsShown(), std::vector<std::string>{"PopupGameStartSlide"});
        // No page name is normal and stays silent; a name that no page has is reported once and
        // the level still plays.
        EXPECT_EQ(warnings.size(), page.empty() ? 0u : 1u);
        Swap({2, 0}, {3, 0});
        SettleBoard();
        EXPECT_EQ(level().MoveCount(), 19);
    }
}

TEST_F(TutorialTest, SettingAPageAgainRewiresItsButtonsOnceAndAnIndexWithoutAPageShowsNone) {
    StartLevel(Picture(kRedMoveBoard), "BA.C1:9", 20);
    WaitForPlay();
    PopupTutorial* tutorial = PopupTutorial::Open(0);
    ASSERT_NE(tutorial, nullptr);
    // Open has already set page 0, so its buttons are now wired a second time. Were the first
    // listeners kept, one press would step twice and _curPhase would read 2.
    tutorial->Set(0);
    Press(NextButton(*tutorial));
    EXPECT_EQ(tutorial->_curPhase, 1) << "one press, one step";

    // The nearest indexes on either side of the valid range, 0 to Count() - 1.
    for (const int index : {-1, TutorialPages::Count()}) {
        tutorial->Set(index);
        EXPECT_TRUE(tutorial->_arrPhaseObj.empty());
        for (const auto& page : tutorial->Pages()->children()) EXPECT_FALSE(page->activeSelf());
        // Showing no page does not resume the level by itself; that takes the click on Next below.
        EXPECT_FALSE(manager().isRunning);
    }
    tutorial->OnClickNext();  // no phases: the first step is past the last
    EXPECT_TRUE(manager().isRunning);
    Step();
    EXPECT_EQ(Tutorial(), nullptr);
}

TEST_F(TutorialTest, TheDocumentsTutorialKeyIsAPageNameAndAnythingElseReadsAsNone) {
    // The closing brace is left off, so that each case can append its field, leading comma
    // included, before the object is closed.
    const std::string base =
        R"({"gid":3,"move_cnt":5,"clear_condition":"BA.C1:3","drop_data":"20,20,20,20,20,20,0,0",)"
        R"("board_data":")" + Picture(kRedMoveBoard) + R"(")";
    struct Case {
        std::string field;
        std::string expected;
    };
    const Case cases[] = {
        {R"(,"tutorial":"SwapBasics")", "SwapBasics"},
        {"", ""},
        {R"(,"tutorial":3)", ""},
        {R"(,"tutorial":null)", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        const App::LevelDocumentRead read = App::LevelSession::ParseDocument(base + c.field + "}");
        // A tutorial value of the wrong type does not fail the document: it is read all the same,
        // with an empty page name.
        ASSERT_TRUE(read.document) << read.error;
        EXPECT_EQ(read.document->tutorial, c.expected);
    }
}

TEST_F(TutorialTest, TheLevelStartDialogNamesThePlayersLevelAndEitherButtonClosesIt) {
    StartLevel(Picture(kRedMoveBoard), "BA.C1:9", 20);  // the session's player is at level 7
    WaitForPlay();
    // The buttons are pointers to members, applied to a new popup on each pass because the press
    // destroys the one before.
    for (auto button : {&PopupGamePlay::buttonPlay, &PopupGamePlay::buttonCancel}) {
        Handle<PopupGamePlay> popup = PopupManager::Instance()->Show<PopupGamePlay>();
        ASSERT_TRUE(popup);
        Step();
        EXPECT_EQ(popup->txtTitle->GetText(), "Level 7");
        const std::size_t before = effects.size();
        Press((*popup).*button);
        ASSERT_EQ(effects.size(), before + 1);
        EXPECT_EQ(effects.back().name, "pt_sfx_common_button");
        // The handle is checked a step after the press, when the popup's object has been destroyed
        // and the handle reads false.
        Step();
        EXPECT_FALSE(popup) << "hidden and destroyed";
        EXPECT_FALSE(PopupManager::Instance()->IsShow<PopupGamePlay>());
    }
}

TEST_F(TutorialTest, EveryPagesTextsAreStringTableRowsItsPicturesArtAndEachPageOpensAShippedLevel) {
    const std::filesystem::path data(QUORVANE_SOURCE_DATA);
    std::ifstream table(data / "jsontable" / "stringtable.json");
    ASSERT_TRUE(table);
    const nlohmann::json parsed = nlohmann::json::parse(table);
    std::map<int, nlohmann::json> rows;
    for (const nlohmann::json& row : parsed["liststringtableRow"])
        rows[row["id"].get<int>()] = row;

    StartLevel(Picture(kRedMoveBoard), "BA.C1:9", 20);
    WaitForPlay();
    PopupTutorial* tutorial = PopupTutorial::Open(0);
    ASSERT_NE(tutorial, nullptr);
    for (const auto& page : tutorial->Pages()->children()) {
        SCOPED_TRACE(page->name());
        ASSERT_GE(page->childCount(), 1u);
        std::vector<LocalizationText*> texts;
        // True takes in inactive objects: only page 0 is open, so the texts of the other pages and
        // of later phases would be missed without it.
        page->GetComponentsInChildren(texts, true);
        int bound = 0;
        for (const LocalizationText* text : texts) {
            if (text->stringTableID == 0) continue;  // the arrows in the pictures
            ++bound;
            const auto row = rows.find(text->stringTableID);
            // Stops the test before row->second would be read from the end iterator.
            ASSERT_NE(row, rows.end()) << text->stringTableID;
            EXPECT_FALSE(row->second["Korean"].get<std::string>().empty()) << text->stringTableID;
            // Without loaded tables the page shows its English text: the same as the row's.
            EXPECT_EQ(text->GetText(), row->second["English"].get<std::string>()) << text->stringTableID;
        }
        // A page of two phases needs six texts with an id. One left at id 0 is skipped above, and
        // shows up here as a short count.
        EXPECT_EQ(bound, 3 * static_cast<int>(page->childCount())) << "a text and two button captions a phase";
        // A page keeps its size between phases: every panel as large as the first, on the same place.
        const GameObject* first = page->GetChild(0)->GetChild(0);
        // The panel is the first child of each phase, and the first phase's panel is the measure
        // for the rest.
        for (const auto& phase : page->children()) {
            const GameObject* panel = phase->GetChild(0);
            EXPECT_EQ(panel->GetComponent<Image>()->size, first->GetComponent<Image>()->size) << phase->name();
            EXPECT_EQ(panel->localPosition(), first->localPosition()) << phase->name();
            // This position is relative to the panel, so it fixes the button's place on the page
            // only together with the panel position checked above.
            EXPECT_EQ(panel->Find(PopupTutorial::nextButtonName)->localPosition(),
                      first->Find(PopupTutorial::nextButtonName)->localPosition())
                << "Next stays under the thumb";
        }
        std::vector<Image*> pictures;
        page->GetComponentsInChildren(pictures, true);
        // The panels' own images are among these, so their sprites need an art file too.
        for (const Image* picture : pictures)
            EXPECT_TRUE(std::filesystem::exists(data / "art" / (picture->sprite + ".svg"))) << picture->sprite;
    }

    // Every page opens the first level of its mechanic, and the levels name only pages there are.
    std::set<std::string> named;
    for (const auto& entry : std::filesystem::directory_iterator(data / "LevelJson")) {
        const App::LevelDocumentRead read = App::LevelSession::ReadDocument(entry.path());
        ASSERT_TRUE(read.document) << read.error;
        // Most checks below concern the name alone, so a level without a tutorial has nothing to
        // check.
        if (read.document->tutorial.empty()) continue;
        EXPECT_GE(TutorialPages::IndexOf(read.document->tutorial), 0) << entry.path();
        // insert reports false for a name already in the set, which catches two levels that open
        // the same page.
        EXPECT_TRUE(named.insert(read.document->tutorial).second) << read.document->tutorial << " twice";
    }
    // The names are distinct and each belongs to a page, so equal counts mean that no page is left
    // without a level.
    EXPECT_EQ(static_cast<int>(named.size()), TutorialPages::Count());
}

}  // namespace
}  // namespace Quorvane::LevelTesting
