#include "play/level/IngameManager.h"

#include <algorithm>
#include <string>

#include "board/Board.h"
#include "board/BoardHandler.h"
#include "board/LevelDocumentLog.h"
#include "board/Utils.h"
#include "board/assets/BoardSound.h"
#include "board/assets/SpawnStringIngameEffect.h"
#include "board/elements/Cell.h"
#include "board/elements/blocks/Box.h"
#include "board/elements/chips/SpecialChip.h"
#include "board/elements/decorations/Conveyor.h"
#include "engine/Assert.h"
#include "engine/Collider.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "framework/Debug.h"
#include "framework/PopupManager.h"
#include "framework/SoundManager.h"
#include "framework/WaitCache.h"
#include "play/chips/RainbowYarn.h"
#include "play/effects/PraiseWord.h"
#include "play/hint/HintApi.h"
#include "play/level/ClearCondition.h"
#include "play/level/ControlManager.h"
#include "play/level/Game.h"
#include "play/level/IngameUIManager.h"
#include "play/level/PopupGameClear.h"
#include "play/level/PopupGameFail.h"
#include "play/level/PopupGameStartSlide.h"
#include "play/level/BoardTeaching.h"
#include "play/level/LevelSceneLink.h"
#include "play/level/PopupTutorial.h"
#include "play/level/TutorialPages.h"
#include "play/level/PopupOutOfMoves.h"

namespace Quorvane {
namespace {

std::function<bool()> StableBoardOf(Handle<BoardHandler> handler) {
    return [handler] {
        const BoardHandler* board = handler.Get();
        return board && board->IsStableBoard();
    };
}

// The board at rest with no rainbow yarn still running: a running yarn holds no cell, so the board
// can be still while the colour it clears is yet to burst and change it.
std::function<bool()> SettledBoardOf(Handle<BoardHandler> handler) {
    return [handler] {
        const BoardHandler* board = handler.Get();
        return board && IngameManager::IsBoardSettled(*board);
    };
}

// The HUD's object, the parent of the toasts (none without a HUD).
Handle<GameObject> HudObject() {
    IngameUIManager* ui = IngameUIManager::Existing();
    return ui ? Handle<GameObject>(ui->gameObject()) : Handle<GameObject>();
}

void PlayMusic(const std::string& name) {
    if (SoundManager* sound = SoundManager::Instance()) sound->bgm()->Play(name);
}

void StopMusic() {
    if (SoundManager* sound = SoundManager::Instance()) sound->bgm()->Stop();
}

// The board's cells are what a touch hits.
void AddCellColliders(BoardHandler& handler) {
    for (const Handle<Cell>& handle : handler.board.cells) {
        Cell* cell = handle.Get();
        if (!cell || cell->gameObject()->GetComponent<BoxCollider2D>()) continue;
        cell->gameObject()->AddComponent<BoxCollider2D>()->size = {Board::cellSize, Board::cellSize};
    }
}

// The finale fires every special chip of a list taken before any of them fires, one every 0.1 s,
// in the board's cell order; a chip an earlier one already set off fires again from where it last
// stood. The list holds handles: a chip that went back to the pool reads null from then on, also
// once the pool has handed its object out as a new chip, so the new chip is never fired in the old
// one's place. The old one fires again without its object, from the cell the board recorded.
struct FinaleShot {
    Handle<SpecialChip> chip;
    SpecialChip::FireAgainFrom fireAgain = nullptr;
};

Routine FireRemainingSpecialChips(Handle<BoardHandler> boardHandler) {
    BoardHandler* board = boardHandler.Get();
    if (!board) co_return;
    std::vector<FinaleShot> listSpecialChip;
    for (const Handle<SpecialChip>& handle : board->GetRemainSpecialChips())
        if (const SpecialChip* chip = handle.Get()) listSpecialChip.push_back({handle, chip->FiringAfterLeaving()});
    for (const FinaleShot& shot : listSpecialChip) {
        if (SpecialChip* chip = shot.chip.Get()) {
            chip->BurstSpecialChip();
        } else if (shot.fireAgain) {
            shot.fireAgain(board->CellSpecialChipLeft(shot.chip.id()));
        }
        board = boardHandler.Get();
        if (!board) co_return;
        board->CheckAllGravity();
        co_await WaitCache::WaitSeconds(IngameManager::finaleBurstStepSeconds);
        board = boardHandler.Get();
        if (!board) co_return;
    }
    listSpecialChip.clear();
}

enum class Settle { Stable, ReadyForTheEnd };

// Gravity every frame until the board has come to rest (and, before the level's end, until the
// yarns have run); ends early when the board goes meanwhile.
Routine SettleBoard(Handle<BoardHandler> boardHandler, Settle until) {
    for (;;) {
        BoardHandler* board = boardHandler.Get();
        if (!board) co_return;
        board->CheckAllGravity();
        if (until == Settle::Stable ? board->IsStableBoard() : IngameManager::IsBoardSettled(*board))
            co_return;
        co_await NextFrame();
    }
}

}  // namespace

// ------------------------------------------------------------------------------------------
// lifetime

void IngameManager::Awake() {
    AutoSingleton<IngameManager>::Awake();
    IngameLink::Install(this);
    IngameLink::levelProperty = &level_;
    level_.SetHud(&hud_);
}

void IngameManager::OnDestroy() {
    if (routineFinale_.IsRunning()) Time::SetTimeScale(1);
    if (IngameLink::levelProperty == &level_) IngameLink::levelProperty = nullptr;
    if (IngameLink::Installed() == this) IngameLink::Install(nullptr);
}

bool IngameManager::IsBoardSettled(const BoardHandler& board) {
    return board.IsStableBoard() && !RainbowYarn::AnyRunning(board);
}

bool IngameManager::HasLevel() const {
    const BoardHandler* handler = boardHandler();
    return routineMainLoop.IsRunning() || (handler && handler->boardObj);
}

RoutineHandle IngameManager::StartOnBoard(BoardHandler* boardHandler, Routine routine) {
    GameObject* root = boardHandler ? boardHandler->boardObj.Get() : nullptr;
    if (!root) return {};
    return root->StartRoutine(std::move(routine));
}

// ------------------------------------------------------------------------------------------
// level start and main loop

void IngameManager::CallbackGameStart(const ResPacketLevelData* res) {
    if (!res || res->game.empty()) return;
    // A level never starts half-built: a refused document builds nothing (and says why once).
    const PacketGameInfo info = res->game.front();
    if (!ParseLevelDocumentOrLogError(info)) return;
    BoardHandler* handler = boardHandler();
    if (!handler) {
        Debug::LogError("the level scene has no board handler; the level cannot start");
        return;
    }
    // A level still up (a start without the teardown of the last one) goes first.
    if (HasLevel()) ProcessAfterGameEnd();

    ComboCount = 0;
    noMoveLeft_ = false;
    Game::Instance()->CreatePool();
    level_.SetLevelProperty(info);
    tutorialPage_ = info.tutorial;
    handler->CreateBoard(info.board_data);
    AddCellColliders(*handler);
    handler->CreateConveyor(level_.listConveyorDatas);
    handler->CreateRotatingCell(level_.listRotationDatas);
    handler->CreateMovingCell(level_.listMovementDatas);
    handler->CreateBiscuit(level_.listBiscuitDatas);
    IngameUIManager::Inst()->Initialize();
    ShowBoxGoalAsOnTheBoard(*handler);
    StartGame();
}

void IngameManager::ShowBoxGoalAsOnTheBoard(const BoardHandler& handler) {
    // The box goal shows the strongest crate the board starts with, so the icon the player counts
    // down looks like the crates in front of them (a level of dark crates has no light carton).
    int32_t strongest = 0;
    for (const Handle<Cell>& handle : handler.board.cells)
        if (const Cell* cell = handle.Get())
            if (const auto* box = dynamic_cast<const Box*>(cell->SlotBase.Get()))
                strongest = std::max(strongest, box->curLevel);
    if (strongest <= 0) return;
    if (ClearCondition* goal = IngameUIManager::Inst()->FindClearCondition(BoardIngredient::Box))
        goal->SetIcon("Box" + std::to_string(strongest));
}

void IngameManager::StartGame() {
    QUORVANE_ASSERT(!routineMainLoop.IsRunning(), "a level runs one main loop");
    routineMainLoop = StartRoutine(ProcessGameRoutine());
}

Routine IngameManager::ProcessGameRoutine() {
    // The start sequence: input is held while the start slide presents the goals.
    isRunning = false;
    BoardSound::PlayEffect("pt_sfx_ingame_level_start");
    PopupManager::Instance()->Show<PopupGameStartSlide>();
    co_await Seconds(startSequenceSeconds);

    // Settling: input is accepted, but gravity waits for the first still moment.
    isRunning = true;
    PlayMusic("pt_bgm_ingame_normal");
    ShowTutorial();
    Board::SetPairingRule();
    co_await Utils::WaitFor(StableBoardOf(IngameLink::boardHandler), settleStableSeconds);

    StartRoutine(CheckMovesAtStart());
    routineHintLoop = StartRoutine(ShowHint());

    for (;;) {
        BoardHandler* handler = boardHandler();
        if (isRunning && handler) {
            handler->CheckAllGravity();
            // Goals before moves: the move that completes the goals with the last move clears.
            if (IsBoardSettled(*handler)) {
                if (level_.IsClearAllCondition()) {
                    QUORVANE_ASSERT(!routineFinale_.IsRunning(), "a level plays its finale once");
                    isRunning = false;
                    routineFinale_ = StartOnBoard(handler, ProcessFinale(this, handler));
                    co_return;
                }
                // No move left that a shuffle could make: nothing the player does can change the
                // board, so the level is lost (the fail popup offers a retry).
                if (noMoveLeft_) {
                    isRunning = false;
                    if (auto* popup = PopupManager::Instance()->Show<PopupGameFail>()) {
                        const Handle<IngameManager> self(this);
                        popup->Set([self] {
                            if (IngameManager* manager = self.Get()) manager->ProcessAfterGameEnd();
                        });
                    }
                    co_return;
                }
                if (level_.MoveCount() == 0) {
                    isRunning = false;
                    if (auto* popup = PopupManager::Instance()->Show<PopupOutOfMoves>()) {
                        const Handle<IngameManager> self(this);
                        popup->Set(
                            [self] {
                                if (IngameManager* manager = self.Get()) manager->ProcessAfterGameEnd();
                            },
                            [self] {
                                if (IngameManager* manager = self.Get()) manager->AddMovesAfterOutOfMoves();
                            });
                    }
                }
            }
        }
        co_await NextFrame();
    }
}

void IngameManager::ShowTutorial() {
    if (tutorialPage_.empty()) return;
    const int index = TutorialPages::IndexOf(tutorialPage_);
    if (index < 0) {
        Debug::LogWarning("the level names the tutorial page \"" + tutorialPage_ +
                          "\", which the game does not have; it plays without");
        return;
    }
    // A level played on its own keeps no book: its page comes on every attempt, and nothing on the
    // board is guided (bots and scripts play it as they always have).
    if (!LevelSceneLink::KeepsTutorials()) {
        PopupTutorial::Open(index);
        return;
    }
    if (LevelSceneLink::tutorialSeen(tutorialPage_)) return;
    // Noted as the page opens: a page once shown is never shown again, even when the game is left
    // in the middle of it.
    LevelSceneLink::tutorialShown(tutorialPage_);
    BoardHandler* handler = boardHandler();
    StartOnBoard(handler, TeachOnBoard(this, handler, PopupTutorial::Open(index), tutorialPage_));
}

Routine IngameManager::TeachOnBoard(Handle<IngameManager> manager, Handle<BoardHandler> board,
                                    Handle<PopupTutorial> page, std::string pageName) {
    co_await Until([page] {
        const PopupTutorial* popup = page.Get();
        return !popup || popup->IsHide();
    });
    if (pageName != BoardTeaching::guidedPage) {
        co_await BoardTeaching::PointAtMechanic(board, pageName, [manager] {
            const IngameManager* live = manager.Get();
            return live ? live->level_.MoveCount() : 0;
        });
        co_return;
    }
    // The guided move is chosen on the board the player sees, once it has come to rest.
    co_await Until([manager, board] {
        const IngameManager* live = manager.Get();
        const BoardHandler* handler = board.Get();
        return !live || !handler || (live->isRunning && IsBoardSettled(*handler));
    });
    BoardHandler* handler = board.Get();
    if (!manager || !handler) co_return;
    const std::optional<BoardTeaching::GuidedSwap> swap = BoardTeaching::ChooseGuidedSwap(*handler);
    if (!swap) co_return;
    ControlManager::Inst()->guidedSwap = std::make_pair(swap->from, swap->to);
    co_await BoardTeaching::ShowGuidedSwap(board, *swap);
}

void IngameManager::AddMovesAfterOutOfMoves() {
    QUORVANE_ASSERT(!isRunning && level_.MoveCount() == 0, "moves are added only to a level stopped for want of them");
    isRunning = true;
    level_.SetMoveCount(level_.MoveCount() + addedMovesAfterOutOfMoves);
}

// ------------------------------------------------------------------------------------------
// turns and combos

void IngameManager::TrunEnd() {
    level_.SetMoveCount(level_.MoveCount() - 1);
    BoardHandler* handler = boardHandler();
    StartOnBoard(handler, ProcessAfterTurnEnd(handler));
    if (onTurnEnded) onTurnEnded(level_.MoveCount());
}

Routine IngameManager::ProcessAfterTurnEnd(Handle<BoardHandler> boardHandler) {
    // The conveyors get ready in the frame of the turn end, while the turn's matches still resolve.
    // The list is copied: a conveyor's move may change the board's lists.
    if (BoardHandler* board = boardHandler.Get()) {
        const std::vector<Handle<Conveyor>> heads = board->board.startingConveyors;
        for (const Handle<Conveyor>& head : heads)
            if (Conveyor* conveyor = head.Get()) conveyor->PrepareToMove();
    }
    co_await Utils::WaitFor(StableBoardOf(boardHandler), conveyorStableSeconds);

    BoardHandler* board = boardHandler.Get();
    if (!board) co_return;
    const std::vector<Handle<Conveyor>> heads = board->board.startingConveyors;
    for (const Handle<Conveyor>& head : heads)
        if (Conveyor* conveyor = head.Get()) conveyor->Move();
    if (BoardHandler* live = boardHandler.Get()) live->RotateCells();
    if (BoardHandler* live = boardHandler.Get()) live->MoveCells();
    // The check waits for the yarns too: one that clears its colour after the check could leave
    // the board without a move, and nothing would check it again before the player's next move,
    // which there would be none of.
    co_await Utils::WaitFor(SettledBoardOf(boardHandler), shuffleStableSeconds);

    if (!boardHandler) co_return;
    co_await ShuffleRoutine(boardHandler, HudObject(), NoteNoMoveLeft);
}

void IngameManager::NoteNoMoveLeft() {
    if (IngameManager* manager = Existing()) manager->noMoveLeft_ = true;
}

void IngameManager::IncreaseCombo() {
    ++ComboCount;
    BoardSound::PlayEffect("pt_sfx_ingame_block_break_" +
                           std::to_string(std::min(maxComboSound, ComboCount)));
    PraiseWord::OnCombo(ComboCount);
}

// ------------------------------------------------------------------------------------------
// goals

void IngameManager::CollectColorChip(Cell* parentTrfm, int32_t colorIndex) {
    if (colorIndex < 0 || colorIndex >= kColorChipCount) return;
    const BoardIngredient type = ColorChipOfNumber(colorIndex + 1);
    if (!level_.FindClearCondition(type)) return;
    GameObject* item = nullptr;
    if (SpawnStringIngameEffect::IsEnablePool())
        item = SpawnStringIngameEffect::GetSpawnedObject(static_cast<IngameEffectType>(colorIndex + 1));
    if (item && parentTrfm) {
        item->SetParent(parentTrfm->gameObject(), false);
        item->SetLocalPosition({0, 0, 0});
        item->SetLocalScale({1, 1, 1});
    }
    DecreaseClearCondition(item, type, true);
}

void IngameManager::DecreaseClearCondition(GameObject* objThrowingItem, BoardIngredient type,
                                           bool isPoolingObj) {
    if (!level_.DecreaseClearCondition(type)) return;
    if (IngameUIManager* ui = IngameUIManager::Existing()) {
        ui->StartThrowingTheCollectItem(objThrowingItem, type, isPoolingObj);
    } else if (objThrowingItem) {
        // Nobody to fly it: the item is done with at once.
        if (isPoolingObj) {
            SpawnStringIngameEffect::Despawn(objThrowingItem);
        } else {
            GameObject::Destroy(objThrowingItem);
        }
    }
}

// ------------------------------------------------------------------------------------------
// the finale

Routine IngameManager::ProcessFinale(Handle<IngameManager> manager, Handle<BoardHandler> boardHandler) {
    BoardSound::PlayEffect("pt_sfx_ingame_level_clear");
    Handle<GameObject> toast;
    if (SpawnStringIngameEffect::IsEnablePool())
        toast = SpawnStringIngameEffect::GetSpawnedObject(IngameEffectType::ToastMessageLevelClear);
    if (GameObject* shown = toast.Get()) {
        if (GameObject* hud = HudObject().Get()) shown->SetParent(hud, false);
        shown->SetLocalScale({1, 1, 1});
    }
    co_await WaitCache::WaitSeconds(finaleToastSeconds);
    if (GameObject* shown = toast.Get()) SpawnStringIngameEffect::Despawn(shown);

    // The special chips already on the board go first.
    co_await FireRemainingSpecialChips(boardHandler);
    co_await SettleBoard(boardHandler, Settle::Stable);
    BoardHandler* board = boardHandler.Get();
    if (!board || !manager) co_return;

    // Every remaining move becomes a special chip on a cell that holds only a colour chip, each
    // step a little faster than the one before.
    std::vector<Handle<Cell>> cells = board->GetListCellIncludingOnlyColorChip();
    while (manager && manager->level_.MoveCount() != 0 && !cells.empty()) {
        board = boardHandler.Get();
        if (!board) break;
        const int32_t index = Engine::random().Range(0, static_cast<int32_t>(cells.size()));
        LevelProperty& level = manager->level_;
        QUORVANE_ASSERT(level.MoveCount() > 0 && !manager->isRunning,
                        "the finale turns the moves left into chips while the level takes no input");
        level.SetMoveCount(level.MoveCount() - 1);
        if (Cell* targetCell = cells[static_cast<size_t>(index)].Get()) {
            targetCell->DestroyChip();
            const int32_t pick = Engine::random().Range(0, static_cast<int32_t>(finaleChipTable.size()));
            board->MakeElementOnBoard(finaleChipTable[static_cast<size_t>(pick)], targetCell);
            BoardSound::PlayEffect("pt_sfx_ingame_block_4x1_or_3x3_appear");
        }
        cells.erase(cells.begin() + index);
        Time::SetTimeScale(Time::timeScale() * finaleTimeScaleStep);
        co_await WaitCache::WaitSeconds(finaleConvertStepSeconds);
    }
    // Exactly 1, not the product of the steps divided back.
    Time::SetTimeScale(1);
    if (!manager || !boardHandler) co_return;

    co_await FireRemainingSpecialChips(boardHandler);
    co_await SettleBoard(boardHandler, Settle::ReadyForTheEnd);
    if (!manager || !boardHandler) co_return;
    StopMusic();
    BoardSound::PlayEffect("pt_sfx_ingame_level_cleared");
    if (auto* popup = PopupManager::Instance()->Show<PopupGameClear>()) {
        popup->Set([manager] {
            if (IngameManager* live = manager.Get()) live->ProcessAfterGameEnd();
        });
    }
}

// ------------------------------------------------------------------------------------------
// teardown

void IngameManager::ProcessAfterGameEnd() {
    routineMainLoop.Stop();
    routineMainLoop = {};
    routineHintLoop.Stop();
    routineHintLoop = {};
    if (routineFinale_.IsRunning()) {
        routineFinale_.Stop();
        Time::SetTimeScale(1);
    }
    routineFinale_ = {};
    // Nothing may be picked on a board that is going.
    isRunning = false;
    if (ControlManager* control = ControlManager::Existing()) {
        control->TouchOff();
        control->guidedSwap.reset();
    }

    level_.ClearDatas();
    if (BoardHandler* handler = boardHandler()) handler->RemoveBoard();
    if (Game::HasInstance()) Game::Instance()->DeletePool();
}

// ------------------------------------------------------------------------------------------
// hints, shuffles and the power-up

Routine IngameManager::ShowHint() {
    const Handle<IngameManager> self(this);
    return ShowHintRoutine(IngameLink::boardHandler, [self] {
        // A guided move shows its own swap: no hint of another beside it.
        const IngameManager* manager = self.Get();
        const ControlManager* control = ControlManager::Existing();
        return manager && manager->isRunning && !(control && control->guidedSwap);
    });
}

Routine IngameManager::Shuffle() {
    return ShuffleRoutine(IngameLink::boardHandler, HudObject(), NoteNoMoveLeft);
}

// Gravity starts with the first check: chips standing above empty cells have yet to fall, and what
// they match has yet to clear, so a board with a move can be left without one by that first fall.
// No turn would check it again, and the level would wait for ever; so once gravity has moved
// anything, the board is checked again when it has settled (unless a turn has come, which checks).
Routine IngameManager::CheckMovesAtStart() {
    const Handle<BoardHandler> board = IngameLink::boardHandler;
    BoardHandler* handler = board.Get();
    if (!handler) co_return;
    if (!HasAnyMove(*handler)) {
        co_await Shuffle();
        co_return;
    }
    co_await NextFrame();
    handler = board.Get();
    if (!handler || handler->IsStableBoard()) co_return;
    const int32_t movesBefore = level_.MoveCount();
    co_await Utils::WaitFor(SettledBoardOf(board), shuffleStableSeconds);
    if (!board || level_.MoveCount() != movesBefore) co_return;
    co_await Shuffle();
}

std::vector<Solution> IngameManager::FindSolutions() {
    BoardHandler* handler = boardHandler();
    return handler ? Quorvane::FindSolutions(*handler) : std::vector<Solution>{};
}

void IngameManager::FindTheSolution(Cell* cellA_, Cell* cellB_, std::vector<Solution>& solutions_) {
    Quorvane::FindTheSolution(cellA_, cellB_, solutions_);
}

Routine IngameManager::ProcessMakePowerUp() {
    co_await WaitCache::WaitSeconds(powerUpDelaySeconds);
    if (BoardHandler* handler = boardHandler()) handler->MakePowerUp();
}

// ------------------------------------------------------------------------------------------
// the HUD link

void IngameManager::HudLink::MakeClearCondition(const LevelGoal& goal) {
    IngameUIManager::Inst()->MakeClearCondition(goal.conditionType, goal.conditionCount);
}

void IngameManager::HudLink::DestroyClearConditions() {
    if (IngameUIManager* ui = IngameUIManager::Existing()) ui->DestroyClearConditions();
}

void IngameManager::HudLink::SetMoveCount(int32_t value) {
    if (IngameUIManager* ui = IngameUIManager::Existing()) ui->SetMoveCount(value);
}

void IngameManager::HudLink::SetPowerUpGauge(int32_t value, int32_t maxValue) {
    if (IngameUIManager* ui = IngameUIManager::Existing()) ui->SetPowerUpGauge(value, maxValue);
}

}  // namespace Quorvane
