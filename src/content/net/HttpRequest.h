#pragma once
// One HTTP exchange on libcurl: the request the loader and the web commands send.
//
// Every request verifies the server's certificate (a trusted chain and a matching host name)
// and nothing switches that off; `trustedCertificates` only chooses which authorities are
// trusted (empty: the system's). No credentials of any kind are added. Plain HTTP is refused
// unless the host is this machine (127.0.0.0/8, ::1, "localhost"); redirects may only lead
// to HTTPS. "Expect: 100-continue" is never sent. A reply body is taken as raw bytes, up to
// `maxBodyBytes`; a longer one ends the exchange as MessageLengthLimitExceeded.
//
// GetResponse blocks its thread until the reply is whole, the call fails, Abort is called
// (from any thread) or the time-out passes. A reply with any HTTP status counts as a reply
// (status Success, httpStatus set); callers decide what an error status means.
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "content/net/WebExceptionStatus.h"

namespace Quorvane {

struct HttpRequestSpec {
    // No reply the game asks for comes near this (content packs are the biggest).
    static constexpr long long DEFAULT_MAX_BODY_BYTES = 256LL << 20;

    std::string url;
    std::string method = "GET";  // "GET" or "POST"
    std::string body;            // sent with POST
    std::string contentType = "application/json";
    std::string trustedCertificates;  // a PEM file of authorities; empty: the system's
    long long maxBodyBytes = DEFAULT_MAX_BODY_BYTES;
};

struct HttpResponse {
    WebExceptionStatus status = WebExceptionStatus::UnknownError;
    long httpStatus = 0;
    std::string body;
    std::string message;  // what went wrong, for everything but Success

    bool ok() const { return status == WebExceptionStatus::Success; }
};

class HttpRequest {
public:
    explicit HttpRequest(HttpRequestSpec spec);
    ~HttpRequest();
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;

    // Sends and waits. `timeout` <= 0 waits as long as it takes. When the time-out passes,
    // `onTimeout` runs once on this thread; if it aborts the request the result is
    // RequestCanceled, and without `onTimeout` it is Timeout.
    HttpResponse GetResponse(std::chrono::milliseconds timeout = std::chrono::milliseconds(0),
                             const std::function<void()>& onTimeout = {});
    // Ends the exchange as RequestCanceled, now or as soon as it begins. Any thread.
    void Abort();
    bool aborted() const { return aborted_.load(); }

    const HttpRequestSpec& spec() const { return spec_; }

    // Why `url` may not be fetched (InsecureUrl or UnknownError with a message), or Success.
    static HttpResponse CheckUrl(const std::string& url);
    // Loads and starts libcurl on the calling thread if that has not happened yet; false when it
    // cannot be had (then every request fails with that). Callers on the main thread call it
    // before handing a request to a worker.
    static bool Ready();
    // "commands=<text, URL-encoded>": a form of one field.
    static std::string FormField(const std::string& name, const std::string& value);

    // Aborts every exchange in flight and refuses new ones (the process is ending).
    static void AbortAllForShutdown();

private:
    HttpRequestSpec spec_;
    std::atomic<bool> aborted_{false};
    std::mutex lock_;       // guards multi_ against Abort on another thread
    void* multi_ = nullptr;  // the CURLM* while GetResponse runs
};

}  // namespace Quorvane
