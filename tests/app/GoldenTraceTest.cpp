// One shipped level (a copy kept with the test, so a redesign of the level does not move it), one
// seed, one script: the trace's hash is pinned. A change that moves any gameplay draw or any rule
// shows here; an effect added or changed does not, since effects draw from the cosmetic stream.
// When a rule is meant to change, record the new hash from the failure message.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/headless/HeadlessRun.h"
#include "board/document/LevelDocument.h"
#include "engine/MemoryKeyValueStore.h"
#include "engine/PlayerPrefs.h"
#include "framework/Debug.h"
#include "platform/Paths.h"

namespace Quorvane::App {
namespace {

const std::filesystem::path kGolden = std::filesystem::path(QUORVANE_TEST_SOURCE) / "app" / "golden";

std::string ReadText(const std::filesystem::path& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

std::string Fnv1a(const std::string& text) {
    uint64_t hash = 1469598103934665603ull;
    for (unsigned char c : text) hash = (hash ^ c) * 1099511628211ull;
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
    return hex;
}

TEST(GoldenTrace, Level9WithSeed11AndItsScriptPlaysTheRecordedGame) {
    Paths::SetContentDirForTesting(QUORVANE_SOURCE_DATA);
    PlayerPrefs::SetStore(std::make_unique<MemoryKeyValueStore>());
    LevelDocumentResult level = ParseLevelDocument(ReadText(kGolden / "level9.json"));
    ASSERT_TRUE(level) << "cannot read " << (kGolden / "level9.json");
    ScriptParseResult script = ParseScript(ReadText(kGolden / "level9.script"));
    ASSERT_TRUE(script.script) << script.error->ToString();

    std::ostringstream trace;
    HeadlessRunSettings settings;
    settings.level = level.Value().info;
    settings.seed = 11;
    settings.script = *script.script;
    settings.trace = &trace;
    const HeadlessRunReport report = PlayHeadless(settings);
    EXPECT_EQ(report.exitStatus, 0) << report.error;
    EXPECT_EQ(Fnv1a(trace.str()), "fae19672bc52af1d") << "the trace now starts:\n" << trace.str().substr(0, 2000);

    Paths::SetContentDirForTesting({});
    Debug::ResetForTesting();
}
}  // namespace
}  // namespace Quorvane::App
