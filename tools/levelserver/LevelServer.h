#pragma once
// The level server: answers the "load" web command at any path from a folder of level documents
// (LevelCommand.h), over HTTPS when given a certificate and key, otherwise plain HTTP. Every
// request is answered on its own, so a bad one never stops the serving. One address holds at most
// 16 connections at once (AddressBound.h).
//
//   LevelServer::Server server(options);
//   if (!server.Bind(error)) ...;   // the port is taken, the certificate does not load, ...
//   server.Serve();                 // until Stop(), from any thread
//   server.ServeInBackground();     // or on a thread of its own, stopped with the server
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "LevelServerOptions.h"

namespace httplib {
class Server;
}

namespace Quorvane::LevelServer {

class AddressBound;

class Server {
public:
    explicit Server(Options options);
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    bool Bind(std::string& error);
    void Serve();
    // Returns once the server accepts connections.
    void ServeInBackground();
    void Stop();

    int port() const { return port_; }
    // "http://127.0.0.1:8080/" or "https://…", once bound.
    std::string url() const;

    // One line per request ("POST /: served level 7"); none when empty. Called on the
    // server's threads.
    std::function<void(const std::string&)> log;

private:
    Options options_;
    std::unique_ptr<httplib::Server> http_;
    std::unique_ptr<AddressBound> door_;  // the public port, in front of http_
    int port_ = 0;
    int backPort_ = 0;
    std::thread thread_;
};

}  // namespace Quorvane::LevelServer
