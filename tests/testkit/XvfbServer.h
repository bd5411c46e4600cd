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

private:
    int display_ = 0;
    pid_t pid_ = -1;
    bool ready_ = false;
};

}  // namespace Quorvane::Testing
