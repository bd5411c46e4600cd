#include "app/headless/BotRuns.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <exception>
#include <map>
#include <numeric>

namespace Quorvane::App {
namespace {

double Rounded(double value, double scale = 1000.0) {
    return std::round(value * scale) / scale;
}

// Writes all of `text`, retrying after interruptions; false when the pipe is gone.
bool WriteAll(int fd, const std::string& text) {
    const char* p = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

// The worker: plays its share of the games and reports each as one line. Never returns.
[[noreturn]] void WorkerMain(int fd, int32_t worker, int32_t runs, int32_t jobs, uint64_t firstSeed,
                             const PlayGame& play) {
    for (int32_t i = worker; i < runs; i += jobs) {
        const uint64_t seed = firstSeed + static_cast<uint64_t>(i);
        GameResult result;
        try {
            result = play(seed);
        } catch (const std::exception& e) {
            result = GameResult{};
            result.error = std::string("the game stopped: ") + e.what();
        } catch (...) {
            result = GameResult{};
            result.error = "the game stopped with an unknown exception";
        }
        result.seed = seed;
        if (!WriteAll(fd, EncodeGameResult(result) + '\n')) break;
    }
    ::close(fd);
    // No exit handlers: they belong to the parent (its test framework, its open files).
    ::_exit(0);
}

std::string DescribeEnd(int status) {
    if (WIFSIGNALED(status)) return "the worker was ended by signal " + std::to_string(WTERMSIG(status));
    if (WIFEXITED(status)) return "the worker exited with status " + std::to_string(WEXITSTATUS(status));
    return "the worker ended";
}

struct Worker {
    pid_t pid = -1;
    int fd = -1;
    std::string pending;  // bytes after the last complete line
};

}  // namespace

std::string EncodeGameResult(const GameResult& result) {
    Trace::Record goals = Trace::Record::array();
    for (const auto& [name, count] : result.goalsLeft) goals.push_back(Trace::Record::array({name, count}));
    Trace::Record line;
    line["seed"] = result.seed;
    line["won"] = result.won;
    line["movesLeft"] = result.movesLeft;
    line["goals"] = std::move(goals);
    line["frames"] = result.frames;
    line["seconds"] = result.seconds;
    if (!result.error.empty()) line["error"] = result.error;
    return line.dump();
}

bool DecodeGameResult(const std::string& line, GameResult& out) {
    const Trace::Record j = Trace::Record::parse(line, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return false;
    GameResult r;
    try {
        r.seed = j.at("seed").get<uint64_t>();
        r.won = j.at("won").get<bool>();
        r.movesLeft = j.at("movesLeft").get<int32_t>();
        for (const auto& goal : j.at("goals"))
            r.goalsLeft.emplace_back(goal.at(0).get<std::string>(), goal.at(1).get<int32_t>());
        r.frames = j.at("frames").get<int64_t>();
        r.seconds = j.at("seconds").get<double>();
        if (j.contains("error")) r.error = j.at("error").get<std::string>();
    } catch (const std::exception&) {
        return false;
    }
    out = std::move(r);
    return true;
}

Distribution Distribute(std::vector<int32_t> values) {
    Distribution d;
    if (values.empty()) return d;
    std::sort(values.begin(), values.end());
    const double n = static_cast<double>(values.size());
    d.mean = std::accumulate(values.begin(), values.end(), 0.0) / n;
    auto rank = [&](double p) {
        const auto k = static_cast<std::size_t>(std::ceil(p / 100.0 * n));
        return values[std::clamp<std::size_t>(k, 1, values.size()) - 1];
    };
    d.p10 = rank(10);
    d.p50 = rank(50);
    d.p90 = rank(90);
    return d;
}

BotSummary Summarize(const std::vector<GameResult>& results, double wallSeconds, int32_t jobs) {
    BotSummary s;
    s.runs = static_cast<int32_t>(results.size());
    s.jobs = jobs;
    s.wallSeconds = wallSeconds;
    std::vector<int32_t> movesLeft;
    std::vector<std::string> goalOrder;
    std::map<std::string, double> goalSums;
    double lossTotal = 0;
    int32_t losses = 0;
    double gameSeconds = 0;
    for (const GameResult& r : results) {
        s.frames += r.frames;
        gameSeconds += r.seconds;
        if (!r.error.empty()) {
            ++s.errors;
            s.errorTexts.push_back("seed " + std::to_string(r.seed) + ": " + r.error);
            continue;
        }
        if (r.won) {
            ++s.wins;
            movesLeft.push_back(r.movesLeft);
            continue;
        }
        ++losses;
        for (const auto& [name, count] : r.goalsLeft) {
            if (!goalSums.contains(name)) goalOrder.push_back(name);
            goalSums[name] += count;
            lossTotal += count;
        }
    }
    const int32_t played = s.runs - s.errors;
    s.winRate = played > 0 ? static_cast<double>(s.wins) / played : 0;
    s.anyWin = !movesLeft.empty();
    s.movesLeftOnWins = Distribute(std::move(movesLeft));
    s.anyLoss = losses > 0;
    if (s.anyLoss) {
        s.goalsLeftOnLosses = lossTotal / losses;
        for (const std::string& name : goalOrder)
            s.goalsLeftOnLossesByGoal.emplace_back(name, goalSums[name] / losses);
    }
    s.framesPerSecond = wallSeconds > 0 ? static_cast<double>(s.frames) / wallSeconds : 0;
    s.framesPerSecondPerJob = gameSeconds > 0 ? static_cast<double>(s.frames) / gameSeconds : 0;
    return s;
}

Trace::Record SummaryRecord(const BotSummary& s) {
    Trace::Record j;
    j["runs"] = s.runs;
    j["wins"] = s.wins;
    j["winRate"] = Rounded(s.winRate);
    if (s.anyWin) {
        j["movesLeftOnWins"] = Trace::Record{{"mean", Rounded(s.movesLeftOnWins.mean)},
                                             {"p10", s.movesLeftOnWins.p10},
                                             {"p50", s.movesLeftOnWins.p50},
                                             {"p90", s.movesLeftOnWins.p90}};
    } else {
        j["movesLeftOnWins"] = nullptr;
    }
    if (s.anyLoss) {
        Trace::Record byGoal = Trace::Record::object();
        for (const auto& [name, mean] : s.goalsLeftOnLossesByGoal) byGoal[name] = Rounded(mean);
        j["goalsLeftOnLosses"] =
            Trace::Record{{"mean", Rounded(s.goalsLeftOnLosses)}, {"byGoal", std::move(byGoal)}};
    } else {
        j["goalsLeftOnLosses"] = nullptr;
    }
    j["frames"] = s.frames;
    j["seconds"] = Rounded(s.wallSeconds);
    j["jobs"] = s.jobs;
    j["framesPerSecond"] = std::round(s.framesPerSecond);
    j["framesPerSecondPerJob"] = std::round(s.framesPerSecondPerJob);
    // How many times faster than the game's own 60 frames a second one worker plays.
    j["realTimePerJob"] = Rounded(s.framesPerSecondPerJob / 60.0, 10.0);
    if (s.errors > 0) {
        j["errors"] = s.errors;
        j["errorTexts"] = s.errorTexts;
    }
    return j;
}

std::vector<GameResult> RunInWorkers(int32_t runs, int32_t jobs, uint64_t firstSeed, const PlayGame& play) {
    runs = std::max(runs, 0);
    jobs = std::clamp(jobs, 1, std::max(runs, 1));
    // The lists grow with the games reported, so a large count costs nothing before it is played.
    std::vector<GameResult> results;
    std::vector<bool> received;
    if (runs == 0) return results;

    // Whatever the parent has buffered would otherwise be written once more by every worker.
    std::fflush(nullptr);
    std::vector<Worker> workers(static_cast<std::size_t>(jobs));
    std::string startError;
    for (int32_t w = 0; w < jobs; ++w) {
        int fds[2];
        if (::pipe(fds) != 0) {
            startError = std::string("no pipe for a worker: ") + std::strerror(errno);
            break;
        }
        const pid_t pid = ::fork();
        if (pid < 0) {
            startError = std::string("no worker process: ") + std::strerror(errno);
            ::close(fds[0]);
            ::close(fds[1]);
            break;
        }
        if (pid == 0) {
            ::close(fds[0]);
            // The read ends of the workers made before this one belong to the parent.
            for (int32_t other = 0; other < w; ++other) ::close(workers[static_cast<std::size_t>(other)].fd);
            WorkerMain(fds[1], w, runs, jobs, firstSeed, play);
        }
        ::close(fds[1]);
        workers[static_cast<std::size_t>(w)].pid = pid;
        workers[static_cast<std::size_t>(w)].fd = fds[0];
    }

    auto take = [&](const std::string& line) {
        GameResult r;
        if (!DecodeGameResult(line, r)) return;
        // Seeds wrap round past 2^64 - 1, so the game's index is the difference modulo 2^64.
        const uint64_t offset = r.seed - firstSeed;
        if (offset >= static_cast<uint64_t>(runs)) return;
        const auto index = static_cast<std::size_t>(offset);
        if (index >= results.size()) {
            results.resize(index + 1);
            received.resize(index + 1, false);
        }
        results[index] = std::move(r);
        received[index] = true;
    };
    for (;;) {
        std::vector<pollfd> open;
        std::vector<Worker*> owners;
        for (Worker& w : workers) {
            if (w.fd < 0) continue;
            open.push_back(pollfd{w.fd, POLLIN, 0});
            owners.push_back(&w);
        }
        if (open.empty()) break;
        if (::poll(open.data(), open.size(), -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        for (std::size_t k = 0; k < open.size(); ++k) {
            if (open[k].revents == 0) continue;
            Worker& w = *owners[k];
            char buffer[4096];
            const ssize_t n = ::read(w.fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                ::close(w.fd);
                w.fd = -1;
                continue;
            }
            w.pending.append(buffer, static_cast<std::size_t>(n));
            for (std::size_t end; (end = w.pending.find('\n')) != std::string::npos;) {
                take(w.pending.substr(0, end));
                w.pending.erase(0, end + 1);
            }
        }
    }
    for (Worker& w : workers) {
        if (w.fd >= 0) ::close(w.fd);
    }

    std::vector<std::string> ends(static_cast<std::size_t>(jobs),
                                  startError.empty() ? "the worker was not started" : startError);
    for (int32_t w = 0; w < jobs; ++w) {
        const pid_t pid = workers[static_cast<std::size_t>(w)].pid;
        if (pid <= 0) continue;
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        ends[static_cast<std::size_t>(w)] = DescribeEnd(status);
    }
    results.resize(static_cast<std::size_t>(runs));
    received.resize(static_cast<std::size_t>(runs), false);
    for (int32_t i = 0; i < runs; ++i) {
        if (received[static_cast<std::size_t>(i)]) continue;
        GameResult& r = results[static_cast<std::size_t>(i)];
        r = GameResult{};
        r.seed = firstSeed + static_cast<uint64_t>(i);
        r.error = ends[static_cast<std::size_t>(i % jobs)] + " before this game was reported";
    }
    return results;
}

}  // namespace Quorvane::App
