#include "RunSandboxTest.h"

#include <unistd.h>

#include <memory>
#include <string>

#include "engine/MemoryKeyValueStore.h"
#include "engine/PlayerPrefs.h"
#include "framework/Debug.h"
#include "platform/Paths.h"

namespace Quorvane::Testing {

void RunSandboxTest::SetUp() {
    Debug::ResetForTesting();
    PlayerPrefs::SetStore(std::make_unique<MemoryKeyValueStore>());
    userData_ = std::filesystem::path(::testing::TempDir()) /
                ("quorvane-run-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(userData_);
    Paths::SetUserDataDirForTesting(userData_);
    Paths::SetContentDirForTesting(QUORVANE_SOURCE_DATA);
}

void RunSandboxTest::TearDown() {
    Debug::SetConsoleSink(nullptr);
    Debug::ResetForTesting();
    Paths::SetUserDataDirForTesting({});
    Paths::SetContentDirForTesting({});
    std::error_code ec;
    std::filesystem::remove_all(userData_, ec);
}

}  // namespace Quorvane::Testing
