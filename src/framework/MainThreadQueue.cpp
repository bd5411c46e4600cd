/*
 * Keeps work queued from other threads until the registered instance's Update runs it. Both
 * AddThread overloads append to one static set of queues under its lock; Update takes at most one
 * entry of each kind under that lock and calls them after releasing it. Three plain callbacks
 * therefore need three updates to drain.
 */
#include "framework/MainThreadQueue.h"

namespace Quorvane {

MainThreadQueue::Queues& MainThreadQueue::queues() {
    static Queues q;
    return q;
}

void MainThreadQueue::AddThread(std::function<void()> callback) {
    Queues& q = queues();
    std::lock_guard<std::mutex> lock(q.lock);
    q.callbacks.push_back(std::move(callback));
    q._nThreadCount = static_cast<int>(q.callbacks.size());
}

void MainThreadQueue::AddThread(Table table, std::function<void(const Table&)> callback) {
    Queues& q = queues();
    std::lock_guard<std::mutex> lock(q.lock);
    // Table and callback go in under one lock hold because Update pairs them by position, taking
    // the front of each deque.
    q._listParameter.push_back(std::move(table));
    q.paramCallbacks.push_back(std::move(callback));
    q._nThreadParamCount = static_cast<int>(q.paramCallbacks.size());
}

int MainThreadQueue::pendingCount() {
    std::lock_guard<std::mutex> lock(queues().lock);
    return queues()._nThreadCount;
}

int MainThreadQueue::pendingParamCount() {
    std::lock_guard<std::mutex> lock(queues().lock);
    return queues()._nThreadParamCount;
}

void MainThreadQueue::QuorvaneAwake() {
    SingletonForSceneObject::QuorvaneAwake();
    GameObject::DontDestroyOnLoad(gameObject());
}

void MainThreadQueue::Update() {
    if (registered().Get() != this) return;  // a duplicate never drains
    Queues& q = queues();
    // These locals own the popped entries past the locked block; the mutex is not recursive, so
    // calling AddThread from a callback under it would deadlock.
    std::function<void()> callback;
    std::function<void(const Table&)> paramCallback;
    Table table;
    bool havePlain = false, haveParam = false;
    {
        std::lock_guard<std::mutex> lock(q.lock);
        if (q._nThreadCount > 0 && !q.callbacks.empty()) {
            --q._nThreadCount;
            callback = std::move(q.callbacks.front());
            q.callbacks.pop_front();
            havePlain = true;
        }
        if (q._nThreadParamCount > 0 && !q.paramCallbacks.empty()) {
            --q._nThreadParamCount;
            paramCallback = std::move(q.paramCallbacks.front());
            q.paramCallbacks.pop_front();
            table = std::move(q._listParameter.front());
            q._listParameter.pop_front();
            haveParam = true;
        }
    }
    // Run outside the lock: a callback may add more work, which waits for a later frame.
    if (havePlain && callback) callback();
    // Order holds only within each queue: the plain callback runs first even if this one was added
    // earlier.
    if (haveParam && paramCallback) paramCallback(table);
}

}  // namespace Quorvane
