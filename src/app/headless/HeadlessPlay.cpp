/*
 * Plays a level or the whole game frame by frame on behalf of a script or a bot. RunScript passes
 * commands to Run, which picks a step; the steps feed pointer or key events to the backend and
 * advance the engine through Frame, while the waits repeat Frame until a condition holds or a time
 * limit passes. The listeners set up in the constructor write sounds, popups and turns to the
 * trace while those frames run, and the state and result records are written on request. The
 * object keeps references to the backend, the stage and the trace, so all three have to outlive
 * it.
 */
#include "app/headless/HeadlessPlay.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <csignal>
#include <thread>

#include "app/LevelStage.h"
#include "app/headless/BotPlay.h"
#include "app/headless/PointerGestures.h"
#include "backends/headless/HeadlessBackend.h"
#include "board/Board.h"
#include "board/BoardHandler.h"
#include "board/document/BoardDataParser.h"
#include "board/document/LevelProperty.h"
#include "content/net/NetworkActivity.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/Ui.h"
#include "framework/DebugGUI.h"
#include "framework/DebugGUISetting.h"
#include "framework/PopupManager.h"
#include "framework/SoundManager.h"
#include "play/level/ControlManager.h"
#include "play/level/Game.h"
#include "play/level/IngameManager.h"
#include "play/level/BoardCursor.h"
#include "play/level/PopupTutorial.h"

namespace Quorvane::App {
namespace {

// Float frame times summed in double land a hair off the decimal figures a script names.
constexpr double kTimeSlack = 1e-6;

BoardPosition At(int32_t x, int32_t y) {
    BoardPosition p;
    p.x = x;
    p.y = y;
    return p;
}

}  // namespace


HeadlessPlay::HeadlessPlay(HeadlessBackend& backend, const LevelStage& stage, Trace& trace)
    : backend_(backend), stage_(stage), trace_(trace) {
    // The listeners come first: the level start already plays a sound and shows a popup.
    soundListener_ =
        SoundManager::AddListener([this](SoundEvent event) { trace_.Write("sound", SoundRecord(event)); });
    popupListener_ = PopupManager::AddShowListener(
        [this](const std::string& name) { trace_.Write("popup", PopupRecord(name)); });
    // This hook is a single static slot that is assigned, not a list like the two listeners above:
    // a second HeadlessPlay alive at the same time would take over the turns, and destroying
    // either one clears the slot.
    IngameManager::onTurnEnded = [this](int32_t movesLeft) {
        ++turns_;
        trace_.Write("turn", TurnRecord(movesLeft));
    };
    originFrame_ = Time::frameCount();
    // The trace gets the same origin frame that frames() subtracts, so both count from the same
    // point.
    trace_.SetOrigin(Time::time(), originFrame_);
}

// The three callbacks capture this object, so they are taken out before it goes; one left behind
// would write through a dangling pointer at the next sound, popup or turn.
HeadlessPlay::~HeadlessPlay() {
    IngameManager::onTurnEnded = nullptr;
    PopupManager::RemoveShowListener(popupListener_);
    SoundManager::RemoveListener(soundListener_);
}

void HeadlessPlay::Frame() {
    Engine::RunFrame();
    // Headless frames outrun the network: while a request is out, each gives it a moment.
    if (NetworkActivity::Waiting()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Asked after the engine's frame, so a question raised during that frame is declined before
    // the next one starts.
    if (unattended_) DeclineQuestions();
    // Set once and then kept: later frames skip the check, so the value stays that of the first
    // frame with all goals complete. A level with an empty goal order does not set it.
    if (!movesAtGoals_) {
        const LevelProperty* level = IngameManager::levelProperty();
        if (level && !level->ClearConditionOrder().empty() && level->IsClearAllCondition())
            movesAtGoals_ = level->MoveCount();
    }
}

// Two clocks run here: stillness is measured in unscaled time and the limit in game time. One
// unsettled frame sets the stillness back to 0. At 60 frames a second, 36 still frames add up to
// 0.6 s, which is not yet more than the limit, so the 37th ends the wait.
bool HeadlessPlay::WaitStable() {
    double still = 0;
    double waited = 0;
    for (;;) {
        DeclineQuestions();
        Frame();
        waited += Time::deltaTime();
        // Read again after each frame, since a frame can bring a board or take it away. Having no
        // board counts as settled, provided that the level runs, has ended or shows a tutorial
        // button.
        const BoardHandler* board = IngameManager::boardHandler();
        // A fired rainbow yarn still to clear its colour is waited for too: the board it leaves
        // is the one the next command (or the bot's next choice) should see. A tutorial page
        // waits for its button with the level held.
        const bool settled =
            (Running() || Ended() || TutorialNext()) && (!board || IngameManager::IsBoardSettled(*board));
        still = settled ? still + Time::unscaledDeltaTime() : 0;
        if (still > kStableSeconds + kTimeSlack) return true;
        if (waited >= kStableLimitSeconds - kTimeSlack) return false;
    }
}

// The position goes from board cell to the board object's local space, then to the world and then
// to the screen, so a point holds for where the board and camera stand now. Ask again after frames
// have passed.
std::optional<Vec2> HeadlessPlay::BoardScreenPosition(BoardPosition position) {
    const BoardHandler* board = IngameManager::boardHandler();
    const GameObject* root = board ? board->boardObj.Get() : nullptr;
    const Camera* camera = Game::HasInstance() ? Game::Instance()->gameCamera.Get() : nullptr;
    if (!root || !camera) return std::nullopt;
    return camera->WorldToScreenPoint(root->TransformPoint(Board::GetPositionByBoardPos(position)));
}

// Both points are worked out before the first frame, so the gesture does not follow a board that
// moves during its three frames. If either point is missing, the whole gesture is empty; half a
// swap is not sent.
void HeadlessPlay::Swap(BoardPosition from, BoardPosition to) {
    const std::optional<Vec2> a = BoardScreenPosition(from);
    const std::optional<Vec2> b = BoardScreenPosition(to);
    PointerGesture gesture = a && b ? PointerGesture::Swap(*a, *b) : PointerGesture{};
    // Without a board to touch the frames still pass, so a script keeps its timing.
    for (int i = 0; i < 3; ++i) {
        // The event is fed before the frame that is to see it, one event to a frame.
        gesture.FeedNext(backend_);
        Frame();
    }
}

void HeadlessPlay::Tap(BoardPosition at) {
    const std::optional<Vec2> p = BoardScreenPosition(at);
    PointerGesture gesture = p ? PointerGesture::Tap(*p) : PointerGesture{};
    for (int i = 0; i < 2; ++i) {
        gesture.FeedNext(backend_);
        Frame();
    }
}

// The press and the release each get a frame of their own, so the game sees the key held for one
// frame, and the release has been handled before the next command starts.
void HeadlessPlay::PressKey(Key key) {
    backend_.KeyDown(key);
    Frame();
    backend_.KeyUp(key);
    Frame();
}

void HeadlessPlay::LoseFocus() {
    backend_.LoseFocus();
    Frame();
}

void HeadlessPlay::SetLevel(const PacketGameInfo& level) {
    columns_ = ParseBoardData(level.board_data).columns;
    moveLimit_ = level.move_cnt;
}

// The scene is tested before a frame is run, so a scene that is already active returns at once and
// no frame passes. The test also comes before the limit, so a scene that arrives on the last
// allowed frame still counts.
bool HeadlessPlay::WaitScene(const std::string& scene) {
    double waited = 0;
    for (;;) {
        const Scene* active = SceneManager::GetActiveScene();
        if (active && active->name() == scene) return true;
        if (waited >= kStableLimitSeconds - kTimeSlack) return false;
        DeclineQuestions();
        Frame();
        waited += Time::deltaTime();
    }
}

bool HeadlessPlay::AnswerQuestion(const std::string& button) {
    if (backend_.messageBoxes().empty()) return false;
    const MessageBoxRequest& open = backend_.messageBoxes().front();
    // The lengths have to match as well as the letters: "RETRY" fits a button "Retry", but "Ret"
    // does not.
    auto sameLabel = [&button](const std::string& label) {
        return std::equal(button.begin(), button.end(), label.begin(), label.end(),
                          [](char a, char b) { return std::tolower(a) == std::tolower(b); });
    };
    const bool yes = sameLabel(open.yes);
    if (!yes && !sameLabel(open.no)) return false;
    // Written before the question is answered, because open refers into the backend's list, which
    // the answer may change.
    trace_.Write("question", {{"message", open.message}, {"answer", yes ? open.yes : open.no}});
    return backend_.AnswerMessageBox(yes);
}

// At most 100 answers are given in one call, so a question that comes back after each answer
// cannot hold up the frames for good. What is still open then waits for the next call.
void HeadlessPlay::DeclineQuestions() {
    // an answer may ask the next question at once (a retry that fails again)
    for (int asked = 0; asked < 100 && !backend_.messageBoxes().empty(); ++asked)
        AnswerQuestion(backend_.messageBoxes().front().no);
}

// Runs as many frames as the gesture has events and takes a screen point directly, so it needs
// neither a board nor a level camera.
void HeadlessPlay::TapScreen(Vec2 screen) {
    PointerGesture gesture = PointerGesture::Tap(screen);
    while (!gesture.done()) {
        gesture.FeedNext(backend_);
        Frame();
    }
}

// Goes by the stage and not by whether input is accepted, so a level waiting at its fail or clear
// popup still counts until it is left.
bool HeadlessPlay::LevelRunning() const {
    return stage_.stage() != LevelStage::Stage::NotStarted && stage_.stage() != LevelStage::Stage::Left;
}

ScriptError HeadlessPlay::NoLevel(const ScriptCommand& c) {
    // In the whole game a level command before the level is a script fault, not a wait.
    return ScriptError{c.line, "no level is running (start one first, e.g. press btnPlay, scene Game)"};
}

// Returns nothing when the command was carried out, otherwise an error with the command's line.
// The board commands ask LevelRunning first, so that a script that is too early fails at once.
std::optional<ScriptError> HeadlessPlay::Run(const ScriptCommand& c) {
    using Kind = ScriptCommand::Kind;
    switch (c.kind) {
        case Kind::Wait: {
            double passed = 0;
            // Game time stands still only at a time scale of 0, which the game never sets; a
            // real-time bound keeps a script from hanging on it all the same.
            const double realLimit = c.seconds * 100 + 10;
            double real = 0;
            // Without the slack a rounding error would cost a frame: fifty float steps of 0.02 add
            // up to slightly less than 1, so a wait of 1 s would run a 51st frame.
            while (passed < c.seconds - kTimeSlack) {
                Frame();
                passed += Time::deltaTime();
                real += Time::unscaledDeltaTime();
                if (real > realLimit) return ScriptError{c.line, "game time does not advance"};
            }
            return std::nullopt;
        }
        case Kind::Frames:
            for (int i = 0; i < c.frames; ++i) Frame();
            return std::nullopt;
        case Kind::Stable:
            // Without a level the wait could only run into its limit of 120 s of game time, as
            // nothing there would count as settled.
            if (!LevelRunning()) return NoLevel(c);
            if (!WaitStable())
                return ScriptError{c.line, "the board did not settle within " +
                                               std::to_string(static_cast<int>(kStableLimitSeconds)) +
                                               " s of game time"};
            return std::nullopt;
        case Kind::Swap:
            if (!LevelRunning()) return NoLevel(c);
            Swap(At(c.x1, c.y1), At(c.x2, c.y2));
            return std::nullopt;
        case Kind::Tap:
            if (!LevelRunning()) return NoLevel(c);
            Tap(At(c.x1, c.y1));
            return std::nullopt;
        case Kind::Press: {
            if (!backend_.messageBoxes().empty()) {
                // A copy and not a reference, because the message is still needed for the error
                // after AnswerQuestion has had its turn with the list.
                const MessageBoxRequest open = backend_.messageBoxes().front();
                if (!AnswerQuestion(c.target))
                    return ScriptError{c.line, "the question \"" + open.message + "\" is open: press " + open.yes +
                                                   " or " + open.no};
                // One frame passes so that the game can react to the answer before the next
                // command.
                Frame();
                return std::nullopt;
            }
            const std::optional<ButtonTarget> button = FindButton(c.target);
            if (!button) return ScriptError{c.line, "no button " + c.target + " to press"};
            // The button is pressed with the pointer at its place on the screen and not by calling
            // its handler, so the press takes the same input path as a player's.
            TapScreen(button->screen);
            return std::nullopt;
        }
        case Kind::Key:
            PressKey(c.key);
            return std::nullopt;
        case Kind::Blur:
            LoseFocus();
            return std::nullopt;
        case Kind::Dump:
            WriteState();
            return std::nullopt;
        case Kind::Scene:
            if (!WaitScene(c.name))
                return ScriptError{c.line, "the scene " + c.name + " did not become active within " +
                                               std::to_string(static_cast<int>(kStableLimitSeconds)) +
                                               " s of game time"};
            return std::nullopt;
        case Kind::Popup:
            // For pictures and tests of popups the game opens only on a path a script cannot reach.
            if (!PopupManager::Instance()->Show(c.name))
                return ScriptError{c.line, "there is no popup " + c.name + " to show"};
            return std::nullopt;
        case Kind::Bot: {
            if (!LevelRunning()) return NoLevel(c);
            std::string played;
            // The strategy is dereferenced without a test, so c.name has to be one that
            // ParseBotStrategy knows. The moves limit comes from SetLevel, which has to be called
            // for the level being played.
            if (std::optional<std::string> failure =
                    PlayWithBot(*this, stage_, *ParseBotStrategy(c.name), botSeed_, moveLimit_, played))
                return ScriptError{c.line, *failure};
            return std::nullopt;
        }
        case Kind::Kill:
            // SIGKILL cannot be caught and ends the process with no destructor run and no buffer
            // written, so records still held back would be lost without this flush.
            trace_.Flush();
            std::raise(SIGKILL);
            return std::nullopt;
        case Kind::Cheat: {
            // The overlay is not drawn here, but its field and run button work as in a window.
            DebugGUISetting* overlay = DebugGUI::Install();
            overlay->SetInputCheat(c.target);
            overlay->OnClickRunCheat();
            // Recorded after the run button, so the result belongs to this input.
            trace_.Write("cheat", {{"input", overlay->inputCheat()}, {"result", overlay->result()}});
            return std::nullopt;
        }
        // These do nothing as steps: a seed is picked up by SeedToPlay before the play and an end
        // is handled in RunScript. Naming them instead of using a default lets a compiler warn
        // about a new kind that has no case.
        case Kind::Seed:
        case Kind::Player:
        case Kind::Language:
        case Kind::End:
            return std::nullopt;
    }
    return std::nullopt;
}

std::optional<ScriptError> HeadlessPlay::RunScript(const Script& script) {
    for (const ScriptCommand& command : script.commands) {
        // Tested before the command is run, so whatever follows an end in the script is left out
        // without an error.
        if (command.kind == ScriptCommand::Kind::End) break;
        if (std::optional<ScriptError> error = Run(command)) return error;
    }
    return std::nullopt;
}

// The order of the tests decides. The popups are looked up among all those shown so far, so a
// clear or a fail still counts after its popup has closed, and a level that ran out of moves and
// then failed reports Failed. OutOfMoves holds just while the stage stands there.
RunOutcome HeadlessPlay::Outcome() const {
    const std::vector<std::string>& shown = stage_.popupsShown();
    auto was = [&](const char* name) { return std::find(shown.begin(), shown.end(), name) != shown.end(); };
    if (was("PopupGameClear")) return RunOutcome::Cleared;
    if (was("PopupGameFail")) return RunOutcome::Failed;
    if (stage_.stage() == LevelStage::Stage::OutOfMoves) return RunOutcome::OutOfMoves;
    return RunOutcome::Running;
}

bool HeadlessPlay::Running() const {
    const IngameManager* manager = IngameManager::Existing();
    return manager && manager->isRunning;
}

bool HeadlessPlay::Ended() const {
    return stage_.AtEnd();
}

const Button* HeadlessPlay::TutorialNext() {
    if (!PopupManager::HasInstance()) return nullptr;
    for (const auto& child : PopupManager::Instance()->gameObject()->children()) {
        const auto* tutorial = child->GetComponent<PopupTutorial>();
        // A popup that is hidden or on its way out may still be among the children, and its button
        // must not be taken for one the level waits for.
        if (!tutorial || !child->activeSelf() || child->isDestroying()) continue;
        // As an unsigned number a negative phase becomes huge, so the one comparison below rejects
        // it together with a phase past the end.
        const auto phase = static_cast<std::size_t>(tutorial->_curPhase);
        if (phase >= tutorial->_arrPhaseObj.size()) continue;
        GameObject* shown = tutorial->_arrPhaseObj[phase].Get();
        if (!shown) continue;
        // The bot (and a script's `stable`) steps through the phases as a reader would, not Skip.
        std::vector<Button*> buttons;
        shown->GetComponentsInChildren(buttons);
        for (const Button* button : buttons)
            if (button->gameObject()->name() == PopupTutorial::nextButtonName) return button;
    }
    return nullptr;
}

// Gives 0 without a level too, the same as when the moves are used up; ask LevelRunning where the
// difference matters.
int32_t HeadlessPlay::MovesLeft() const {
    const LevelProperty* level = IngameManager::levelProperty();
    return level ? level->MoveCount() : 0;
}

std::vector<std::pair<std::string, int32_t>> HeadlessPlay::GoalsLeft() const {
    std::vector<std::pair<std::string, int32_t>> goals;
    const LevelProperty* level = IngameManager::levelProperty();
    if (!level) return goals;
    // Taken from the same record the trace uses, so a bot and a reader of the trace see the same
    // names and counts.
    const Trace::Record record = GoalsRecord(*level);
    for (auto it = record.begin(); it != record.end(); ++it)
        goals.emplace_back(it.key(), it.value().get<int32_t>());
    return goals;
}

int64_t HeadlessPlay::frames() const {
    return Time::frameCount() - originFrame_;
}

// The view points at the live level and board instead of copying them, so use it up before the
// next frame runs. Fields whose manager does not exist keep the view's defaults.
LevelStateView HeadlessPlay::StateView() const {
    LevelStateView view;
    view.level = IngameManager::levelProperty();
    view.board = IngameManager::boardHandler();
    view.columns = columns_;
    if (const IngameManager* manager = IngameManager::Existing()) {
        view.running = manager->isRunning;
        view.combo = manager->ComboCount;
    }
    // This is the board's own answer for this instant. WaitStable asks for more, a settled board
    // over a stretch of time, so a state can say stable while that wait would still go on.
    view.stable = view.board && view.board->IsStableBoard();
    if (const ControlManager* control = ControlManager::Existing()) view.guided = control->guidedSwap;
    view.timeScale = Time::timeScale();
    if (const BoardCursor* cursor = BoardCursor::Existing(); cursor && cursor->shown())
        view.cursor = LevelStateView::Cursor{cursor->position().x, cursor->position().y, BoardCursor::picked()};
    return view;
}

void HeadlessPlay::WriteState() {
    Trace::Record record = StateRecord(StateView());
    // Called after the level's fields are in the record, so it can add to them or replace one of
    // the same name.
    if (stateFields_) stateFields_(record);
    trace_.Write("state", record);
}

void HeadlessPlay::WriteEnd() {
    WriteState();
    trace_.Write("result", ResultRecord(Outcome()));
}

}  // namespace Quorvane::App
