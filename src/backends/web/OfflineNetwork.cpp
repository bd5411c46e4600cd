// The browser build has no HTTP client of its own (the game's needs curl's blocking exchanges on
// worker threads): every request ends at once as a failed connection saying so, and the game
// carries on with what it ships, as it does on a desktop without a network.
#include "content/net/HttpRequest.h"

namespace Quorvane {
namespace {

constexpr const char* kNoNetwork = "the browser build of the game has no network";

HttpResponse NoNetwork() {
    HttpResponse response;
    response.status = WebExceptionStatus::ConnectFailure;
    response.message = kNoNetwork;
    return response;
}

}  // namespace

HttpRequest::HttpRequest(HttpRequestSpec spec) : spec_(std::move(spec)) {}

HttpRequest::~HttpRequest() = default;

HttpResponse HttpRequest::GetResponse(std::chrono::milliseconds, const std::function<void()>&) {
    if (aborted_.load()) {
        HttpResponse response;
        response.status = WebExceptionStatus::RequestCanceled;
        response.message = "the request was cancelled";
        return response;
    }
    return NoNetwork();
}

void HttpRequest::Abort() {
    aborted_.store(true);
}

// There is no HTTP client to start: every request fails as above.
bool HttpRequest::Ready() {
    return false;
}

HttpResponse HttpRequest::CheckUrl(const std::string&) {
    return NoNetwork();
}

std::string HttpRequest::FormField(const std::string& name, const std::string& value) {
    auto escape = [](const std::string& s) {
        static constexpr char kDigits[] = "0123456789ABCDEF";
        std::string out;
        for (unsigned char c : s) {
            if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
                c == '_' || c == '~') {
                out += static_cast<char>(c);
            } else {
                out += '%';
                out += kDigits[c >> 4];
                out += kDigits[c & 15];
            }
        }
        return out;
    };
    return escape(name) + "=" + escape(value);
}

void HttpRequest::AbortAllForShutdown() {}

}  // namespace Quorvane
