#pragma once
// The level server's public door: it accepts every connection itself, refuses (closes at once) one
// from an address that already holds `perAddress` open connections, and relays the bytes of the
// others to the HTTP server listening behind it on 127.0.0.1. The HTTP library hands accepted
// sockets only to its own handler, so this is where one client's share of the workers is bounded;
// the relay only copies bytes, so HTTPS stays end to end between the client and that server.
#include <atomic>
#include <cstddef>
#include <list>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace Quorvane::LevelServer {

class AddressBound {
public:
    explicit AddressBound(std::size_t perAddress);
    ~AddressBound();
    AddressBound(const AddressBound&) = delete;
    AddressBound& operator=(const AddressBound&) = delete;

    // Listens on `address` at `port` (0: any free port); port() then tells which.
    bool Bind(const std::string& address, int port, std::string& error);
    int port() const { return port_; }
    // Accepts until Stop() and relays to 127.0.0.1 at `backPort`; returns once every relay ended.
    void Run(int backPort);
    // From any thread, before or during Run; a stopped door stays stopped.
    void Stop();

private:
    struct Relay {
        std::thread thread;
        std::atomic<bool> done{false};
    };
    void Pass(int client, const std::string& peer, int backPort, Relay& relay);
    void Reap(bool all);

    const std::size_t perAddress_;
    int listener_ = -1;
    int port_ = 0;
    int wake_[2] = {-1, -1};  // written once by Stop; readable from then on for every waiting thread
    std::mutex mutex_;
    std::map<std::string, std::size_t> open_;  // open connections by peer address
    std::list<Relay> relays_;
};

}  // namespace Quorvane::LevelServer
