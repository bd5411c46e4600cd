#include "board/document/LevelFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace Quorvane {
namespace {

// Closes the descriptor when leaving scope.
struct FileDescriptor {
    int fd = -1;
    ~FileDescriptor() {
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace

LevelFileRead ReadLevelFile(const std::filesystem::path& file) {
    const std::string name = file.string();
    auto fail = [&](const std::string& why) { return LevelFileRead{std::nullopt, "cannot read the level file " + name + ": " + why}; };
    // Not blocking: opening a named pipe would otherwise wait for a writer.
    FileDescriptor in{::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
    if (in.fd < 0) return fail(std::strerror(errno));
    struct stat info {};
    if (::fstat(in.fd, &info) != 0) return fail(std::strerror(errno));
    if (S_ISDIR(info.st_mode)) return fail("it is a directory");
    if (!S_ISREG(info.st_mode)) return fail("it is not a regular file");
    const auto limitText = std::to_string(kMaxLevelFileBytes) + " bytes";
    if (static_cast<std::uintmax_t>(info.st_size) > kMaxLevelFileBytes)
        return fail("it holds " + std::to_string(info.st_size) + " bytes; a level document may hold at most " +
                    limitText);
    std::string text;
    text.resize(static_cast<size_t>(info.st_size));
    size_t got = 0;
    // The file may grow while it is read: one byte past the limit is enough to refuse it.
    for (;;) {
        if (got == text.size()) {
            if (text.size() > kMaxLevelFileBytes)
                return fail("it grew past " + limitText + " while it was read");
            text.resize(std::min<size_t>(text.size() + 64 * 1024, kMaxLevelFileBytes + 1));
        }
        const ssize_t n = ::read(in.fd, text.data() + got, text.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return fail(std::strerror(errno));
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    text.resize(got);
    return {std::move(text), {}};
}

}  // namespace Quorvane
