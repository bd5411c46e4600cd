#pragma once
// Hands out pooled HttpLoaders: fills in the common time-out, retry limit and trusted
// authorities, starts the call in the requested mode and takes the loader back when the call
// ends. One process-wide instance.
//
// The caller's callbacks (HttpCallbacks) run first, on the call's worker thread; then the
// loader goes back to the pool. Callbacks that touch scene objects are wrapped with
// HttpCallbacks::OnMainThread, which hands the text to MainThreadQueue. Blocking modes (GET,
// POST) run on a worker thread through a one-shot timer due after 1 ms, so they never block
// the caller; all modes return the loader at once.
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "content/net/HttpLoader.h"
#include "framework/Singleton.h"

namespace Quorvane {

struct HttpCallbacks {
    HttpLoader::LoadCallback onComplete;  // (loader, response body)
    HttpLoader::LoadCallback onFail;      // (loader, failure text)

    // Callbacks that run on the main thread, one frame after another, through MainThreadQueue.
    // They get the text only: by then the loader may be serving another call.
    static HttpCallbacks OnMainThread(std::function<void(const std::string& body)> onComplete,
                                      std::function<void(const std::string& failure)> onFail);
};

class HttpManager : public Singleton<HttpManager> {
public:
    using E_CallType = HttpCallType;
    using Loader = std::shared_ptr<HttpLoader>;

    HttpManager() = default;

    Loader Get(const std::string& url, int index = 0, HttpCallbacks callbacks = {});
    Loader GetAsync(const std::string& url, int index = 0, HttpCallbacks callbacks = {});
    Loader Post(const std::string& url, const std::string& body, int index = 0, HttpCallbacks callbacks = {});
    Loader PostAsync(const std::string& url, const std::string& body, int index = 0,
                     HttpCallbacks callbacks = {});
    Loader WebCallByType(const std::string& url, const std::string& body, E_CallType type, int index,
                         HttpCallbacks callbacks = {});

    // For loaders handed out from now on.
    void SetTimeout(int milliseconds);
    void SetRetryCount(int max);
    void SetTrustedCertificates(std::string pemFile);

    // Completion and failure alike: the loader goes back to the pool.
    void OnLoadHttp(HttpLoader* loader, const std::string& text);

    // Loaders handed out whose call has not ended.
    std::size_t loadingCount() const;
    // Whether `loader` is back in the pool, read under the lock the pool is changed under.
    bool IsPooled(const Loader& loader) const;

private:
    mutable std::mutex lock_;  // the list and the pool
    std::vector<Loader> _listHttpLoader;
    int _nTimeout = HttpLoader::DEFAULT_TIMEOUT_MS;
    int _nWebRequestRetryMax = HttpLoader::DEFAULT_RETRY_MAX;
    std::string trustedCertificates_;
};

}  // namespace Quorvane
