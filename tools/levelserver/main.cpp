// levelserver --levels DIR [--port N] [--bind ADDR] [--cert FILE --key FILE]
#include <cstdio>
#include <iostream>
#include <mutex>

#include "LevelServer.h"

int main(int argc, char** argv) {
    using namespace Quorvane::LevelServer;
    Options options;
    std::string error;
    // Skips argv[0], the program's own name. A refused command line exits with 2, a failed Bind
    // with 1.
    if (!ParseOptions(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
        std::cerr << "levelserver: " << error << "\n" << Usage();
        return 2;
    }
    if (options.help) {
        std::cout << Usage();
        return 0;
    }
    if (options.version) {
        std::cout << "levelserver " << QUORVANE_VERSION << "\n";
        return 0;
    }
    Server server(options);
    // Binding comes before the start-up line, because with --port 0 the port that url() prints is
    // known only afterwards.
    if (!server.Bind(error)) {
        std::cerr << "levelserver: " << error << "\n";
        return 1;
    }
    std::mutex out;
    // The server calls this on its own threads, so the lock keeps two requests from mixing their
    // lines.
    server.log = [&out](const std::string& line) {
        std::lock_guard<std::mutex> lock(out);
        std::cout << line << std::endl;
    };
    std::cout << "levelserver: serving the levels of " << options.levels.string() << " at " << server.url()
              << std::endl;
    server.Serve();
    return 0;
}
