#pragma once
// The level server's command line:
//   levelserver --levels DIR [--port N] [--bind ADDR] [--cert FILE --key FILE]
//   levelserver --help | --version
// --port 0 takes a free port (the start-up line says which). With --cert and --key (PEM files)
// the server speaks HTTPS, without them plain HTTP.
#include <filesystem>
#include <string>
#include <vector>

namespace Quorvane::LevelServer {

struct Options {
    std::filesystem::path levels;
    int port = 8080;
    std::string bind = "127.0.0.1";
    std::string cert;
    std::string key;
    bool help = false;
    bool version = false;

    bool https() const { return !cert.empty(); }
};

// False, with `error` saying what is wrong, for a command line the server cannot run with.
bool ParseOptions(const std::vector<std::string>& args, Options& options, std::string& error);
const char* Usage();

}  // namespace Quorvane::LevelServer
