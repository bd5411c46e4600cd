/*
 * Runs each HTTP call on a pooled loader. The four request methods funnel into WebCallByType,
 * which takes a loader, copies in the shared settings, lists it as in flight and wires its
 * delegates before starting it. Either delegate ends in OnLoadHttp, which unlists the loader and
 * releases it. One mutex, lock_, covers the settings, the list and this class's use of the pool;
 * it is not recursive, so nothing may re-enter the manager while holding it.
 */
#include "content/net/HttpManager.h"

#include <algorithm>

#include "content/net/HttpWorkers.h"
#include "framework/MainThreadQueue.h"
#include "framework/ObjectPool.h"

namespace Quorvane {

HttpCallbacks HttpCallbacks::OnMainThread(std::function<void(const std::string&)> onComplete,
                                          std::function<void(const std::string&)> onFail) {
    HttpCallbacks callbacks;
    // An empty function is left empty, so the test in WebCallByType's delegate skips it; wrapping
    // it would queue a call that throws std::bad_function_call.
    if (onComplete)
        callbacks.onComplete = [onComplete](HttpLoader*, const std::string& text) {
            MainThreadQueue::AddThread([onComplete, text] { onComplete(text); });
        };
    if (onFail)
        callbacks.onFail = [onFail](HttpLoader*, const std::string& text) {
            MainThreadQueue::AddThread([onFail, text] { onFail(text); });
        };
    return callbacks;
}

HttpManager::Loader HttpManager::Get(const std::string& url, int index, HttpCallbacks callbacks) {
    return WebCallByType(url, "", E_CallType::GET, index, std::move(callbacks));
}

HttpManager::Loader HttpManager::GetAsync(const std::string& url, int index, HttpCallbacks callbacks) {
    return WebCallByType(url, "", E_CallType::GET_ASYNC, index, std::move(callbacks));
}

HttpManager::Loader HttpManager::Post(const std::string& url, const std::string& body, int index,
                                      HttpCallbacks callbacks) {
    return WebCallByType(url, body, E_CallType::POST, index, std::move(callbacks));
}

HttpManager::Loader HttpManager::PostAsync(const std::string& url, const std::string& body, int index,
                                           HttpCallbacks callbacks) {
    return WebCallByType(url, body, E_CallType::POST_ASYNC, index, std::move(callbacks));
}

void HttpManager::SetTimeout(int milliseconds) {
    // WebCallByType reads the settings under the same lock, so a change lands wholly before or
    // wholly after a loader is set up.
    std::lock_guard<std::mutex> lock(lock_);
    _nTimeout = milliseconds;
}

void HttpManager::SetRetryCount(int max) {
    std::lock_guard<std::mutex> lock(lock_);
    _nWebRequestRetryMax = max;
}

void HttpManager::SetTrustedCertificates(std::string pemFile) {
    std::lock_guard<std::mutex> lock(lock_);
    trustedCertificates_ = std::move(pemFile);
}

bool HttpManager::IsPooled(const Loader& loader) const {
    std::lock_guard<std::mutex> lock(lock_);
    const auto& available = ObjectPool<HttpLoader>::Instance().available();
    return std::find(available.begin(), available.end(), loader) != available.end();
}

std::size_t HttpManager::loadingCount() const {
    std::lock_guard<std::mutex> lock(lock_);
    return _listHttpLoader.size();
}

HttpManager::Loader HttpManager::WebCallByType(const std::string& url, const std::string& body, E_CallType type,
                                               int index, HttpCallbacks callbacks) {
    Loader loader;
    {
        std::lock_guard<std::mutex> lock(lock_);
        // A busy loader taken on the way stays out of the pool until its call ends.
        do {
            loader = ObjectPool<HttpLoader>::Instance().Get();
        } while (loader->isLoading());
        loader->SetTimeout(_nTimeout);
        loader->SetRetryCount(_nWebRequestRetryMax);
        loader->SetTrustedCertificates(trustedCertificates_);
        loader->url = url;
        // Listed before the call starts, so even a call that ends at once is found by OnLoadHttp.
        // The entry also keeps the loader alive if the caller drops the returned pointer.
        _listHttpLoader.push_back(loader);
        // The caller hears first, then the loader goes back to the pool.
        loader->delegateLoadComplete = [onComplete = std::move(callbacks.onComplete)](HttpLoader* l,
                                                                                      const std::string& text) {
            // lock_ is not held here, so the callback may start another request through the
            // manager.
            if (onComplete) onComplete(l, text);
            HttpManager::Instance().OnLoadHttp(l, text);
        };
        loader->delegateLoadFail = [onFail = std::move(callbacks.onFail)](HttpLoader* l, const std::string& text) {
            if (onFail) onFail(l, text);
            HttpManager::Instance().OnLoadHttp(l, text);
        };
    }
    // The lock is released by now: a call that ended on this very thread would otherwise block in
    // OnLoadHttp.
    switch (type) {
        case E_CallType::GET:
            HttpWorkers::Run([loader, index] { loader->Get(index); }, std::chrono::milliseconds(1));
            break;
        case E_CallType::POST:
            // The body is copied into the task because the caller's string may be gone when the
            // worker runs.
            HttpWorkers::Run([loader, index, body] { loader->Post(index, body); }, std::chrono::milliseconds(1));
            break;
        case E_CallType::GET_ASYNC: loader->GetAsync(index); break;
        case E_CallType::POST_ASYNC: loader->PostAsync(index, body); break;
        case E_CallType::NONE: break;
    }
    return loader;
}

void HttpManager::OnLoadHttp(HttpLoader* loader, const std::string&) {
    std::lock_guard<std::mutex> lock(lock_);
    auto it = std::find_if(_listHttpLoader.begin(), _listHttpLoader.end(),
                           [loader](const Loader& l) { return l.get() == loader; });
    // A loader no longer listed is ignored, so a second report of the same call does not put it in
    // the pool twice.
    if (it == _listHttpLoader.end()) return;
    Loader shared = *it;
    _listHttpLoader.erase(it);
    // A pooled loader must not call this caller back when it serves the next one.
    shared->delegateLoadComplete = nullptr;
    shared->delegateLoadFail = nullptr;
    // Released under the same hold of lock_ that cleared the delegates, so WebCallByType cannot
    // set new ones in between and lose them.
    ObjectPool<HttpLoader>::Instance().Release(shared);
}

}  // namespace Quorvane
