#include "content/net/HttpWorkers.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <pthread.h>
#include <thread>
#include <vector>

#include "content/net/HttpRequest.h"

namespace Quorvane {
namespace {

class Pool {
public:
    ~Pool() {
        HttpRequest::AbortAllForShutdown();
        {
            std::lock_guard<std::mutex> lock(lock_);
            stopping_ = true;
        }
        wake_.notify_all();
        for (std::thread& t : threads_) t.join();
    }

    void Run(std::function<void()> task, std::chrono::milliseconds delay) {
        std::unique_lock<std::mutex> lock(lock_);
        if (stopping_) {
            // The process is ending and exchanges are refused: run it here, it ends at once.
            lock.unlock();
            task();
            return;
        }
        tasks_.push_back({std::chrono::steady_clock::now() + delay, std::move(task)});
        if (idle_ < static_cast<int>(tasks_.size())) {
            threads_.emplace_back([this] { Work(); });
        } else {
            wake_.notify_one();
        }
    }

    int threadCount() {
        std::lock_guard<std::mutex> lock(lock_);
        return static_cast<int>(threads_.size());
    }

private:
    struct Task {
        std::chrono::steady_clock::time_point due;
        std::function<void()> run;
    };

    void Work() {
        std::unique_lock<std::mutex> lock(lock_);
        for (;;) {
            ++idle_;
            wake_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
            --idle_;
            if (tasks_.empty()) return;  // stopping, nothing left to run
            Task task = std::move(tasks_.front());
            tasks_.pop_front();
            lock.unlock();
            std::this_thread::sleep_until(task.due);
            task.run();
            task.run = nullptr;  // drop what the task holds before waiting again
            lock.lock();
        }
    }

    std::mutex lock_;
    std::condition_variable wake_;
    std::deque<Task> tasks_;
    std::vector<std::thread> threads_;
    int idle_ = 0;
    bool stopping_ = false;
};

// The pool of this process. A child forked from it has none of its workers: the child starts a
// pool of its own and leaves the parent's copy alone (its threads are not there to be joined).
struct CurrentPool {
    Pool* pool = new Pool;
    ~CurrentPool() { delete pool; }
};

CurrentPool& current() {
    static CurrentPool c;
    return c;
}

Pool& pool() {
    static std::once_flag watchForks;
    std::call_once(watchForks, [] { pthread_atfork(nullptr, nullptr, [] { current().pool = new Pool; }); });
    return *current().pool;
}

}  // namespace

void HttpWorkers::Run(std::function<void()> task, std::chrono::milliseconds delay) {
    pool().Run(std::move(task), delay);
}

int HttpWorkers::threadCount() { return pool().threadCount(); }

}  // namespace Quorvane
