#include "XvfbServer.h"

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>

namespace Quorvane::Testing {

XvfbServer::XvfbServer() {
    display_ = 100 + static_cast<int>(::getpid() % 800);
    pid_ = ::fork();
    if (pid_ == 0) {
        const std::string name = ":" + std::to_string(display_);
        ::execlp("Xvfb", "Xvfb", name.c_str(), "-screen", "0", "1280x800x24", "-nolisten", "tcp",
                 static_cast<char*>(nullptr));
        ::_exit(127);
    }
    const std::string socket = "/tmp/.X11-unix/X" + std::to_string(display_);
    for (int i = 0; i < 100 && pid_ > 0; ++i) {
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;  // it could not start (not installed, or the display is taken)
            break;
        }
        if (std::filesystem::exists(socket)) {
            ready_ = true;
            break;
        }
        ::usleep(50 * 1000);
    }
}

XvfbServer::~XvfbServer() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
}

}  // namespace Quorvane::Testing
