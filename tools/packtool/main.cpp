// packtool: publishes folders of tables as content packs for the content server, and checks a
// published folder.
//
//   packtool --version 1.0.0 --platform Android --out DIR [--depend PACK=DEP[,DEP...]] FOLDER...
//   packtool --check DIR
#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>

#include "content/packs/PackPublisher.h"

namespace {

// Returns 2 so that main can write `return Usage()` for a bad command line, distinct from the 1 of
// a failed check or publish.
int Usage() {
    std::cerr << "usage: packtool --version VERSION --platform PLATFORM --out DIR [--depend PACK=DEP[,DEP...]] "
                 "FOLDER...\n"
                 "       packtool --check DIR\n";
    return 2;
}

}  // namespace

// Reads all arguments first and then does one job: with a --check folder the publishing options
// are ignored, otherwise the listed folders are published.
int main(int argc, char** argv) {
    using namespace Quorvane;
    PackPublisher::Request request;
    std::string check;
    bool haveOut = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Takes the next argument as the option's value and moves `i` past it; false when the
        // option came last.
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        std::string text;
        if (arg == "--version") {
            if (!value(request.version)) return Usage();
        } else if (arg == "--platform") {
            if (!value(request.platform)) return Usage();
        } else if (arg == "--out") {
            if (!value(text)) return Usage();
            request.out = text;
            haveOut = true;
        } else if (arg == "--check") {
            if (!value(check)) return Usage();
        } else if (arg == "--depend") {
            if (!value(text) || text.find('=') == std::string::npos) return Usage();
            // Splits at the first '=': "ui=core,,fonts" adds core and fonts under ui and skips the
            // empty piece. Another --depend for the same pack adds to its list, and "ui=" makes no
            // entry.
            const std::string pack = text.substr(0, text.find('='));
            std::stringstream deps(text.substr(text.find('=') + 1));
            for (std::string dep; std::getline(deps, dep, ',');)
                if (!dep.empty()) request.dependencies[pack].push_back(dep);
        } else if (arg.starts_with("--")) {
            std::cerr << "packtool: unknown option " << arg << "\n";
            return Usage();
        } else {
            // Anything without leading dashes is a folder, kept in the order given.
            request.folders.emplace_back(arg);
        }
    }
    if (!check.empty()) {
        int packs = 0;
        // Each problem is printed before the exit with 1, so one run shows all that the check
        // returned.
        auto problems = PackPublisher::Check(check, &packs);
        for (const auto& problem : problems) std::cerr << "packtool: " << problem << "\n";
        if (!problems.empty()) return 1;
        std::cout << check << ": " << packs << " pack(s), all whole\n";
        return 0;
    }
    // Only the output and at least one folder are demanded here; version and platform go to
    // Publish as they stand.
    if (!haveOut || request.folders.empty()) return Usage();
    std::string error;
    std::vector<std::string> written;
    if (!PackPublisher::Publish(request, error, &written)) {
        std::cerr << "packtool: " << error << "\n";
        return 1;
    }
    for (const auto& file : written) std::cout << file << "\n";
    return 0;
}
