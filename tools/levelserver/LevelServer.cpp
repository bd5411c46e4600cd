#include "LevelServer.h"

#include <httplib.h>

#include <chrono>

#include "AddressBound.h"
#include "LevelCommand.h"

namespace Quorvane::LevelServer {
namespace {

// A level request is a few dozen bytes; this is far beyond any the game sends.
constexpr std::size_t MAX_REQUEST_BYTES = 1 << 20;
constexpr time_t READ_TIMEOUT_SECONDS = 1;
constexpr time_t WRITE_TIMEOUT_SECONDS = 5;
constexpr time_t KEEP_ALIVE_SECONDS = 2;
constexpr std::size_t WORKERS = 128;
// One address may hold this many connections at once, so one client never takes every worker.
constexpr std::size_t CONNECTIONS_PER_ADDRESS = 16;

void Send(httplib::Response& res, const CommandReply& reply) {
    res.status = reply.httpStatus;
    res.set_content(reply.body, "application/json");
}

}  // namespace

Server::Server(Options options) : options_(std::move(options)) {}

Server::~Server() { Stop(); }

bool Server::Bind(std::string& error) {
    if (options_.https()) {
        auto https = std::make_unique<httplib::SSLServer>(options_.cert.c_str(), options_.key.c_str());
        if (!https->is_valid()) {
            error = "cannot load the certificate \"" + options_.cert + "\" with the key \"" + options_.key + "\"";
            return false;
        }
        http_ = std::move(https);
    } else {
        http_ = std::make_unique<httplib::Server>();
    }
    http_->set_payload_max_length(MAX_REQUEST_BYTES);
    // Clients that trickle their request (a byte every few seconds) or hold an idle connection open
    // must not take every worker: a read that waits past a second ends the connection, an idle one
    // goes after two, and there are workers to spare beyond the few such clients can hold meanwhile.
    http_->set_read_timeout(READ_TIMEOUT_SECONDS, 0);
    http_->set_write_timeout(WRITE_TIMEOUT_SECONDS, 0);
    http_->set_keep_alive_timeout(KEEP_ALIVE_SECONDS);
    http_->new_task_queue = [] { return new httplib::ThreadPool(WORKERS); };
    const std::filesystem::path levels = options_.levels;
    auto logLine = [this](const httplib::Request& req, const CommandReply& reply) {
        if (log) log(req.method + " " + req.path + ": " + reply.summary);
    };
    http_->Post(".*", [levels, logLine](const httplib::Request& req, httplib::Response& res) {
        bool has = false;
        std::string commands;
        if (req.is_multipart_form_data()) {
            has = req.has_file("commands");
            if (has) commands = req.get_file_value("commands").content;
        } else {
            has = req.has_param("commands");
            if (has) commands = req.get_param_value("commands");
        }
        const CommandReply reply = AnswerCommand(has, commands, levels);
        logLine(req, reply);
        Send(res, reply);
    });
    http_->Get(".*", [logLine](const httplib::Request& req, httplib::Response& res) {
        const CommandReply reply =
            Refusal(LevelError::MalformedRequest, "send the command as a form POST with the field \"commands\"");
        logLine(req, reply);
        Send(res, reply);
        res.status = 405;
    });
    // The HTTP server listens only where the door relays to; clients reach it through the door.
    // The door relays each connection it lets in the moment it comes, so a burst reaches the HTTP
    // server at once: its listening socket gets the system's full backlog rather than the library's
    // five, or the connections past five would wait a second for the kernel to try again.
    int backSocket = -1;
    http_->set_socket_options([&backSocket](socket_t sock) {
        const int yes = 1;
        ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        backSocket = sock;
    });
    backPort_ = http_->bind_to_any_port("127.0.0.1");
    if (backPort_ > 0) ::listen(backSocket, SOMAXCONN);
    door_ = std::make_unique<AddressBound>(CONNECTIONS_PER_ADDRESS);
    if (backPort_ <= 0 || !door_->Bind(options_.bind, options_.port, error)) {
        if (backPort_ <= 0) error = "cannot listen on 127.0.0.1 for the connections the door lets in";
        door_.reset();
        http_.reset();
        return false;
    }
    port_ = door_->port();
    return true;
}

void Server::Serve() {
    if (!http_) return;
    std::thread back([this] { http_->listen_after_bind(); });
    // stop() only reaches a server that runs, so it must not race the start.
    while (!http_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    door_->Run(backPort_);
    http_->stop();
    back.join();
}

void Server::ServeInBackground() {
    if (!http_ || thread_.joinable()) return;
    // The door listens from Bind on, so connections made from now on are accepted.
    thread_ = std::thread([this] { Serve(); });
}

void Server::Stop() {
    if (door_) door_->Stop();
    if (thread_.joinable()) thread_.join();
}

std::string Server::url() const {
    const bool v6 = options_.bind.find(':') != std::string::npos;
    return std::string(options_.https() ? "https" : "http") + "://" + (v6 ? "[" + options_.bind + "]" : options_.bind) +
           ":" + std::to_string(port_) + "/";
}

}  // namespace Quorvane::LevelServer
