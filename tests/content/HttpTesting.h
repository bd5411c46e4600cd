#pragma once
// What the HTTP tests record of a loader's callbacks, and waiting for them without timing
// anything: the wait only guards against a hang.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "content/net/HttpLoader.h"

namespace Quorvane::Testing {

struct Callbacks {
    struct Call {
        bool complete;
        std::string text;
        std::thread::id thread;
    };

    // The loader's two callbacks, recording into this.
    void Attach(HttpLoader& loader) {
        loader.delegateLoadComplete = Complete();
        loader.delegateLoadFail = Fail();
    }
    HttpLoader::LoadCallback Complete() {
        return [this](HttpLoader*, const std::string& text) { Add(true, text); };
    }
    HttpLoader::LoadCallback Fail() {
        return [this](HttpLoader*, const std::string& text) { Add(false, text); };
    }
    void Add(bool complete, const std::string& text) {
        std::lock_guard<std::mutex> lock(m);
        calls.push_back({complete, text, std::this_thread::get_id()});
        cv.notify_all();
    }
    // True once `n` callbacks have come (false after a generous guard against a hang).
    bool WaitFor(std::size_t n = 1) {
        std::unique_lock<std::mutex> lock(m);
        return cv.wait_for(lock, std::chrono::seconds(30), [&] { return calls.size() >= n; });
    }
    std::vector<Call> Snapshot() {
        std::lock_guard<std::mutex> lock(m);
        return calls;
    }

    std::mutex m;
    std::condition_variable cv;
    std::vector<Call> calls;
};

// Waits (guarded) until `pred` holds.
template <class Pred>
bool Eventually(Pred pred) {
    for (int i = 0; i < 30000; ++i) {
        if (pred()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return pred();
}

}  // namespace Quorvane::Testing
