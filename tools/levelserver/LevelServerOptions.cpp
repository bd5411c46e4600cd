/*
 * Turns the level server's argument list into an Options value, or into one line of error text.
 * ParseOptions reads left to right, each flag taking the argument after it as its value, and
 * checks that need the whole command line, such as the pairing of --cert and --key, wait until the
 * loop has ended. --help and --version return at once and skip those checks, so a caller must look
 * at help and version before it relies on the other fields.
 */
#include "LevelServerOptions.h"

#include <charconv>

namespace Quorvane::LevelServer {

const char* Usage() {
    return "usage: levelserver --levels DIR [--port N] [--bind ADDR] [--cert FILE --key FILE]\n"
           "  Answers the game's \"load\" web command (a form POST with the field \"commands\", at any\n"
           "  path) with the level documents DIR/<level>.json.\n"
           "  --port N     port to listen on (default 8080; 0 takes a free one)\n"
           "  --bind ADDR  address to listen on (default 127.0.0.1)\n"
           "  --cert FILE --key FILE  serve HTTPS with this PEM certificate and key\n"
           "  --version    the server's version\n";
}

bool ParseOptions(const std::vector<std::string>& args, Options& options, std::string& error) {
    bool levelsGiven = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            options.help = true;
            return true;
        }
        if (arg == "--version") {
            options.version = true;
            return true;
        }
        if (arg != "--levels" && arg != "--port" && arg != "--bind" && arg != "--cert" && arg != "--key") {
            error = "unknown argument \"" + arg + "\"";
            return false;
        }
        if (i + 1 >= args.size()) {
            error = arg + " needs a value";
            return false;
        }
        // Whatever follows a flag is its value, even text that looks like a flag, and a repeated
        // flag overwrites the earlier value.
        const std::string& value = args[++i];
        if (arg == "--levels") {
            options.levels = value;
            levelsGiven = true;
        } else if (arg == "--port") {
            int port = -1;
            const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), port);
            // The end check refuses trailing text: "80x" parses as 80 but stops before the x.
            if (ec != std::errc() || end != value.data() + value.size() || port < 0 || port > 65535) {
                error = "--port needs a number from 0 to 65535, not \"" + value + "\"";
                return false;
            }
            options.port = port;
        } else if (arg == "--bind") {
            options.bind = value;
        } else if (arg == "--cert") {
            options.cert = value;
        } else {
            options.key = value;
        }
    }
    if (!levelsGiven) {
        error = "--levels DIR is required";
        return false;
    }
    std::error_code ec;
    if (!std::filesystem::is_directory(options.levels, ec)) {
        error = "--levels: \"" + options.levels.string() + "\" is not a folder";
        return false;
    }
    // Options::https() looks at the certificate alone, so a key on its own would otherwise start
    // plain HTTP.
    if (options.cert.empty() != options.key.empty()) {
        error = "--cert and --key go together";
        return false;
    }
    if (options.bind.empty()) {
        error = "--bind needs an address";
        return false;
    }
    return true;
}

}  // namespace Quorvane::LevelServer
