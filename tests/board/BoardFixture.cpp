/*
 * Gives board tests a small running game. SetUp builds the level object with its templates, pool
 * and board handler; Picture turns drawn rows into board data, and Load sends that data through
 * the level's parser before building the board and its decorations. Gravity runs in a routine on
 * the level object, but only in frames where runGravity is set, so a test decides when chips fall.
 */
#include "BoardFixture.h"

#include "board/IngameLink.h"
#include "board/assets/BoardTemplates.h"
#include "board/assets/SpawnStringIngameEffect.h"
#include "board/assets/TemplateStorage.h"
#include "board/elements/Cell.h"
#include "board/elements/chips/Chip.h"
#include "engine/GameObject.h"
#include "engine/Pool.h"
#include "framework/SoundManager.h"

namespace Quorvane::BoardTesting {

// The result lists columns from left to right, each from top to bottom. Missing rows are added as
// holes on top: two drawn rows on a board nine high give seven "O" tokens before them in each
// column.
std::string Picture(const std::vector<std::string>& rows, const std::map<char, std::string>& extra) {
    const std::map<char, std::string> tokens{
        {'.', "O"},           {'_', "TA"},          {'?', "TA:BA"},       {'r', "TA:BA.C1"},
        {'y', "TA:BA.C2"},    {'g', "TA:BA.C3"},    {'c', "TA:BA.C4"},    {'b', "TA:BA.C5"},
        {'p', "TA:BA.C6"},    {'R', "TA:BA.C1:LA"}, {'Y', "TA:BA.C2:LA"}, {'G', "TA:BA.C3:LA"},
        {'C', "TA:BA.C4:LA"}, {'B', "TA:BA.C5:LA"}, {'P', "TA:BA.C6:LA"}, {'S', "TA.S1"},
        {'X', "TA:BG"},       {'H', "TA:BC"},       {'W', "TA:BH"},       {'T', "TA:BB"},
        {'M', "TA:BF"},       {'E', "TA.C1"},
    };
    size_t columns = 0;
    for (const std::string& row : rows) columns = std::max(columns, row.size());
    // The subtraction is unsigned, so a picture may have at most BoardSize::height rows.
    const size_t padding = BoardSize::height - rows.size();
    std::string text;
    for (size_t x = 0; x < columns; ++x) {
        for (size_t r = 0; r < BoardSize::height; ++r) {
            // A row shorter than the widest one is filled with holes on its right.
            char c = '.';
            if (r >= padding) {
                const std::string& row = rows[r - padding];
                if (x < row.size()) c = row[x];
            }
            const auto special = extra.find(c);
            // The caller's tokens come first and can replace a built-in letter. A letter in
            // neither map makes at() throw.
            const std::string& token = special != extra.end() ? special->second : tokens.at(c);
            if (!text.empty()) text += '-';
            text += token;
        }
    }
    return text;
}

namespace {

// The handler is looked up through its handle in each frame, so a destroyed one is skipped. The
// test is a plain pointer and must outlive the routine.
Routine MainLoopGravity(BoardTest* test, Handle<BoardHandler> handler) {
    for (;;) {
        if (test->runGravity) {
            if (BoardHandler* board = handler.Get()) board->CheckAllGravity();
        }
        co_await NextFrame();
    }
}

}  // namespace

// The order matters: the base sets up the engine, and the templates and the pool exist before the
// components that draw on them.
void BoardTest::SetUp() {
    HeadlessTest::SetUp();
    BoardTemplates::Register();
    PoolManager::Create(SpawnStringIngameEffect::poolName);
    GameObject* root = GameObject::Create("Level");
    levelRoot = root;
    root->AddComponent<TemplateStorage>()->Configure(BoardTemplates::TemplateStorageItems());
    handler_ = root->AddComponent<BoardHandler>();
    root->StartRoutine(MainLoopGravity(this, handler_));
    IngameLink::levelProperty = &level;
    IngameLink::ComboCount = 0;
    listener_ = SoundManager::AddListener([this](SoundEvent event) {
        if (event.kind == SoundEvent::E_Kind::EFFECT) effects.push_back(event.name);
    });
}

void BoardTest::TearDown() {
    // The listener holds a pointer to this test, and levelProperty points at its member, so both
    // are dropped before the test object goes.
    SoundManager::RemoveListener(listener_);
    IngameLink::levelProperty = nullptr;
    IngameLink::ComboCount = 0;
    HeadlessTest::TearDown();
}

void BoardTest::Load(const std::string& boardData, const std::string& dropData,
                     const std::string& clearCondition, const std::string& systemData,
                     const std::string& missionData) {
    PacketGameInfo info;
    info.move_cnt = 20;
    info.board_data = boardData;
    info.drop_data = dropData;
    info.clear_condition = clearCondition;
    info.system_data = systemData;
    info.mission_data = missionData;
    // This fills the lists that the calls below read. The board comes before the decorations
    // because they are placed on its cells.
    level.SetLevelProperty(info);
    handler().CreateBoard(info.board_data);
    handler().CreateConveyor(level.listConveyorDatas);
    handler().CreateRotatingCell(level.listRotationDatas);
    handler().CreateMovingCell(level.listMovementDatas);
    handler().CreateBiscuit(level.listBiscuitDatas);
}

Chip* BoardTest::ChipAt(int x, int y) {
    Cell* cell = CellAt(x, y);
    return cell ? cell->GetChip() : nullptr;
}

BoardIngredient BoardTest::TypeAt(int x, int y) {
    Chip* chip = ChipAt(x, y);
    return chip ? chip->type : BoardIngredient::None;
}

Chip* BoardTest::PutChip(int x, int y, BoardIngredient type) {
    Cell* cell = CellAt(x, y);
    if (!cell) return nullptr;
    cell->DestroyChip();
    // Gives null when the new element is not a chip, such as a box, though the element is on the
    // board.
    return dynamic_cast<Chip*>(handler().MakeElementOnBoard(type, cell));
}

void BoardTest::GravityFrame(int frames) {
    runGravity = true;
    Step(frames);
    runGravity = false;
}

// Asks for three stable frames in a row, as one quiet frame may lie between two moves. Any
// unstable frame sets the count back to 0, so success takes at least three frames, and a smaller
// maxFrames gives false.
bool BoardTest::SettleBoard(int maxFrames) {
    int stableFrames = 0;
    for (int i = 0; i < maxFrames; ++i) {
        GravityFrame();
        stableFrames = handler().IsStableBoard() ? stableFrames + 1 : 0;
        if (stableFrames >= 3) return true;
    }
    return false;
}

}  // namespace Quorvane::BoardTesting
