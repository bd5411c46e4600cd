/*
 * Builds a folder path from the caller's word, the process id and the running test's name, and
 * ties the folder's life to the object.
 */
#include "ScratchFolder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>

namespace Quorvane::Testing {

ScratchFolder::ScratchFolder(const std::string& what) {
    std::string test = "outside-a-test";
    if (const auto* info = ::testing::UnitTest::GetInstance()->current_test_info()) test = info->name();
    std::replace(test.begin(), test.end(), '/', '-');
    path_ = std::filesystem::path(::testing::TempDir()) /
            ("quorvane-" + what + "-" + std::to_string(::getpid()) + "-" + test);
    // Clears what an earlier process with the same id left. Two objects with the same word in one
    // test share the path, so the second empties the first.
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
}

ScratchFolder::~ScratchFolder() {
    // With an error code remove_all reports a failure instead of throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

std::string ScratchFolder::File(const std::string& name, const std::string& text) const {
    const auto file = path_ / name;
    std::ofstream(file, std::ios::binary) << text;
    return file.string();
}

}  // namespace Quorvane::Testing
