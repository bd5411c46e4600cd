#pragma once
// Scripted input for headless runs: one command per line, '#' starts a comment.
//
//   wait S              S seconds of game time pass, frame by frame (at most 3600)
//   frames N            N frames pass (at most 216000, an hour of frames)
//   stable              frames pass until the level accepts input (or has ended, or a tutorial
//                       page waits for its button) and the board has been still, with no fired
//                       rainbow yarn still to clear its colour, for more than 0.6 s of real time
//   swap X1 Y1 X2 Y2    touch on (X1, Y1), drag onto (X2, Y2) on the next frame, release
//   tap X Y             touch begins and ends on the cell
//   press PATH|NAME     touch down and up on the button at PATH (object names from the scene
//                       root, separated by '/'), the topmost active one of that path; a NAME
//                       without '/' is the button object's own name, in any case ("btnPlay");
//                       while a question is open (a message box such as the content server's
//                       retry) only its buttons can be pressed, by label ("press Retry")
//   key NAME            the key goes down, and up on the next frame (names as SDL spells them:
//                       Left, Right, Up, Down, Space, Return, Escape, Tab, F11)
//   blur                the window loses the keyboard, as when the player switches away
//   dump                write a state record to the trace
//   cheat TEXT          types TEXT (the rest of the line) into the debug overlay's cheat field
//                       and runs it; a "cheat" record with the overlay's result text goes to
//                       the trace
//   seed N              the run's random seed when the command line names none; only before
//                       every other command
//   player new|"TEXT"   the whole game starts from this stored player record (a JSON string
//                       of the stored text; new: none, a new player), put in a data home of the
//                       run's own; only at the start (after `seed`)
//   language N          the stored language code the whole game starts with, in that data home;
//                       only at the start
//   scene NAME          frames pass until NAME is the active scene (at most 120 s of game time);
//                       `scene` and `stable` decline an open question, as no player answers it
//   bot random|greedy|smart the bot plays the running level until it waits at one of its ends
//   kill                the process ends at once, as if it were killed (persistence tests)
//   end                 stop
//
// Positions are board coordinates: x from the left, y from the bottom.
#include <cstddef>
#include <cstdint>
#include <istream>
#include <optional>
#include <string>
#include <vector>

#include "platform/Input.h"

namespace Quorvane::App {

inline constexpr double kMaxWaitSeconds = 3600;
inline constexpr int kMaxScriptFrames = 216000;
// A script is read whole before it plays: an endless input (a device, a pipe that never closes) is
// refused once it passes this size, which is far beyond an hour's recording.
inline constexpr std::size_t kMaxScriptBytes = 4 * 1024 * 1024;

struct ScriptCommand {
    enum class Kind {
        Wait, Frames, Stable, Swap, Tap, Press, Key, Blur, Dump, Scene, Popup, Bot, Kill, Seed, Cheat, Player, Language, End
    };
    Kind kind = Kind::End;
    int line = 0;
    double seconds = 0;  // wait
    int frames = 0;      // frames
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    std::string target;  // press: the button's path; cheat: the text typed; player: the record
    uint64_t seed = 0;   // seed
    std::string name;    // scene: the scene; bot: the strategy; player: "new" for no record
    int32_t language = 0;  // language
    Key key = Key::Space;  // key
};

struct ScriptError {
    int line = 0;
    std::string message;
    std::string ToString() const { return "script line " + std::to_string(line) + ": " + message; }
};

// What a recording of the whole game says it started from: the player's stored record (none: a
// new player) and the stored language code (none: the device's).
struct RecordedStart {
    std::optional<std::string> playerRecord;
    std::optional<int32_t> language;
};

struct Script {
    std::vector<ScriptCommand> commands;
    // The seed the script names, if any.
    std::optional<uint64_t> Seed() const;
    // What the whole game starts from, when the script names it (`player`, `language`).
    std::optional<RecordedStart> Start() const;
};

// The script lines that name `start` (after the seed), as a recording writes them.
std::string RecordedStartLines(const RecordedStart& start);

// The whole script, or the first error (naming its line).
struct ScriptParseResult {
    std::optional<Script> script;
    std::optional<ScriptError> error;
};

ScriptParseResult ParseScript(std::istream& in);
// The script of --script: "-" reads `standardInput`, anything else is a file. `refusal` says why
// there is none: a directory, a file that cannot be read, or the first bad line.
struct ScriptRead {
    std::optional<Script> script;
    std::string refusal;
};
ScriptRead ReadScript(const std::string& source, std::istream& standardInput);
ScriptParseResult ParseScript(const std::string& text);

// The first command that names a cell outside a width × height board.
std::optional<ScriptError> CheckPositions(const Script& script, int width, int height);

}  // namespace Quorvane::App
