#pragma once
// The options of match3, parsed once at start-up. Each option has one field here; a
// new option adds its field, its line in the usage text and its case in the parser.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/Math.h"

namespace Quorvane::App {

struct CommandLine {
    bool help = false;
    bool version = false;              // print the game's version and stop
    bool headless = false;             // no window: fixed time step, no real input or sound
    int frames = -1;                   // frames to run; -1: until the player quits (headless: a short run)
    bool showcase = false;             // the art review scene instead of the game
    bool dev = false;                  // a development run: the debug overlay, the run's log file
    std::filesystem::path screenshot;  // write the last frame to this PNG file (empty: none)
    std::filesystem::path level;       // play this level document directly (empty: none)
    std::optional<uint64_t> seed;      // the game's random seed (none: the engine's default)
    std::string script;                // headless level: play this script ("-": standard input)
    std::string trace;                 // headless level: write the trace here ("-": standard output)
    std::string bot;                   // headless level: "random" or "greedy" plays instead of a script
    int runs = 0;                      // with --bot: play this many games and print a summary;
                                       // with --report: the games a bot plays on each level
    int jobs = 1;                      // with --runs: worker processes
    bool games = false;                // with --runs: one JSON line per game instead of the summary
    std::filesystem::path record;      // window level: write what the player did as a script here
    std::filesystem::path edit;        // open this level document in the level editor
    std::vector<std::filesystem::path> checkLevels;  // --check-level: review these documents only
    std::filesystem::path dataHome;    // keep the store here for this run (empty: the usual place)
    std::string levelServer;           // whole game: take the levels from this level server
    std::string lang;                  // "ko" or "en": this run's language, not stored (empty: as set)
    std::string contentServer;         // content-pack server for this run (empty: the stored setting)
    std::filesystem::path report;      // headless: the difficulty report's chart, as PNG (empty: none)
    std::filesystem::path table;       // with --report: chart this difficulty table instead of playing
    std::optional<Size2i> screen;      // headless: the screen's size in logical pixels (none: 1136 × 640)
};

// Upper bounds of the counts on the command line.
inline constexpr int kMaxRuns = 100000;
inline constexpr int kMaxJobs = 256;
inline constexpr int kMaxScreenSide = 8192;

struct CommandLineResult {
    std::optional<CommandLine> options;
    std::string error;  // why the arguments were refused, when options is empty
};

CommandLineResult ParseCommandLine(int argc, const char* const* argv);
std::string CommandLineUsage();

// Frames a run lasts when --frames is not given: a screenshot is taken once the first
// frames have settled (a fitted camera draws from its second frame).
inline constexpr int kScreenshotFrames = 3;
inline constexpr int kDefaultHeadlessFrames = 600;
// A headless level without a script runs until it ends, or for at most this long (5 minutes).
inline constexpr int kDefaultLevelFrames = 5 * 60 * 60;

}  // namespace Quorvane::App
