/*
 * Plays bot games in child processes and gathers their JSON summaries into one result per bot.
 * Start writes the level to a temporary file and makes the first Poll; each later Poll collects
 * output, hands exited workers to Finish and calls Launch to fill free slots. next_ counts games
 * handed out, finished_ those counted, and a worker's bot index points into both settings_.bots
 * and results_. The workers read the level file, so it stays until nothing runs or Cancel is
 * called.
 */
#include "editor/Estimate.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <numeric>

#include <nlohmann/json.hpp>

extern char** environ;

namespace Quorvane::Editor {

double BotEstimate::MeanMovesLeftOnWins() const {
    if (movesLeftOnWins.empty()) return 0;
    return std::accumulate(movesLeftOnWins.begin(), movesLeftOnWins.end(), 0.0) / movesLeftOnWins.size();
}

int32_t BotEstimate::MedianMovesLeftOnWins() const {
    if (movesLeftOnWins.empty()) return 0;
    std::vector<int32_t> sorted = movesLeftOnWins;
    std::sort(sorted.begin(), sorted.end());
    // No averaging: 4 wins take index (4 + 1) / 2 - 1 = 1, the second smallest, and 5 take index
    // 2, the middle.
    return sorted[(sorted.size() + 1) / 2 - 1];
}

double BotEstimate::MeanGoalsLeftOnLosses() const {
    if (goalsLeftOnLosses.empty()) return 0;
    return std::accumulate(goalsLeftOnLosses.begin(), goalsLeftOnLosses.end(), 0.0) / goalsLeftOnLosses.size();
}

Estimate::~Estimate() {
    Cancel();
}

void Estimate::Cancel() {
    // Each killed child is also waited for, or it would stay a zombie; the wait may block because
    // SIGKILL cannot be ignored.
    for (Worker& worker : workers_) {
        ::kill(worker.pid, SIGKILL);
        int status = 0;
        ::waitpid(worker.pid, &status, 0);
        ::close(worker.output);
    }
    workers_.clear();
    // Marks all games as handed out, so running() turns false and a later Poll starts none.
    next_ = total_;
    if (!levelFile_.empty()) {
        std::error_code ec;
        std::filesystem::remove(levelFile_, ec);
        levelFile_.clear();
    }
}

bool Estimate::Start(const EstimateSettings& settings, std::string& error) {
    // Old workers go first, since their bot indexes point into the results cleared below.
    Cancel();
    settings_ = settings;
    settings_.jobs = std::max(settings_.jobs, 1);
    results_.clear();
    for (const std::string& bot : settings_.bots) {
        results_.emplace_back();
        results_.back().bot = bot;
    }
    total_ = static_cast<int32_t>(settings_.bots.size()) * std::max(settings_.games, 0);
    next_ = 0;
    finished_ = 0;
    // The workers read the document from a file of its own, so edits made meanwhile do not reach them.
    levelFile_ = std::filesystem::temp_directory_path() /
                 ("quorvane-estimate-" + std::to_string(::getpid()) + "-" + std::to_string(reinterpret_cast<uintptr_t>(this)) + ".json");
    std::ofstream out(levelFile_, std::ios::binary | std::ios::trunc);
    out << settings_.levelJson;
    out.close();
    // Checked after close, which flushes, so a full disk is noticed too.
    if (!out) {
        error = "cannot write the level for the bot games to " + levelFile_.string();
        levelFile_.clear();
        total_ = 0;
        return false;
    }
    Poll();
    return true;
}

void Estimate::Launch(std::size_t bot, uint64_t seed) {
    int pipeEnds[2];
    // Close-on-exec keeps other workers from inheriting this pipe; the dup2 below gives the child
    // a standard output without that flag.
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    // argv points into these strings, so they must live until posix_spawn returns.
    const std::string program = settings_.program.string();
    const std::string level = levelFile_.string();
    const std::string seedText = std::to_string(seed);
    const char* argv[] = {program.c_str(), "--headless", "--level", level.c_str(), "--bot",
                          settings_.bots[bot].c_str(), "--runs", "1", "--seed", seedText.c_str(), nullptr};
    pid_t pid = -1;
    const int spawned = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, const_cast<char* const*>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[1]);
    if (spawned != 0) {
        ::close(pipeEnds[0]);
        // A worker that cannot start counts as a finished game with an error, so progress still
        // moves on.
        ++results_[bot].games;
        ++results_[bot].errors;
        ++finished_;
        return;
    }
    ::fcntl(pipeEnds[0], F_SETFL, O_NONBLOCK);
    workers_.push_back(Worker{pid, pipeEnds[0], bot, {}});
}

void Estimate::Finish(Worker& worker, int status) {
    BotEstimate& result = results_[worker.bot];
    ++result.games;
    ++finished_;
    // Parses without exceptions: broken or empty output gives a value that is no object and is
    // counted as an error below.
    const nlohmann::json summary = nlohmann::json::parse(worker.text, nullptr, false);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !summary.is_object() || summary.value("runs", 0) != 1) {
        ++result.errors;
        return;
    }
    if (summary.value("wins", 0) == 1) {
        ++result.wins;
        const auto& moves = summary["movesLeftOnWins"];
        result.movesLeftOnWins.push_back(moves.is_object() ? moves.value("p50", 0) : 0);
        return;
    }
    const auto& goals = summary["goalsLeftOnLosses"];
    result.goalsLeftOnLosses.push_back(goals.is_object() ? goals.value("mean", 0.0) : 0.0);
    if (goals.is_object() && goals["byGoal"].is_object())
        for (auto it = goals["byGoal"].begin(); it != goals["byGoal"].end(); ++it)
            if (it.value().is_number()) result.goalsLeftByGoal[it.key()] += it.value().get<double>();
}

void Estimate::Poll() {
    for (std::size_t i = 0; i < workers_.size();) {
        Worker& worker = workers_[i];
        char buffer[4096];
        // The pipe is non-blocking, so this stops when nothing is waiting. Emptying it on each
        // call lets a worker with much output go on writing.
        for (;;) {
            const ssize_t got = ::read(worker.output, buffer, sizeof buffer);
            if (got <= 0) break;
            worker.text.append(buffer, static_cast<std::size_t>(got));
        }
        int status = 0;
        const pid_t done = ::waitpid(worker.pid, &status, WNOHANG);
        if (done == worker.pid) {
            // What the worker wrote between the last read and its exit is still in the pipe.
            for (ssize_t got; (got = ::read(worker.output, buffer, sizeof buffer)) > 0;)
                worker.text.append(buffer, static_cast<std::size_t>(got));
            ::close(worker.output);
            Finish(worker, status);
            workers_.erase(workers_.begin() + static_cast<std::ptrdiff_t>(i));
            // The erase moved the next worker to index i, so i stays.
            continue;
        }
        ++i;
    }
    // With 20 games a bot, next_ 23 is bot 1 with seed + 3, so the bots play the same seeds.
    const int32_t games = std::max(settings_.games, 1);
    while (next_ < total_ && static_cast<int32_t>(workers_.size()) < settings_.jobs) {
        const std::size_t bot = static_cast<std::size_t>(next_ / games);
        Launch(bot, settings_.seed + static_cast<uint64_t>(next_ % games));
        ++next_;
    }
    if (!running() && !levelFile_.empty()) {
        std::error_code ec;
        std::filesystem::remove(levelFile_, ec);
        levelFile_.clear();
    }
}

}  // namespace Quorvane::Editor
