#pragma once
// A throw-away folder for one test: made empty when the test asks for it and removed with
// everything in it when the test is done, so a run of the suite leaves nothing behind in the
// temporary folder. The name carries the process and the test, so tests running side by side
// never share one; a parameterised test's "/N" becomes "-N" and stays inside the folder's name.
#include <filesystem>
#include <string>

namespace Quorvane::Testing {

class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& what);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
    // Writes `text` to the file `name` in the folder and gives its path.
    std::string File(const std::string& name, const std::string& text) const;

private:
    std::filesystem::path path_;
};

}  // namespace Quorvane::Testing
