/*
 * Swaps process-wide state around each test: SetUp puts in a new store and the test's folders, and
 * TearDown clears both paths before it drops the folder.
 */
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
    userData_.emplace("run");
    Paths::SetUserDataDirForTesting(userData_->path());
    Paths::SetContentDirForTesting(QUORVANE_SOURCE_DATA);
}

void RunSandboxTest::TearDown() {
    Debug::SetConsoleSink(nullptr);
    Debug::ResetForTesting();
    Paths::SetUserDataDirForTesting({});
    Paths::SetContentDirForTesting({});
    // Destroying the ScratchFolder deletes it from disk, so this follows the path reset.
    userData_.reset();
}

}  // namespace Quorvane::Testing
