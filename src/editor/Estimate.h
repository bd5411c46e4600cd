#pragma once
// How hard a level is, from bot games played in the background: each game is a worker process of
// the game itself (`match3 --headless --level FILE --bot NAME --runs 1 --seed N`), at most `jobs`
// at a time, so the editor's own frame never waits for one. Poll() each frame reaps the workers that
// have finished and starts the next; the figures grow as games come in.
#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace Quorvane::Editor {

struct EstimateSettings {
    std::filesystem::path program;      // the match3 executable
    std::string levelJson;              // the document as it stands
    std::vector<std::string> bots{"greedy", "smart"};
    int32_t games = 20;                 // per bot
    int32_t jobs = 4;
    uint64_t seed = 1;                  // game k of a bot plays seed + k
};

// What the games of one bot gave.
struct BotEstimate {
    std::string bot;
    int32_t games = 0;  // finished so far
    int32_t wins = 0;
    int32_t errors = 0;  // games that could not be played to their end
    std::vector<int32_t> movesLeftOnWins;
    std::vector<double> goalsLeftOnLosses;  // all goals together, one a lost game
    std::map<std::string, double> goalsLeftByGoal;  // summed over lost games

    double WinRate() const { return games - errors > 0 ? static_cast<double>(wins) / (games - errors) : 0; }
    double MeanMovesLeftOnWins() const;
    // Nearest rank; 0 without a win.
    int32_t MedianMovesLeftOnWins() const;
    double MeanGoalsLeftOnLosses() const;
};

class Estimate {
public:
    Estimate() = default;
    ~Estimate();
    Estimate(const Estimate&) = delete;
    Estimate& operator=(const Estimate&) = delete;

    // Starts the games (ending any that still run); false with the reason when the level cannot be
    // handed to the workers.
    bool Start(const EstimateSettings& settings, std::string& error);
    // Reaps finished workers and starts waiting ones; never blocks.
    void Poll();
    // Ends the workers that still run (by their process ids).
    void Cancel();

    bool running() const { return !workers_.empty() || next_ < total_; }
    bool started() const { return total_ > 0; }
    // Games finished out of all.
    double progress() const { return total_ > 0 ? static_cast<double>(finished_) / total_ : 0; }
    int32_t finished() const { return finished_; }
    int32_t total() const { return total_; }
    const std::vector<BotEstimate>& results() const { return results_; }

private:
    struct Worker {
        pid_t pid = -1;
        int output = -1;  // read end of the worker's standard output
        std::size_t bot = 0;
        std::string text;
    };
    void Launch(std::size_t bot, uint64_t seed);
    void Finish(Worker& worker, int status);

    EstimateSettings settings_;
    std::filesystem::path levelFile_;
    std::vector<Worker> workers_;
    std::vector<BotEstimate> results_;
    int32_t total_ = 0;
    int32_t next_ = 0;
    int32_t finished_ = 0;
};

}  // namespace Quorvane::Editor
