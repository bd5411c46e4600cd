/*
 * Plays a batch of seeded games in forked processes and gathers their results over pipes.
 * RunInWorkers forks the workers first, then reads their pipes in one poll loop, and only
 * afterwards reaps the processes and fills in the games nobody reported. A child goes from fork
 * straight into WorkerMain, which turns each result into a JSON line; the parent cuts the stream
 * at newlines, decodes each line and files it by seed. Nothing else comes back from a child, so
 * the encoder and decoder must agree on every field.
 */
#include "app/headless/BotRuns.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>

#include "app/headless/Trace.h"

namespace Quorvane::App {
namespace {

// Writes all of `text`, retrying after interruptions; false when the pipe is gone.
bool WriteAll(int fd, const std::string& text) {
    const char* p = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        // A signal that arrives before any byte is written loses nothing, so the same write is
        // simply tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        // A pipe may take fewer bytes than offered, so the pointer and the remainder advance by
        // what was accepted.
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

// The worker: plays its share of the games and reports each as one line. Never returns.
[[noreturn]] void WorkerMain(int fd, int32_t worker, int32_t runs, int32_t jobs, uint64_t firstSeed,
                             const PlayGame& play) {
    // With 10 runs and 4 jobs, worker 1 plays the games 1, 5 and 9.
    for (int32_t i = worker; i < runs; i += jobs) {
        const uint64_t seed = firstSeed + static_cast<uint64_t>(i);
        GameResult result;
        try {
            result = play(seed);
        } catch (const std::exception& e) {
            // The error result starts from defaults, so no half-filled figures travel with it.
            result = GameResult{};
            result.error = std::string("the game stopped: ") + e.what();
        } catch (...) {
            result = GameResult{};
            result.error = "the game stopped with an unknown exception";
        }
        // Set after the game and the handlers, because the parent finds the result's place by its
        // seed whatever `play` returned.
        result.seed = seed;
        // JSON text escapes newlines inside strings, so the added one marks the end of the record.
        // When the write fails the remaining games are given up.
        if (!WriteAll(fd, EncodeGameResult(result) + '\n')) break;
    }
    ::close(fd);
    // No exit handlers: they belong to the parent (its test framework, its open files).
    ::_exit(0);
}

// Gives the first half of a sentence that RunInWorkers completes, as in "the worker was ended by
// signal 9 before this game was reported".
std::string DescribeEnd(int status) {
    if (WIFSIGNALED(status)) return "the worker was ended by signal " + std::to_string(WTERMSIG(status));
    if (WIFEXITED(status)) return "the worker exited with status " + std::to_string(WEXITSTATUS(status));
    return "the worker ended";
}

// A pid of -1 means the worker was never forked; an fd of -1 means its pipe is closed or was never
// opened, and the poll loop passes it over.
struct Worker {
    pid_t pid = -1;
    int fd = -1;
    std::string pending;  // bytes after the last complete line
};

}  // namespace

// Goals are written as an array of [name, count] pairs, which keeps their order. The error is left
// out when empty, and the decoder reads its absence as no error.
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

// Malformed JSON gives a discarded value instead of an exception, while a missing key or wrong
// type makes at() or get() throw, which is turned into false. `out` is assigned only after every
// field was read, so a refused line leaves it untouched.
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

std::vector<GameResult> RunInWorkers(int32_t runs, int32_t jobs, uint64_t firstSeed, const PlayGame& play) {
    // A negative count is taken as 0, and there are never more workers than games: 8 jobs for 3
    // runs become 3. The inner max keeps clamp's upper bound from falling below its lower one when
    // there are no runs.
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
    // A failed pipe or fork ends the launching but not the batch: workers already forked play
    // their shares, and the games of the others receive `startError`.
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
            // WorkerMain never returns, so the child cannot fall through into the parent's code
            // below.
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
        // With firstSeed 2^64 - 1, seed 1 gives offset 2. A seed outside the batch is dropped, as
        // is an undecodable line.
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
            // A hang-up or error sets revents even though only POLLIN was asked for, so the read
            // below also gets to see the end of the pipe.
            if (open[k].revents == 0) continue;
            Worker& w = *owners[k];
            char buffer[4096];
            const ssize_t n = ::read(w.fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            // End of file arrives once no process holds the write end, which is why the parent
            // closes its own copy right after the fork.
            if (n <= 0) {
                ::close(w.fd);
                w.fd = -1;
                continue;
            }
            w.pending.append(buffer, static_cast<std::size_t>(n));
            // One read may bring several lines or stop in the middle of one; the rest waits in
            // `pending`. A line still unfinished at the end of the pipe is never taken.
            for (std::size_t end; (end = w.pending.find('\n')) != std::string::npos;) {
                take(w.pending.substr(0, end));
                w.pending.erase(0, end + 1);
            }
        }
    }
    // Pipes are still open here only when poll failed. They are closed before waiting, since a
    // worker blocked on a full pipe would otherwise never end.
    for (Worker& w : workers) {
        if (w.fd >= 0) ::close(w.fd);
    }

    // Every slot starts with the text for a worker that never ran; those that did are overwritten
    // with how they ended.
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
    // The owner of game i is worker i % jobs, matching WorkerMain's stride: with 4 jobs a missing
    // game 9 is explained by worker 1's end.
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
