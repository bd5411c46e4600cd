#pragma once
// Turns a level played by hand into a script that a headless run replays to the same trace:
//
//   match3 --level data/LevelJson/5.json --record bug.txt           (play, close the window)
//   match3 --headless --level data/LevelJson/5.json --script bug.txt --trace -
//
// or the whole game, which also names the player's record and language it started from:
//
//   match3 --record bug.txt
//   match3 --headless --script bug.txt --trace -
//
// The recorder hears what the game took from the player's touches, with the frame it was taken
// on: every swap, toy-ball roll and firework the swap control accepted and every button click.
// Each becomes the script gesture that makes the game take the same action on the same frame (a
// swap's drag reaches its second cell on the gesture's second frame, a firework fires on the down
// of its second tap, a click happens on the up), with `frames` filling the time between. A cell
// selected well before its action (a click-then-click, or a chip selected and burst before the
// second touch came) is tapped on the frame the game selected it. Touches the game did not act on
// (a press on a busy cell, a selection dropped unused) leave nothing. The run
// must use a fixed frame time (FixedStepBackend in the window): the replay's frames are 1/60 s.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "app/headless/Script.h"
#include "board/model/BoardPosition.h"
#include "platform/Math.h"

namespace Quorvane {
class Button;
struct PlayerAction;
}  // namespace Quorvane

namespace Quorvane::App {

class PlayRecorder {
public:
    // `level` names the level document in the script's heading (for whoever replays it); empty
    // for the whole game, whose recording names what it started from (StartsFrom).
    PlayRecorder(uint64_t seed, std::string level);
    ~PlayRecorder();
    PlayRecorder(const PlayRecorder&) = delete;
    PlayRecorder& operator=(const PlayRecorder&) = delete;

    // Frames count from here: call it just before the level session starts, as a headless run
    // does before its first frame.
    void Begin();

    // The whole game's stored progress at the start, which the replay starts from.
    void StartsFrom(RecordedStart start) { start_ = std::move(start); }

    // The script of everything up to the frame that ran last.
    std::string Text() const;
    // Writes Text() to the file; false with the reason when it cannot be written.
    bool Save(const std::filesystem::path& file, std::string& error) const;

    // Gestures that had to start later than their action's frame (touches closer together than
    // the script's gestures can play); each is also noted in the script.
    int late() const { return late_; }

private:
    void OnAction(const PlayerAction& action);
    // Whether the action's first cell was selected on `frame` (or no selection was heard, as from
    // a game that does not tell it): then the action's own gesture makes the selection.
    bool SelectedOn(BoardPosition cell, int64_t frame) const;
    // A tap on the frame the game selected `cell`.
    void EmitSelection(BoardPosition cell);
    void OnClick(Button& button);
    int64_t Frame() const;
    // Appends `command`, a gesture of `length` frames that must start on frame `start`.
    void Emit(int64_t start, int64_t length, const std::string& command);

    uint64_t seed_;
    std::string level_;
    int64_t origin_ = 0;
    bool begun_ = false;
    int64_t next_ = 1;  // the frame the next command of the replay starts on
    int late_ = 0;
    std::string body_;
    struct Selection {
        BoardPosition cell;
        int64_t frame = 0;
    };
    std::optional<Selection> selection_;
    std::optional<RecordedStart> start_;  // the cell the game holds selected, since its frame
};

}  // namespace Quorvane::App
