/*
 * Runs an HTTP or HTTPS server on its own thread and keeps a record of the requests it receives. A
 * request is first recorded by the pre-routing hook, then a handler fills in its body and may hold
 * the reply back. Server threads and the test's thread share the records, the held count and the
 * release flag, all guarded by one mutex. The port is bound at construction, while serving waits
 * for Start.
 */
#include "LoopbackServer.h"

#include <algorithm>
#include <stdexcept>

namespace Quorvane::Testing {
namespace {
// A request is handled on one thread from routing to reply: the record made for it there.
thread_local std::size_t currentRecord = 0;
}  // namespace

// Gives an empty string for an absent header, so the caller cannot tell it from one sent empty. Of
// repeated headers only one value is returned.
std::string RecordedRequest::Header(const std::string& name) const {
    auto it = headers.find(name);
    return it == headers.end() ? std::string() : it->second;
}

std::unique_ptr<LoopbackServer> LoopbackServer::Plain() {
    // The constructor is private, so std::make_unique could not call it.
    return std::unique_ptr<LoopbackServer>(new LoopbackServer(std::make_unique<httplib::Server>(), false));
}

std::unique_ptr<LoopbackServer> LoopbackServer::Https(const CertificateFiles& certificate) {
    auto server = std::make_unique<httplib::SSLServer>(certificate.certificate.c_str(),
                                                       certificate.privateKey.c_str());
    if (!server->is_valid()) throw std::runtime_error("loopback HTTPS server: certificate not accepted");
    return std::unique_ptr<LoopbackServer>(new LoopbackServer(std::move(server), true));
}

LoopbackServer::LoopbackServer(std::unique_ptr<httplib::Server> server, bool https)
    : server_(std::move(server)), https_(https) {
    // Binding here rather than in Start lets url() give the real port while the test is still
    // configuring.
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("loopback server: cannot bind 127.0.0.1");
    server_->set_pre_routing_handler([this](const httplib::Request& req, httplib::Response&) {
        RecordedRequest r{req.method, req.path, req.body, req.get_header_value("Content-Type"),
                          req.headers, req.params};
        std::lock_guard<std::mutex> lock(lock_);
        // The index is taken under the same lock as the push, so it names this request's record:
        // with two already stored it is 2. Each new request on the thread overwrites it.
        currentRecord = requests_.size();
        requests_.push_back(std::move(r));
        // Unhandled lets the server go on to its normal routing.
        return httplib::Server::HandlerResponse::Unhandled;
    });
}

LoopbackServer::~LoopbackServer() {
    // Held replies go first; otherwise the join below would wait until their delays ran out.
    ReleaseHeld();
    // A server that never served still holds its listening socket, which only stop() closes.
    Start();
    server_->stop();
    thread_.join();
}

void LoopbackServer::Start() {
    // A second call does nothing, which lets the destructor call Start whether or not the test
    // did.
    if (thread_.joinable()) return;
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // stop() only works on a running server, so the destructor must not race the start.
    while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

std::string LoopbackServer::url(const std::string& path) const {
    return std::string(https_ ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_) + path;
}

void LoopbackServer::Reply(const std::string& path, int status, const std::string& body,
                           const std::string& contentType) {
    // The handler captures copies of the status and texts, since it runs long after the caller's
    // arguments are gone.
    auto handler = [this, status, body, contentType](const httplib::Request& req, httplib::Response& res) {
        RecordBody(req);
        res.status = status;
        res.set_content(body, contentType.c_str());
    };
    server_->Get(path, handler);
    server_->Post(path, handler);
}

void LoopbackServer::ReplyAfter(const std::string& path, std::chrono::milliseconds delay,
                                const std::string& body, const std::string& contentType) {
    auto handler = [this, delay, body, contentType](const httplib::Request& req, httplib::Response& res) {
        RecordBody(req);
        WaitHeld(delay);
        res.status = 200;
        res.set_content(body, contentType.c_str());
    };
    server_->Get(path, handler);
    server_->Post(path, handler);
}

void LoopbackServer::RecordBody(const httplib::Request& req) {
    std::lock_guard<std::mutex> lock(lock_);
    // Guards the index, as currentRecord starts at 0 on every thread and the list may still be
    // empty.
    if (currentRecord >= requests_.size()) return;
    requests_[currentRecord].body = req.body;
    requests_[currentRecord].params = req.params;
}

void LoopbackServer::WaitHeld(std::chrono::milliseconds delay) {
    std::unique_lock<std::mutex> lock(lock_);
    ++held_;
    // Waiting frees the mutex, so heldCount and other requests can proceed meanwhile. The
    // predicate ignores spurious wake-ups and returns at once if the release has already happened.
    released_.wait_for(lock, delay, [this] { return releaseAll_; });
    --held_;
}

void LoopbackServer::ReleaseHeld() {
    {
        std::lock_guard<std::mutex> lock(lock_);
        // The flag is never reset, so replies delayed later do not wait either.
        releaseAll_ = true;
    }
    released_.notify_all();
}

int LoopbackServer::heldCount() const {
    std::lock_guard<std::mutex> lock(lock_);
    return held_;
}

void LoopbackServer::ServeFolder(const std::string& mountPoint, const std::filesystem::path& dir) {
    if (!server_->set_mount_point(mountPoint, dir.string()))
        throw std::runtime_error("loopback server: cannot serve " + dir.string());
}

// Returns a copy made under the lock, so the test can read it while the server keeps adding
// records.
std::vector<RecordedRequest> LoopbackServer::requests() const {
    std::lock_guard<std::mutex> lock(lock_);
    return requests_;
}

int LoopbackServer::requestCount() const {
    std::lock_guard<std::mutex> lock(lock_);
    return static_cast<int>(requests_.size());
}

int LoopbackServer::requestCount(const std::string& path) const {
    std::lock_guard<std::mutex> lock(lock_);
    return static_cast<int>(std::count_if(requests_.begin(), requests_.end(),
                                          [&](const RecordedRequest& r) { return r.path == path; }));
}

}  // namespace Quorvane::Testing
