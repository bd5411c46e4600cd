#include "platform/StoredFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace Quorvane::StoredFile {

namespace fs = std::filesystem;

namespace {

// The process's file-creation mask, read without setting it (umask() would change it for every
// thread for a moment); the usual 022 where the kernel does not say.
mode_t ProcessUmask() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("Umask:", 0) == 0) return static_cast<mode_t>(std::stoul(line.substr(6), nullptr, 8));
    return 022;
}

}  // namespace

bool WriteAtomically(const fs::path& path, std::string_view bytes, std::string& error) {
    std::string temp = (path.parent_path() / ("." + path.filename().string() + ".partial-XXXXXX")).string();
    const int fd = mkstemp(temp.data());
    if (fd < 0) {
        error = "cannot create a temporary file beside " + path.string() + ": " + std::strerror(errno);
        return false;
    }
    // mkstemp makes the file private; the new file gets the old one's permissions, or a new
    // file's (as the umask leaves them), so a replaced file is as readable as it was.
    struct stat old {};
    mode_t mode = 0;
    if (::stat(path.c_str(), &old) == 0) {
        mode = old.st_mode & 07777;
    } else {
        mode = 0666 & ~ProcessUmask();
    }
    ::fchmod(fd, mode);
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = "cannot write " + temp + ": " + std::strerror(errno);
            ::close(fd);
            ::unlink(temp.c_str());
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        error = "cannot flush " + temp + ": " + std::strerror(errno);
        ::unlink(temp.c_str());
        return false;
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        error = "cannot rename " + temp + " to " + path.string() + ": " + std::strerror(errno);
        ::unlink(temp.c_str());
        return false;
    }
    // the rename itself reaches the disk with the folder
    const int dir = ::open(path.parent_path().c_str(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

std::optional<std::string> Read(const fs::path& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open " + path.string() + ": " + std::strerror(errno);
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) {
        error = "cannot read " + path.string();
        return std::nullopt;
    }
    return text.str();
}

bool IsRegularFile(const fs::path& path) {
    std::error_code ec;
    return fs::symlink_status(path, ec).type() == fs::file_type::regular;
}

std::vector<std::string> ListFiles(const fs::path& folder) {
    std::vector<std::string> files;
    std::error_code ec;
    // the iterator does not enter linked folders unless told to
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const auto type = it->symlink_status(ec).type();
        if (type == fs::file_type::directory) continue;
        files.push_back(it->path().lexically_relative(folder).generic_string());
    }
    return files;
}

bool Delete(const fs::path& folder, const std::string& relative, std::string& error) {
    // remove() deletes a link itself, never its target
    std::error_code ec;
    fs::remove(folder / relative, ec);
    if (ec) {
        error = "cannot delete " + (folder / relative).string() + ": " + ec.message();
        return false;
    }
    return true;
}

}  // namespace Quorvane::StoredFile
