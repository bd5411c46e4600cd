#pragma once
// The whole game without a window, from "Container" on, played by a script:
//
//   match3 --headless [--data-home DIR] [--seed N] [--script FILE|-] [--trace FILE|-]
//
// The script's level commands play the running level; `scene`, `press`, `bot` and `kill` move
// through the game. A recording's `player` and `language` are played in a data home of the run's
// own (ReplayDataHome), never in the player's. The trace has every record of a level run (frames and times count from the
// start of the run), a `scene` record whenever another scene becomes the active one, and state
// records that also hold the scene, the player's record and what the lobby or the loader shows.
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>

namespace Quorvane {
class HeadlessBackend;
}

namespace Quorvane::App {

struct CommandLine;
class HeadlessPlay;

// The whole game on the running engine (started on `input`, with the framework hooks), with the
// trace a headless run writes: made, it starts the game shell; destroyed, it stops it. The caller
// steps the frames through play(). RunGameMain plays scripts on it; tests play it by hand.
// `unattended`: nobody answers the game's questions, which are declined.
class WholeGame {
public:
    WholeGame(HeadlessBackend& input, std::ostream* trace, uint64_t seed, bool unattended = false);
    ~WholeGame();
    WholeGame(const WholeGame&) = delete;
    WholeGame& operator=(const WholeGame&) = delete;

    HeadlessPlay& play();

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

// Plays the whole game on `backend` (made by the caller, with an offscreen renderer when a
// screenshot is wanted); `beforeShutdown` runs after the script, while the last frame is still
// there (false: it failed, the run exits 1). Returns the exit status: 0 done, 1 the run failed,
// 2 the input was refused.
int RunGameMain(const CommandLine& options, std::unique_ptr<HeadlessBackend> backend,
                std::function<bool()> beforeShutdown, std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace Quorvane::App
