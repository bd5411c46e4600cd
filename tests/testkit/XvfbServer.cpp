#include "XvfbServer.h"

#include <dlfcn.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

namespace Quorvane::Testing {

XvfbServer::XvfbServer() {
    // The server picks a display no one uses and writes its number once it takes clients, so tests
    // running side by side never meet on one display. It must not reset when its last client
    // leaves: a test's own look at the screen would otherwise close the door on the game's
    // connection for a moment.
    int ready[2];
    if (::pipe(ready) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
        ::close(ready[0]);
        const std::string fd = std::to_string(ready[1]);
        ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-noreset", "-screen", "0", "1280x800x24", "-nolisten", "tcp",
                 static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(ready[1]);
    std::string number;
    pollfd wait{ready[0], POLLIN, 0};
    char c = 0;
    // Until the line ends, the server ends (not installed, cannot start) or 10 s have passed.
    while (pid_ > 0 && ::poll(&wait, 1, 10000) == 1 && ::read(ready[0], &c, 1) == 1 && c != '\n') number += c;
    ::close(ready[0]);
    if (c == '\n' && !number.empty()) {
        display_ = std::stoi(number);
        ready_ = true;
    } else {
        Stop();
    }
}

XvfbServer::~XvfbServer() {
    Stop();
}

void XvfbServer::Stop() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
}

bool XvfbServer::HasWindow() const {
    // Xlib is looked up where it is installed rather than linked: the tests need no X headers.
    static void* const xlib = ::dlopen("libX11.so.6", RTLD_LAZY | RTLD_LOCAL);
    if (!xlib || pid_ <= 0) return false;
    using Open = void* (*)(const char*);
    using Close = int (*)(void*);
    using Root = unsigned long (*)(void*);
    using Tree = int (*)(void*, unsigned long, unsigned long*, unsigned long*, unsigned long**, unsigned*);
    using Free = int (*)(void*);
    const auto open = reinterpret_cast<Open>(::dlsym(xlib, "XOpenDisplay"));
    const auto close = reinterpret_cast<Close>(::dlsym(xlib, "XCloseDisplay"));
    const auto root = reinterpret_cast<Root>(::dlsym(xlib, "XDefaultRootWindow"));
    const auto tree = reinterpret_cast<Tree>(::dlsym(xlib, "XQueryTree"));
    const auto free = reinterpret_cast<Free>(::dlsym(xlib, "XFree"));
    if (!open || !close || !root || !tree || !free) return false;
    void* display = open(name().c_str());
    if (!display) return false;
    unsigned long rootOut = 0, parent = 0;
    unsigned long* children = nullptr;
    unsigned count = 0;
    const bool listed = tree(display, root(display), &rootOut, &parent, &children, &count) != 0;
    if (children) free(children);
    close(display);
    return listed && count > 0;
}

}  // namespace Quorvane::Testing
