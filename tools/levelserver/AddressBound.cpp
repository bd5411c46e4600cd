/*
 * Run is the accept loop: each admitted connection gets a Relay and a thread, which runs Pass,
 * which opens a second socket to the back port and lets Pump copy until one end is finished. The
 * accept loop and the relay threads share open_ and relays_ under mutex_, and the wake pipe, which
 * every wait polls beside its own socket. Bind must succeed before Run, or Run returns without
 * accepting anything.
 */
#include "AddressBound.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace Quorvane::LevelServer {
namespace {

// A client that stops reading its reply loses the connection after this, as the server behind
// would drop it.
constexpr int WRITE_TIMEOUT_MS = 5000;

// The numeric form needs no name lookup, and the port is left out, so all connections from one
// host share a key. Addresses that cannot be printed share the key "?" and so one allowance.
std::string PeerAddress(const sockaddr_storage& from, socklen_t length) {
    char host[NI_MAXHOST] = {};
    if (::getnameinfo(reinterpret_cast<const sockaddr*>(&from), length, host, sizeof host, nullptr, 0,
                      NI_NUMERICHOST) != 0)
        return "?";
    return host;
}

// Waits for `fd` to be ready for `events` or the door to stop; false when it stopped or gave up.
bool Wait(int fd, short events, int wake, int timeoutMs) {
    for (;;) {
        pollfd fds[2] = {{fd, events, 0}, {wake, POLLIN, 0}};
        const int ready = ::poll(fds, 2, timeoutMs);
        if (ready < 0 && errno == EINTR) continue;
        // A timeout (0) and a failed poll both give false. An error or hang-up on `fd` gives true,
        // and the caller's next call on the socket then meets it.
        return ready > 0 && fds[1].revents == 0;
    }
}

bool SendAll(int to, const char* data, std::size_t size, int wake) {
    while (size > 0) {
        // MSG_NOSIGNAL turns a write to a closed peer into an error instead of a SIGPIPE that
        // would end the process. MSG_DONTWAIT brings a full send buffer back here, so the waiting
        // is done in Wait, where Stop can interrupt it.
        const ssize_t sent = ::send(to, data, size, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent > 0) {
            data += sent;
            size -= static_cast<std::size_t>(sent);
        } else if (sent < 0 && errno == EINTR) {
            continue;
        } else if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // The limit holds for each wait, not for the whole buffer: if 10000 of 16384 bytes
            // went out, the remaining 6384 get a fresh 5 seconds.
            if (!Wait(to, POLLOUT, wake, WRITE_TIMEOUT_MS)) return false;
        } else {
            return false;
        }
    }
    return true;
}

int ConnectBack(int backPort) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<uint16_t>(backPort));
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Copies bytes both ways until the server behind ends the connection (it owns every time-out),
// either side fails or the door stops. A client that closes its sending half is passed on as such,
// so the server still answers what it sent.
void Pump(int client, int back, int wake) {
    char buffer[16 * 1024];
    bool clientSends = true;
    for (;;) {
        // poll skips a negative descriptor. Once the client has ended its sending half, its socket
        // would report readable at every turn and make this loop spin.
        pollfd fds[3] = {{wake, POLLIN, 0}, {clientSends ? client : -1, POLLIN, 0}, {back, POLLIN, 0}};
        if (::poll(fds, 3, -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        if (fds[0].revents) return;
        if (fds[1].revents) {
            const ssize_t got = ::recv(client, buffer, sizeof buffer, MSG_DONTWAIT);
            if (got > 0) {
                if (!SendAll(back, buffer, static_cast<std::size_t>(got), wake)) return;
            } else if (got == 0) {
                clientSends = false;
                ::shutdown(back, SHUT_WR);
            } else if (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK) {
                return;
            }
        }
        if (fds[2].revents) {
            const ssize_t got = ::recv(back, buffer, sizeof buffer, MSG_DONTWAIT);
            if (got > 0) {
                if (!SendAll(client, buffer, static_cast<std::size_t>(got), wake)) return;
            } else if (got == 0 || (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK)) {
                return;
            }
        }
    }
}

}  // namespace

AddressBound::AddressBound(std::size_t perAddress) : perAddress_(perAddress) {
    // Without the pipe nothing could wake the waiting threads, so Bind refuses to listen when this
    // failed.
    if (::pipe2(wake_, O_CLOEXEC) != 0) wake_[0] = wake_[1] = -1;
}

AddressBound::~AddressBound() {
    // Relay threads use the pipe, so they are woken and joined before its ends are closed. Run
    // must have returned by now.
    Stop();
    Reap(true);
    if (listener_ >= 0) ::close(listener_);
    for (const int fd : wake_)
        if (fd >= 0) ::close(fd);
}

bool AddressBound::Bind(const std::string& address, int port, std::string& error) {
    error = "cannot listen on " + address + " port " + std::to_string(port);
    if (wake_[0] < 0) return false;
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE;
    addrinfo* found = nullptr;
    if (::getaddrinfo(address.c_str(), std::to_string(port).c_str(), &hints, &found) != 0) return false;
    // Takes the first resolved address that can be both bound and listened on.
    for (addrinfo* at = found; at && listener_ < 0; at = at->ai_next) {
        const int fd = ::socket(at->ai_family, at->ai_socktype | SOCK_CLOEXEC, at->ai_protocol);
        if (fd < 0) continue;
        const int yes = 1;
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        if (::bind(fd, at->ai_addr, at->ai_addrlen) == 0 && ::listen(fd, SOMAXCONN) == 0) {
            listener_ = fd;
        } else {
            ::close(fd);
        }
    }
    ::freeaddrinfo(found);
    if (listener_ < 0) return false;
    sockaddr_storage bound{};
    socklen_t length = sizeof bound;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&bound), &length);
    port_ = ntohs(bound.ss_family == AF_INET6 ? reinterpret_cast<sockaddr_in6&>(bound).sin6_port
                                               : reinterpret_cast<sockaddr_in&>(bound).sin_port);
    error.clear();
    return true;
}

void AddressBound::Run(int backPort) {
    while (listener_ >= 0 && Wait(listener_, POLLIN, wake_[0], -1)) {
        sockaddr_storage from{};
        socklen_t length = sizeof from;
        const int client = ::accept4(listener_, reinterpret_cast<sockaddr*>(&from), &length, SOCK_CLOEXEC);
        if (client < 0) continue;
        const std::string peer = PeerAddress(from, length);
        // Reap locks mutex_ itself, so it has to come before the lock below.
        Reap(false);
        std::lock_guard<std::mutex> lock(mutex_);
        std::size_t& open = open_[peer];
        // With perAddress_ 2, a third connection finds 2 open and is closed; after one relay ends
        // the count is 1 and the next is admitted.
        if (open >= perAddress_) {
            ::close(client);
            continue;
        }
        ++open;
        Relay& relay = relays_.emplace_back();
        // The thread is stored while mutex_ is held, and Pass needs that mutex to set `done`, so
        // Reap never sees a finished relay whose thread is not yet assigned.
        relay.thread = std::thread([this, client, peer, backPort, &relay] { Pass(client, peer, backPort, relay); });
    }
    Reap(true);
}

void AddressBound::Stop() {
    if (wake_[1] < 0) return;
    const char stop = 1;
    while (::write(wake_[1], &stop, 1) < 0 && errno == EINTR) {
    }
}

void AddressBound::Pass(int client, const std::string& peer, int backPort, Relay& relay) {
    const int back = ConnectBack(backPort);
    if (back >= 0) {
        Pump(client, back, wake_[0]);
        ::close(back);
    }
    ::close(client);
    std::lock_guard<std::mutex> lock(mutex_);
    // Counted down only after both sockets are closed. Erasing at zero keeps the map from growing
    // with every address that ever connected.
    if (--open_[peer] == 0) open_.erase(peer);
    relay.done = true;
}

void AddressBound::Reap(bool all) {
    std::list<Relay> ended;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (auto it = relays_.begin(); it != relays_.end();) {
            auto next = std::next(it);
            // Splicing moves the list node without copying it, so the Relay reference held by a
            // running Pass stays valid.
            if (all || it->done) ended.splice(ended.end(), relays_, it);
            it = next;
        }
    }
    // Joined outside the lock, because Pass takes mutex_ to finish and would otherwise deadlock
    // with this thread.
    for (Relay& relay : ended) relay.thread.join();
}

}  // namespace Quorvane::LevelServer
