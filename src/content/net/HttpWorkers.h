#pragma once
// The worker threads HTTP calls run on: a task runs on an idle worker or on a new one, so a
// call never waits for another call to finish. Idle workers are kept for later tasks. When
// the process ends, exchanges in flight are aborted and the workers joined. A forked child gets
// workers of its own.
#include <chrono>
#include <functional>

namespace Quorvane {

class HttpWorkers {
public:
    // Runs `task` on a worker thread once `delay` has passed (a one-shot timer).
    static void Run(std::function<void()> task, std::chrono::milliseconds delay = std::chrono::milliseconds(0));
    // Threads started so far (tests).
    static int threadCount();
};

}  // namespace Quorvane
