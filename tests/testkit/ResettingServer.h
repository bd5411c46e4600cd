#pragma once
// A server on 127.0.0.1 that takes every connection, reads the request's head and then
// resets the connection (a TCP RST, no reply): a peer that keeps dropping the connection.
// Counts the connections it reset.
#include <atomic>
#include <string>
#include <thread>

namespace Quorvane::Testing {

class ResettingServer {
public:
    ResettingServer();  // listening at once
    ~ResettingServer();
    ResettingServer(const ResettingServer&) = delete;
    ResettingServer& operator=(const ResettingServer&) = delete;

    int port() const { return port_; }
    std::string url(const std::string& path = "/") const;
    int connectionCount() const { return connections_.load(); }

private:
    void Serve();

    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::atomic<int> connections_{0};
    std::thread thread_;
};

}  // namespace Quorvane::Testing
