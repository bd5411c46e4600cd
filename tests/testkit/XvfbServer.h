#pragma once
// An X server for one test alone (Xvfb, from scripts/setup.sh), ended with it. A test that needs
// a real window skips itself when none could be started.
#include <sys/types.h>

#include <string>

namespace Quorvane::Testing {

class XvfbServer {
public:
    XvfbServer();
    ~XvfbServer();
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    bool ready() const { return ready_; }
    std::string name() const { return ":" + std::to_string(display_); }
    // Whether a client has put a top-level window on the screen: it has connected and is past
    // its start.
    bool HasWindow() const;
    // Ends the server at once, as a crash or the end of a desktop session does.
    void Stop();

private:
    int display_ = 0;
    pid_t pid_ = -1;
    bool ready_ = false;
};

}  // namespace Quorvane::Testing
