#pragma once
// One HTTP GET or POST of JSON text against one URL, blocking or asynchronous, reporting the
// reply body or a failure text through callbacks.
//
// Calls. Get/Post block the calling thread; GetAsync/PostAsync return at once and do the work
// on a worker thread (HttpWorkers). A call on a busy loader is dropped without a callback.
// Every call ends in exactly one callback: delegateLoadComplete with the whole body, or
// delegateLoadFail with a failure text, unless it is aborted.
//
// Failure texts. The blocking path reports the error's message; the asynchronous path reports
// "<kind> :: <message>" (kind as in WebExceptionStatus). A reply with an HTTP error status
// (400 and up) is a ProtocolError. The time-out (SetTimeout, milliseconds; 0 or less: none) is
// armed for every attempt and ends the call through OnRequestTimeout, which reports an empty
// failure text.
//
// Retries. Only asynchronous calls retry, and only after a send or a receive failure: the
// worker pauses 200 ms and sends again, up to SetRetryCount more times (10 from HttpManager,
// so at most 11 attempts).
//
// Threads. Callbacks run on the thread that did the work (a worker for asynchronous calls) and
// never on the main thread by themselves: work that touches scene objects goes through
// MainThreadQueue. The loader's state is guarded by a lock, so it may be used from any thread.
// Destroying a loader aborts its call and waits for its worker; do not destroy a loader from
// its own callback unless it is held by a std::shared_ptr (as HttpManager's loaders are).
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "content/net/HttpCallType.h"
#include "content/net/HttpRequest.h"

namespace Quorvane {

class HttpLoader : public std::enable_shared_from_this<HttpLoader> {
public:
    using LoadCallback = std::function<void(HttpLoader* loader, const std::string& text)>;
    using Parameters = std::map<std::string, std::string>;

    static constexpr int DEFAULT_TIMEOUT_MS = 60000;
    static constexpr int DEFAULT_RETRY_MAX = 10;
    static constexpr std::chrono::milliseconds RETRY_PAUSE{200};

    // --- callbacks; the last three are hooks for callers, the loader never calls them
    LoadCallback delegateLoadProgress;  // never called either
    LoadCallback delegateLoadComplete;
    LoadCallback delegateLoadFail;
    std::function<void()> delegateAfterLoadComplete;
    std::function<void(const Parameters&)> delegateAfterLoadCompleteWithParameter;
    std::function<void()> delegateAfterLoadFail;

    std::string url;

    HttpLoader();
    explicit HttpLoader(std::string url);
    ~HttpLoader();
    HttpLoader(const HttpLoader&) = delete;
    HttpLoader& operator=(const HttpLoader&) = delete;

    bool isLoading() const;
    int index() const;
    int retryCount() const;
    HttpCallType callType() const;

    void SetTimeout(int milliseconds);
    void SetRetryCount(int max);
    void ResetRetryCount();
    void SetNowLoading(bool loading);
    // Which authorities HTTPS servers must be signed by: a PEM file, or empty for the system's.
    void SetTrustedCertificates(std::string pemFile);

    void Get(int index);
    void GetAsync(int index);
    void Post(int index, std::string body);
    void PostAsync(int index, std::string body);

    void WebCall(const std::string& method, const std::string& body);
    void WebCallAsync(const std::string& method, const std::string& body);

    void ExecuteDelegateLoadComplete(const std::string& text);
    void LoadFail(const std::string& message);
    // The time-out timer's handler: a busy loader aborts its request and reports an empty
    // failure text; an idle one does nothing.
    void OnRequestTimeout();

    // How the pause before a retry waits (tests record it instead of sleeping); empty restores
    // the real pause.
    static void SetRetryPauseForTesting(std::function<void(std::chrono::milliseconds)> pause);

private:
    struct WebError {
        WebExceptionStatus status;
        std::string message;
    };

    // Starts a call when idle; false when busy (the call is dropped).
    bool Begin(HttpCallType type, int index);
    // Marks an idle loader busy for a call made without a tag; false when it is busy.
    bool Claim();
    // The exchanges of a call the loader is already busy with.
    void StartCall(const std::string& method, const std::string& body);
    void StartCallAsync(const std::string& method, const std::string& body);
    // Ends call `serial` when it is still the one in flight, in the same hold of the lock that
    // tells so: of a reply and a time-out that race, exactly one ends the call. True for that
    // one, with the callback to run (the completion's or the failure's).
    bool Finish(uint64_t serial, bool completed, LoadCallback& callback);
    HttpRequestSpec MakeSpec() const;
    void RunAsync(uint64_t serial);
    void GetResponseCallback(uint64_t serial, const HttpResponse& response);
    bool CheckFailure(uint64_t serial, const WebError& error);
    void CheckWebException(uint64_t serial, const WebError& error);
    void TimeoutCall(uint64_t serial);
    // Runs a worker task that keeps this loader alive (when shared) and counted.
    void RunOnWorker(std::function<void()> task);
    static WebError ErrorOf(const HttpResponse& response);
    static void RetryPause();

    mutable std::mutex lock_;
    std::condition_variable idleWorkers_;
    int workerTasks_ = 0;
    uint64_t serial_ = 0;  // which call the state below belongs to

    std::string _postData;
    bool _bLoading = false;
    std::shared_ptr<HttpRequest> httpWebRequest;
    int32_t _nIndex = 0;
    int32_t _nTimeout = DEFAULT_TIMEOUT_MS;
    int32_t _nWebRequestRetryMax = DEFAULT_RETRY_MAX;
    HttpCallType _eCallType = HttpCallType::NONE;
    std::string _strMethod_;
    std::string _strValue;
    int32_t _nRetryCount = 0;
    std::string trustedCertificates_;
};

}  // namespace Quorvane
