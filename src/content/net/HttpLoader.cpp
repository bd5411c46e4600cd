#include "content/net/HttpLoader.h"

#include <thread>

#include "content/net/HttpWorkers.h"
#include "engine/Assert.h"

namespace Quorvane {
namespace {

// A function-local static is built on first use, so the lock and the hook are ready even during
// another file's static initialisation.
std::mutex& pauseLock() {
    static std::mutex m;
    return m;
}
std::function<void(std::chrono::milliseconds)>& pauseHook() {
    static std::function<void(std::chrono::milliseconds)> hook;
    return hook;
}

}  // namespace

HttpLoader::HttpLoader() = default;

HttpLoader::HttpLoader(std::string url_) : url(std::move(url_)) {}

HttpLoader::~HttpLoader() {
    std::unique_lock<std::mutex> lock(lock_);
    // End the call: whatever its worker does next (a retry after the pause included) is dropped.
    ++serial_;
    _bLoading = false;
    if (httpWebRequest) httpWebRequest->Abort();
    // The wait releases the lock while it sleeps, which lets workers finish. Their tasks use
    // `this`, so the members must outlive the last of them.
    idleWorkers_.wait(lock, [this] { return workerTasks_ == 0; });
}

bool HttpLoader::isLoading() const {
    std::lock_guard<std::mutex> lock(lock_);
    return _bLoading;
}

int HttpLoader::index() const {
    std::lock_guard<std::mutex> lock(lock_);
    return _nIndex;
}

int HttpLoader::retryCount() const {
    std::lock_guard<std::mutex> lock(lock_);
    return _nRetryCount;
}

HttpCallType HttpLoader::callType() const {
    std::lock_guard<std::mutex> lock(lock_);
    return _eCallType;
}

void HttpLoader::SetTimeout(int milliseconds) {
    std::lock_guard<std::mutex> lock(lock_);
    _nTimeout = milliseconds;
}

void HttpLoader::SetRetryCount(int max) {
    std::lock_guard<std::mutex> lock(lock_);
    _nWebRequestRetryMax = max;
}

void HttpLoader::ResetRetryCount() {
    std::lock_guard<std::mutex> lock(lock_);
    _nRetryCount = 0;
}

void HttpLoader::SetNowLoading(bool loading) {
    std::lock_guard<std::mutex> lock(lock_);
    _bLoading = loading;
}

void HttpLoader::SetTrustedCertificates(std::string pemFile) {
    std::lock_guard<std::mutex> lock(lock_);
    trustedCertificates_ = std::move(pemFile);
}

void HttpLoader::SetRetryPauseForTesting(std::function<void(std::chrono::milliseconds)> pause) {
    std::lock_guard<std::mutex> lock(pauseLock());
    pauseHook() = std::move(pause);
}

void HttpLoader::RetryPause() {
    std::function<void(std::chrono::milliseconds)> hook;
    {
        std::lock_guard<std::mutex> lock(pauseLock());
        // Copied under the lock but called outside it, so a long pause does not hold up other
        // loaders or a change of the hook.
        hook = pauseHook();
    }
    if (hook)
        hook(RETRY_PAUSE);
    else
        std::this_thread::sleep_for(RETRY_PAUSE);
}

// --- starting calls. The mode, tag and retry count change only when the loader is idle, so a
// dropped second call leaves the call in flight as it was.

bool HttpLoader::Begin(HttpCallType type, int index) {
    std::lock_guard<std::mutex> lock(lock_);
    if (_bLoading) return false;
    // Claimed in the same hold of the lock: a second caller at the same moment finds it busy and
    // cannot retag the call this one starts.
    _bLoading = true;
    _eCallType = type;
    _nIndex = index;
    _nRetryCount = 0;
    return true;
}

bool HttpLoader::Claim() {
    std::lock_guard<std::mutex> lock(lock_);
    if (_bLoading) return false;
    _bLoading = true;
    return true;
}

void HttpLoader::Get(int index) {
    if (Begin(HttpCallType::GET, index)) StartCall("GET", "");
}

void HttpLoader::GetAsync(int index) {
    if (Begin(HttpCallType::GET_ASYNC, index)) StartCallAsync("GET", "");
}

void HttpLoader::Post(int index, std::string body) {
    if (Begin(HttpCallType::POST, index)) StartCall("POST", body);
}

void HttpLoader::PostAsync(int index, std::string body) {
    if (Begin(HttpCallType::POST_ASYNC, index)) StartCallAsync("POST", body);
}

bool HttpLoader::Finish(uint64_t serial, bool completed, LoadCallback& callback) {
    std::lock_guard<std::mutex> lock(lock_);
    QUORVANE_ASSERT(serial <= serial_, "a call ends under a serial the loader handed out");
    if (serial != serial_ || !_bLoading) return false;
    _bLoading = false;
    if (httpWebRequest && !completed) httpWebRequest->Abort();
    httpWebRequest.reset();
    callback = completed ? delegateLoadComplete : delegateLoadFail;  // a copy: the callback may replace it
    return true;
}

// Takes no lock itself: callers already hold lock_, and locking a std::mutex twice on one thread
// is not allowed.
HttpRequestSpec HttpLoader::MakeSpec() const {
    HttpRequestSpec spec;
    spec.url = url;
    spec.method = _strMethod_;
    spec.body = _strMethod_ == "POST" ? _strValue : std::string();
    spec.contentType = "application/json";
    spec.trustedCertificates = trustedCertificates_;
    return spec;
}

HttpLoader::WebError HttpLoader::ErrorOf(const HttpResponse& response) {
    // The exchange can succeed while the server refuses: status 404 becomes a ProtocolError, which
    // is not retried, whereas 399 and below keep the exchange's own status.
    if (response.ok() && response.httpStatus >= 400)
        return {WebExceptionStatus::ProtocolError,
                "the server answered with HTTP status " + std::to_string(response.httpStatus)};
    return {response.status, response.message};
}

// --- the blocking path: one attempt, no retry

void HttpLoader::WebCall(const std::string& method, const std::string& body) {
    if (Claim()) StartCall(method, body);
}

void HttpLoader::StartCall(const std::string& method, const std::string& body) {
    std::shared_ptr<HttpRequest> request;
    uint64_t serial = 0;
    int timeout = 0;
    {
        std::lock_guard<std::mutex> lock(lock_);
        _strMethod_ = method;
        _strValue = body;
        serial = ++serial_;
        request = std::make_shared<HttpRequest>(MakeSpec());
        httpWebRequest = request;
        timeout = _nTimeout;
    }
    const HttpResponse response =
        request->GetResponse(std::chrono::milliseconds(timeout), [this, serial] { TimeoutCall(serial); });
    if (response.status == WebExceptionStatus::RequestCanceled) return;  // already reported
    const WebError error = ErrorOf(response);
    const bool completed = error.status == WebExceptionStatus::Success;
    LoadCallback callback;
    if (Finish(serial, completed, callback) && callback)
        callback(this, completed ? response.body : error.message);
}

// --- the asynchronous path: the exchange runs on a worker; send and receive failures retry

void HttpLoader::WebCallAsync(const std::string& method, const std::string& body) {
    if (Claim()) StartCallAsync(method, body);
}

void HttpLoader::StartCallAsync(const std::string& method, const std::string& body) {
    // libcurl is loaded and checked here, on the caller's thread, not first on a worker.
    HttpRequest::Ready();
    uint64_t serial = 0;
    {
        std::lock_guard<std::mutex> lock(lock_);
        _strMethod_ = method;
        _strValue = body;
        _postData = body;
        serial = ++serial_;
    }
    RunOnWorker([this, serial] { RunAsync(serial); });
}

void HttpLoader::RunOnWorker(std::function<void()> task) {
    {
        std::lock_guard<std::mutex> lock(lock_);
        // Counted before the task is handed over, so the destructor cannot miss it. A retry queues
        // its successor from inside the running task, so the count goes from 1 to 2 and back to 1
        // without touching 0.
        ++workerTasks_;
    }
    // `keep` holds a loader owned by a shared_ptr alive until the task ends. For an unshared
    // loader it is null, and the destructor's wait does that job.
    HttpWorkers::Run([this, keep = weak_from_this().lock(), task = std::move(task)] {
        task();
        // Notify under the lock: an unshared loader may be destroyed the moment it is released.
        std::lock_guard<std::mutex> lock(lock_);
        --workerTasks_;
        idleWorkers_.notify_all();
    });
}

void HttpLoader::RunAsync(uint64_t serial) {
    std::shared_ptr<HttpRequest> request;
    int timeout = 0;
    {
        std::lock_guard<std::mutex> lock(lock_);
        if (serial != serial_ || !_bLoading) return;  // ended before it began
        HttpRequestSpec spec = MakeSpec();
        spec.body = _strMethod_ == "POST" ? _postData : std::string();
        request = std::make_shared<HttpRequest>(std::move(spec));
        httpWebRequest = request;
        timeout = _nTimeout;
    }
    // For a POST the body goes out within the exchange; a failure while writing it is a send
    // failure like any other, reported (or retried) below.
    const HttpResponse response =
        request->GetResponse(std::chrono::milliseconds(timeout), [this, serial] { TimeoutCall(serial); });
    GetResponseCallback(serial, response);
}

void HttpLoader::GetResponseCallback(uint64_t serial, const HttpResponse& response) {
    const WebError error = ErrorOf(response);
    if (error.status == WebExceptionStatus::Success) {
        LoadCallback callback;
        if (Finish(serial, true, callback) && callback) callback(this, response.body);
        return;
    }
    if (!CheckFailure(serial, error)) CheckWebException(serial, error);
}

bool HttpLoader::CheckFailure(uint64_t serial, const WebError& error) {
    if (error.status != WebExceptionStatus::SendFailure && error.status != WebExceptionStatus::ReceiveFailure)
        return false;
    HttpCallType type;
    {
        std::lock_guard<std::mutex> lock(lock_);
        if (serial != serial_ || !_bLoading) return true;  // ended meanwhile: nothing more to say
        ++_nRetryCount;
        if (_nRetryCount > _nWebRequestRetryMax) return false;
        type = _eCallType;
        if (type == HttpCallType::NONE) return false;
    }
    RetryPause();
    std::string method, body;
    {
        std::lock_guard<std::mutex> lock(lock_);
        if (serial != serial_ || !_bLoading) return true;  // timed out or ended during the pause
        method = _strMethod_;
        body = _strValue;
    }
    // The call is sent again as the same call: the loader stays busy, so no other call slips in.
    if (type == HttpCallType::GET_ASYNC || type == HttpCallType::POST_ASYNC)
        RunOnWorker([this, serial] { RunAsync(serial); });
    else
        StartCall(method, body);
    return true;
}

void HttpLoader::CheckWebException(uint64_t serial, const WebError& error) {
    if (error.status == WebExceptionStatus::RequestCanceled) return;  // the tail of an abort
    const std::string text = std::string(ToString(error.status)) + " :: " + error.message;
    LoadCallback callback;
    if (Finish(serial, false, callback) && callback) callback(this, text);
}

// --- endings

void HttpLoader::ExecuteDelegateLoadComplete(const std::string& text) {
    LoadCallback callback;
    {
        std::lock_guard<std::mutex> lock(lock_);
        _bLoading = false;
        callback = delegateLoadComplete;  // a copy: the callback may replace the field
    }
    if (callback) callback(this, text);
}

// The serial number is not compared here; WebCall has done so before it comes to this point.
void HttpLoader::LoadFail(const std::string& message) {
    LoadCallback callback;
    {
        std::lock_guard<std::mutex> lock(lock_);
        _bLoading = false;
        callback = delegateLoadFail;
    }
    if (callback) callback(this, message);
}

void HttpLoader::OnRequestTimeout() {
    uint64_t serial;
    {
        std::lock_guard<std::mutex> lock(lock_);
        // Times out whichever call is current. The lock is released before TimeoutCall, which
        // takes it again.
        serial = serial_;
    }
    TimeoutCall(serial);
}

void HttpLoader::TimeoutCall(uint64_t serial) {
    LoadCallback callback;
    if (Finish(serial, false, callback) && callback) callback(this, "");
}

}  // namespace Quorvane
