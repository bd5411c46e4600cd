#pragma once
// Web servers for the tests, on 127.0.0.1 with a port the system picks at run time.
//
//   auto server = LoopbackServer::Https();          // or Plain(); the loopback certificate
//   server->Reply("/hello", 200, "{\"ok\":true}");  // configure first ...
//   server->Start();                                // ... then serve
//   HttpGet(server->url("/hello")) ...
//
// Configure (Reply, ServeFolder, http().Post(...)) before Start: the server's handler lists are
// not guarded once it serves. Every request is recorded (requests()) before it is routed, also
// those nothing answers; bodies and form fields are read later, so a handler of the test's own
// calls RecordBody(req) to have them recorded too. The destructor releases held replies, stops the server and joins its thread.
//
// Faults: Reply with status 500, ReplyAfter (a reply that waits, for time-outs; held replies
// can be let go early with ReleaseHeld), and ResettingServer (ResettingServer.h) for
// connections reset by the peer.
#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "TestCertificates.h"

namespace Quorvane::Testing {

struct RecordedRequest {
    std::string method;
    std::string path;
    std::string body;
    std::string contentType;
    httplib::Headers headers;
    httplib::Params params;  // query and form fields, as the server parsed them
    std::string Header(const std::string& name) const;
};

class LoopbackServer {
public:
    static std::unique_ptr<LoopbackServer> Plain();
    // An HTTPS server presenting `certificate` (by default the loopback one, which clients
    // trusting TestCertificates::Get().caFile accept).
    static std::unique_ptr<LoopbackServer> Https(const CertificateFiles& certificate =
                                                     TestCertificates::Get().loopback);
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    // Serving begins; returns once the server accepts connections.
    void Start();

    int port() const { return port_; }
    bool https() const { return https_; }
    // "http://127.0.0.1:PORT/path" or "https://…"; `path` should start with "/".
    std::string url(const std::string& path = "/") const;

    // The server itself, for handlers of the test's own.
    httplib::Server& http() { return *server_; }

    // GET and POST of `path` answer `status` with `body`.
    void Reply(const std::string& path, int status, const std::string& body,
               const std::string& contentType = "application/json");
    // GET and POST of `path` answer 200 with `body` after `delay`, or earlier once
    // ReleaseHeld is called (from then on they answer at once) or the server stops.
    void ReplyAfter(const std::string& path, std::chrono::milliseconds delay, const std::string& body,
                    const std::string& contentType = "application/json");
    void ReleaseHeld();
    // Replies waiting in ReplyAfter right now.
    int heldCount() const;
    // Files of `dir` under `mountPoint` ("/" or "/packs").
    void ServeFolder(const std::string& mountPoint, const std::filesystem::path& dir);

    // Adds the body and parsed fields of the request being handled to its record.
    void RecordBody(const httplib::Request& req);

    std::vector<RecordedRequest> requests() const;
    int requestCount() const;
    int requestCount(const std::string& path) const;

private:
    LoopbackServer(std::unique_ptr<httplib::Server> server, bool https);
    void WaitHeld(std::chrono::milliseconds delay);

    std::unique_ptr<httplib::Server> server_;
    bool https_ = false;
    int port_ = 0;
    std::thread thread_;

    mutable std::mutex lock_;
    std::condition_variable released_;
    bool releaseAll_ = false;
    int held_ = 0;
    std::vector<RecordedRequest> requests_;
};

}  // namespace Quorvane::Testing
