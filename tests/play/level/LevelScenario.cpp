/*
 * Runs a level for tests: it starts a session from a small document, steps frames until play
 * begins, and sends swaps and taps through the pointer. From SetUp on, each sound effect is logged
 * with its frame, so a test can ask what played since a given moment. A test calls StartLevel,
 * then WaitForPlay, before it swaps.
 */
#include "LevelScenario.h"

#include "SmallLevel.h"

#include "app/headless/PointerGestures.h"
#include "board/elements/Cell.h"
#include "board/elements/chips/Chip.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "framework/SoundManager.h"

namespace Quorvane::LevelTesting {

void LevelScenarioTest::SetUp() {
    HeadlessTest::SetUp();
    listener_ = SoundManager::AddListener([this](SoundEvent event) {
        if (event.kind == SoundEvent::E_Kind::EFFECT) effects.push_back({event.name, Time::frameCount()});
    });
}

void LevelScenarioTest::TearDown() {
    // The listener holds this fixture's pointer, so it goes first; the session then ends before
    // the base class tears down.
    SoundManager::RemoveListener(listener_);
    session.reset();
    HeadlessTest::TearDown();
}

void LevelScenarioTest::StartLevel(const std::string& boardData, const std::string& clearCondition, int moves,
                                   App::LevelSessionOptions options) {
    PacketGameInfo document = Testing::SmallLevel(boardData, clearCondition, moves, 7);
    document.tutorial = tutorialPage;
    session = std::make_unique<App::LevelSession>(document, options);
    ASSERT_NE(session->Start(), nullptr);
}

void LevelScenarioTest::WaitForPlay() {
    ASSERT_TRUE(StepUntil([&] { return IngameManager::Existing() && manager().isRunning; }, 600));
    ASSERT_TRUE(SettleBoard());
}

bool LevelScenarioTest::SettleBoard(int maxFrames) {
    int still = 0;
    for (int i = 0; i < maxFrames; ++i) {
        Step();
        BoardHandler* handler = IngameManager::boardHandler();
        // An unstable frame or a missing handler restarts the count: after 29 stable frames and a
        // match, 30 more are needed. With maxFrames below 30 the result is false.
        still = handler && handler->IsStableBoard() ? still + 1 : 0;
        if (still >= 30) return true;
    }
    return false;
}

void LevelScenarioTest::Swap(BoardPosition from, BoardPosition to) {
    ASSERT_TRUE(App::PlaySwap(backend(), from, to)) << "no cell at one end of the swap";
}

void LevelScenarioTest::Press(const Handle<Button>& button) {
    ASSERT_TRUE(button) << "no such button";
    const std::optional<Vec2> at = App::ObjectScreenPosition(button->gameObject());
    ASSERT_TRUE(at);
    App::PlayTapAt(backend(), *at);
}

BoardIngredient LevelScenarioTest::TypeAt(int x, int y) {
    const Cell* cell = board().GetCell(x, y);
    // A missing cell and a cell without a chip both give None.
    const Chip* chip = cell ? cell->GetChip() : nullptr;
    return chip ? chip->type : BoardIngredient::None;
}

// The given frame is included, and names keep the order they played in.
std::vector<std::string> LevelScenarioTest::EffectsSince(int64_t frame) const {
    std::vector<std::string> names;
    for (const PlayedEffect& effect : effects)
        if (effect.frame >= frame) names.push_back(effect.name);
    return names;
}

}  // namespace Quorvane::LevelTesting
