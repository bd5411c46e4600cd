#pragma once
// Hands work finished on other threads (the HTTP loader) to the main thread. Callers on
// any thread add callbacks; the queue's object runs at most one plain callback and one
// callback-with-table per frame, in the order added. Adding and draining share one lock.
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>

#include "framework/Singleton.h"

namespace Quorvane {

class MainThreadQueue : public SingletonForSceneObject<MainThreadQueue> {
public:
    using Table = std::map<std::string, std::string>;

    // Safe from any thread; the queue object must exist (it is made at start-up).
    static void AddThread(std::function<void()> callback);
    static void AddThread(Table table, std::function<void(const Table&)> callback);

    static int pendingCount();
    static int pendingParamCount();

    void QuorvaneAwake() override;

protected:
    void Update() override;

private:
    struct Queues {
        std::mutex lock;
        std::deque<std::function<void()>> callbacks;
        std::deque<std::function<void(const Table&)>> paramCallbacks;
        std::deque<Table> _listParameter;
        int _nThreadCount = 0;
        int _nThreadParamCount = 0;
    };
    static Queues& queues();
};

}  // namespace Quorvane
