/*
 * Performs a single blocking HTTP exchange that other threads can interrupt. GetResponse vets the
 * URL, enters itself in a process-wide registry, drives a libcurl easy handle through a multi
 * handle in short waits, and turns the outcome into an HttpResponse. The multi handle lets Abort
 * wake the wait; its pointer is shared under lock_, while aborted_ carries the order to stop.
 * AbortAllForShutdown walks the registry and marks it closed, so exchanges begun later start out
 * aborted.
 */
#include "content/net/HttpRequest.h"

#include <curl/curl.h>

#include <algorithm>
#include <mutex>
#include <set>

namespace Quorvane {
namespace {

std::once_flag curlInit;
bool curlReady = false;

// False when libcurl could not be started (a missing library or function, said once when it is
// loaded): every request then fails with that, and the game goes on without the network.
bool InitCurl() {
    // Threads arriving during the first start wait for it, so curlReady is settled before it is
    // read. A failed start also uses up the flag and is not tried again.
    std::call_once(curlInit, [] { curlReady = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; });
    return curlReady;
}

// Every exchange in flight, so the end of the process can abort them.
struct Registry {
    std::mutex lock;
    std::set<HttpRequest*> active;
    bool shuttingDown = false;
};
// Never destroyed: the HTTP worker pool aborts what is in flight from its own static destructor,
// which may run after this file's statics are gone.
Registry& registry() {
    static Registry* r = new Registry;
    return *r;
}

// Folds libcurl's codes into the coarser statuses; unlisted ones become UnknownError. The write
// error caused by AppendBody needs no case because GetResponse tests tooBig first.
WebExceptionStatus StatusOf(CURLcode code) {
    switch (code) {
        case CURLE_OK: return WebExceptionStatus::Success;
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY: return WebExceptionStatus::NameResolutionFailure;
        case CURLE_COULDNT_CONNECT: return WebExceptionStatus::ConnectFailure;
        case CURLE_SEND_ERROR: return WebExceptionStatus::SendFailure;
        case CURLE_RECV_ERROR:
        case CURLE_GOT_NOTHING:
        case CURLE_PARTIAL_FILE: return WebExceptionStatus::ReceiveFailure;
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_ISSUER_ERROR:
        case CURLE_SSL_PINNEDPUBKEYNOTMATCH: return WebExceptionStatus::TrustFailure;
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_USE_SSL_FAILED: return WebExceptionStatus::SecureChannelFailure;
        case CURLE_OPERATION_TIMEDOUT: return WebExceptionStatus::Timeout;
        case CURLE_ABORTED_BY_CALLBACK: return WebExceptionStatus::RequestCanceled;
        default: return WebExceptionStatus::UnknownError;
    }
}

bool IsLoopbackHost(std::string host) {
    std::transform(host.begin(), host.end(), host.begin(), [](unsigned char c) { return std::tolower(c); });
    if (host == "localhost" || host == "[::1]" || host == "::1") return true;
    // 127.0.0.0/8 written as four decimal numbers
    int parts[4];
    char rest = 0;
    if (std::sscanf(host.c_str(), "%d.%d.%d.%d%c", &parts[0], &parts[1], &parts[2], &parts[3], &rest) != 4)
        return false;
    for (int p : parts)
        if (p < 0 || p > 255) return false;
    return parts[0] == 127;
}

struct BodySink {
    std::string* body;
    long long limit;
    bool tooBig = false;
};

size_t AppendBody(char* data, size_t size, size_t n, void* out) {
    auto* sink = static_cast<BodySink*>(out);
    // Checked before storing, so the body never passes the limit. With limit 10 and 8 bytes held,
    // a chunk of 2 fits exactly, while a chunk of 3 gives 11 and is refused whole.
    if (static_cast<long long>(sink->body->size() + size * n) > sink->limit) {
        sink->tooBig = true;
        return 0;  // ends the transfer
    }
    sink->body->append(data, size * n);
    return size * n;
}

HttpResponse Failure(WebExceptionStatus status, std::string message) {
    HttpResponse r;
    r.status = status;
    r.message = std::move(message);
    return r;
}

}  // namespace

HttpRequest::HttpRequest(HttpRequestSpec spec) : spec_(std::move(spec)) { InitCurl(); }

HttpRequest::~HttpRequest() = default;

bool HttpRequest::Ready() {
    return InitCurl();
}

HttpResponse HttpRequest::CheckUrl(const std::string& url) {
    if (!InitCurl()) return Failure(WebExceptionStatus::UnknownError, "libcurl could not be started");
    CURLU* parsed = curl_url();
    HttpResponse result;
    result.status = WebExceptionStatus::Success;
    char* scheme = nullptr;
    char* host = nullptr;
    // Flags of 0 make libcurl refuse a URL without a scheme instead of guessing one. The chain
    // stops at the first failure, so the later branches read scheme and host only when both are
    // filled.
    if (curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) != CURLUE_OK ||
        curl_url_get(parsed, CURLUPART_SCHEME, &scheme, 0) != CURLUE_OK ||
        curl_url_get(parsed, CURLUPART_HOST, &host, 0) != CURLUE_OK) {
        result = Failure(WebExceptionStatus::UnknownError, "not a valid URL: \"" + url + "\"");
    } else if (std::string(scheme) == "https") {
        // fine anywhere
    } else if (std::string(scheme) == "http") {
        if (!IsLoopbackHost(host))
            result = Failure(WebExceptionStatus::InsecureUrl,
                             "plain HTTP is only allowed to this machine; use HTTPS for \"" + url + "\"");
    } else {
        result = Failure(WebExceptionStatus::UnknownError, "not an HTTP or HTTPS URL: \"" + url + "\"");
    }
    curl_free(scheme);
    curl_free(host);
    curl_url_cleanup(parsed);
    return result;
}

std::string HttpRequest::FormField(const std::string& name, const std::string& value) {
    InitCurl();
    auto escape = [](const std::string& s) {
        // Everything but letters, digits and -._~ becomes %XX, so the value {"a":1} under the name
        // commands gives commands=%7B%22a%22%3A1%7D.
        char* e = curl_easy_escape(nullptr, s.c_str(), static_cast<int>(s.size()));
        std::string out = e ? e : "";
        curl_free(e);
        return out;
    };
    return escape(name) + "=" + escape(value);
}

void HttpRequest::Abort() {
    // Set whether or not a multi handle exists yet: a request still being set up sees it after its
    // first pass. With a handle, the wakeup cuts short a poll of up to 100 ms.
    aborted_ = true;
    std::lock_guard<std::mutex> lock(lock_);
    if (multi_) curl_multi_wakeup(static_cast<CURLM*>(multi_));
}

void HttpRequest::AbortAllForShutdown() {
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.lock);
    r.shuttingDown = true;
    // Each Abort takes its request's lock_ inside the registry lock; GetResponse never holds both,
    // so the two cannot deadlock.
    for (HttpRequest* request : r.active) request->Abort();
}

HttpResponse HttpRequest::GetResponse(std::chrono::milliseconds timeout, const std::function<void()>& onTimeout) {
    HttpResponse checked = CheckUrl(spec_.url);
    if (!checked.ok()) return checked;
    {
        Registry& r = registry();
        std::lock_guard<std::mutex> lock(r.lock);
        // Both sides use the registry lock: this request either is in the set when shutdown walks
        // it or finds shuttingDown set here.
        if (r.shuttingDown) aborted_ = true;
        r.active.insert(this);
    }

    CURL* easy = curl_easy_init();
    char errorText[CURL_ERROR_SIZE] = {0};
    HttpResponse response;
    curl_easy_setopt(easy, CURLOPT_URL, spec_.url.c_str());
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 50L);
    // CheckUrl saw only the first URL, so redirect targets are limited here; plain HTTP to this
    // machine may start an exchange but not continue one.
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!spec_.trustedCertificates.empty())
        curl_easy_setopt(easy, CURLOPT_CAINFO, spec_.trustedCertificates.c_str());
    curl_slist* headers = nullptr;
    headers = curl_slist_append(headers, ("Content-Type: " + spec_.contentType).c_str());
    headers = curl_slist_append(headers, "Expect:");
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
    if (spec_.method == "POST") {
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        // libcurl keeps the pointer without copying, so spec_.body must stay unchanged until the
        // transfer ends.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, spec_.body.data());
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(spec_.body.size()));
    } else {
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    }
    BodySink sink{&response.body, spec_.maxBodyBytes};
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, AppendBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &sink);

    CURLM* multi = curl_multi_init();
    curl_multi_add_handle(multi, easy);
    {
        std::lock_guard<std::mutex> lock(lock_);
        multi_ = multi;
    }

    using Clock = std::chrono::steady_clock;
    const bool timed = timeout.count() > 0;
    const Clock::time_point deadline = Clock::now() + timeout;
    bool timedOut = false;
    CURLcode code = CURLE_OK;
    int running = 1;
    for (;;) {
        curl_multi_perform(multi, &running);
        // Completion is tested before abort and deadline, so a reply that finished in this pass is
        // kept even if it came late.
        if (running == 0) {
            int left = 0;
            while (CURLMsg* msg = curl_multi_info_read(multi, &left))
                if (msg->msg == CURLMSG_DONE) code = msg->data.result;
            break;
        }
        if (aborted_) break;
        if (timed && Clock::now() >= deadline) {
            timedOut = true;
            // The exchange is still unfinished here, so if onTimeout calls Abort, the first branch
            // after the loop reports RequestCanceled in place of Timeout.
            if (onTimeout) onTimeout();
            break;
        }
        int waitMs = 100;
        if (timed) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            // The cast drops fractions, so 0.4 ms left would become a wait of 0 and spin; adding 1
            // gives 1. With 30 ms left it waits 31, with 250 the cap of 100.
            waitMs = static_cast<int>(std::clamp<long long>(left.count() + 1, 1, 100));
        }
        curl_multi_poll(multi, nullptr, 0, waitMs, nullptr);
    }

    {
        std::lock_guard<std::mutex> lock(lock_);
        // Cleared under lock_ before the cleanup below, so Abort cannot wake a multi handle that
        // is already freed.
        multi_ = nullptr;
    }
    if (aborted_ && running != 0) {
        response = Failure(WebExceptionStatus::RequestCanceled, "the request was aborted");
    } else if (timedOut) {
        response = Failure(aborted_ ? WebExceptionStatus::RequestCanceled : WebExceptionStatus::Timeout,
                           "no reply within " + std::to_string(timeout.count()) + " ms");
    } else if (sink.tooBig) {
        response = Failure(WebExceptionStatus::MessageLengthLimitExceeded,
                           "the reply is bigger than " + std::to_string(spec_.maxBodyBytes) + " bytes");
    } else if (code != CURLE_OK) {
        response = Failure(StatusOf(code), errorText[0] ? errorText : curl_easy_strerror(code));
    } else {
        response.status = WebExceptionStatus::Success;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &response.httpStatus);
    }
    curl_multi_remove_handle(multi, easy);
    curl_easy_cleanup(easy);
    curl_multi_cleanup(multi);
    curl_slist_free_all(headers);
    {
        Registry& r = registry();
        std::lock_guard<std::mutex> lock(r.lock);
        // Waits for a shutdown walk in progress; after this the owner may destroy the object, as
        // the registry no longer points to it.
        r.active.erase(this);
    }
    return response;
}

}  // namespace Quorvane
