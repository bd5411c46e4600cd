/*
 * Plays scripted games and turns their JSON trace lines into records the tests can query. Play and
 * PlayOn narrow down to PlayOnBackend, which runs the game inside the test process, while
 * PlayProcess starts a separate match3 on the same folders. Both work on the per-test directory
 * built by SetUp. The PlayerPrefs store is shared by the whole process, so the fixture drops it
 * around runs and record access.
 */
#include "GameFlowFixture.h"

#include <unistd.h>

#include <fstream>

#include <sstream>

#include "Match3Process.h"
#include "app/CommandLine.h"
#include "app/headless/GameRun.h"
#include "backends/headless/HeadlessBackend.h"
#include "engine/PlayerPrefs.h"
#include "framework/Debug.h"
#include "platform/Paths.h"

namespace Quorvane::Testing {

// Each record must carry an "event" key: indexing a const JSON object by a missing key is
// undefined in nlohmann::json.
std::vector<nlohmann::json> GameRunResult::Events(const std::string& event) const {
    std::vector<nlohmann::json> out;
    for (const auto& r : records)
        if (r["event"] == event) out.push_back(r);
    return out;
}

// Without a state record this gives JSON null, since back() on an empty vector is undefined.
nlohmann::json GameRunResult::LastState() const {
    const auto states = Events("state");
    return states.empty() ? nlohmann::json() : states.back();
}

std::vector<std::string> GameRunResult::Scenes() const {
    std::vector<std::string> out;
    for (const auto& r : Events("scene"))
        out.push_back(r["name"].get<std::string>() + (r["state"].is_null() ? "" : ":" + r["state"].get<std::string>()));
    return out;
}

bool GameRunResult::Played(const std::string& sound) const {
    for (const auto& r : Events("sound"))
        if (r["name"] == sound) return true;
    return false;
}

void GameFlowTest::SetUp() {
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // The process id and test name keep tests running in parallel apart; a leftover directory of
    // the same name is cleared first.
    const auto root = std::filesystem::path(::testing::TempDir()) /
                      ("quorvane-game-" + std::to_string(::getpid()) + "-" + name);
    std::filesystem::remove_all(root);
    dataHome = root / "home";
    content = root / "content";
    std::filesystem::create_directories(dataHome);
    std::filesystem::create_directories(content / "LevelJson");
    // LevelJson is a real directory because UseLevel rewrites it. These three are only links, so
    // remove_all in TearDown deletes the links and not the source data.
    for (const char* folder : {"jsontable", "sound", "art"})
        std::filesystem::create_directory_symlink(std::filesystem::path(QUORVANE_SOURCE_DATA) / folder, content / folder);
    UseLevel(1, "easy_level.json");
    UseLevel(2, "easy_level.json");
    Paths::SetContentDirForTesting(content);
    Paths::SetUserDataDirForTesting(dataHome);
    PlayerPrefs::SetStore(nullptr);
}

void GameFlowTest::TearDown() {
    PlayerPrefs::SetStore(nullptr);
    Paths::SetContentDirForTesting({});
    Paths::SetUserDataDirForTesting({});
    std::error_code ec;
    // The error_code overload keeps a failed cleanup from throwing.
    std::filesystem::remove_all(dataHome.parent_path(), ec);
}

void GameFlowTest::ResetDataHome() {
    PlayerPrefs::SetStore(nullptr);
    std::filesystem::remove_all(dataHome);
    std::filesystem::create_directories(dataHome);
}

void GameFlowTest::UseLevel(int gid, const std::string& file) {
    const auto target = content / "LevelJson" / (std::to_string(gid) + ".json");
    // copy_file fails on an existing target, so a level put in earlier, such as SetUp's 1.json,
    // has to go first.
    std::filesystem::remove(target);
    std::filesystem::copy_file(std::filesystem::path(QUORVANE_TEST_SOURCE) / "shell" / "data" / file, target);
}

GameRunResult GameFlowTest::Play(const std::string& script, uint64_t seed) {
    // A new run opens the store afresh, as a new process would.
    return PlayOn(nullptr, script, seed);
}

GameRunResult GameFlowTest::PlayOn(std::unique_ptr<KeyValueStore> store, const std::string& script,
                                   uint64_t seed) {
    PlayerPrefs::SetStore(std::move(store));
    return PlayOnBackend(std::make_unique<HeadlessBackend>(), script, seed);
}

GameRunResult GameFlowTest::PlayOnBackend(std::unique_ptr<HeadlessBackend> backend, const std::string& script,
                                          uint64_t seed) {
    GameRunResult result;
    // The sink holds a reference to the local result, so it must be taken out before this method
    // returns.
    Debug::SetConsoleSink([&result](LogType type, const std::string& message, const std::string&) {
        if (type == LogType::Error || type == LogType::Exception) result.errors.push_back(message);
    });
    App::CommandLine options;
    options.headless = true;
    options.script = "-";
    options.trace = "-";
    options.seed = seed;
    std::istringstream in(script);
    std::ostringstream out, err;
    result.status = App::RunGameMain(options, std::move(backend), nullptr, in, out, err);
    Debug::SetConsoleSink(nullptr);
    result.err = err.str();
    std::istringstream lines(out.str());
    // A line that is not JSON throws here, unlike in PlayProcess.
    for (std::string line; std::getline(lines, line);) result.records.push_back(nlohmann::json::parse(line));
    PlayerPrefs::SetStore(nullptr);
    return result;
}

GameRunResult GameFlowTest::PlayProcess(const std::string& script, const std::string& options) {
    const auto dir = dataHome.parent_path();
    // The temporary stream closes at the end of this statement, so the script is fully written
    // before the process starts.
    std::ofstream(dir / "script.txt") << script;
    Match3Call call;
    call.dir = dir;
    // The data home is quoted for the shell, but options go in as they are, so callers must quote
    // them where needed.
    call.arguments =
        "--headless --data-home " + ShellWord(dataHome.string()) + " --script script.txt --trace - " + options;
    // The path overrides from SetUp exist only in the test process, so the child gets its content
    // folder through the environment.
    call.environment["QUORVANE_DATA_DIR"] = content.string();
    const ProgramRun run = RunMatch3(call);
    GameRunResult result;
    result.status = run.status;
    result.err = run.err;
    std::istringstream lines(run.out);
    // A killed run can leave a cut last line; lines that do not parse are skipped. The errors list
    // stays empty here, as no console sink reaches into the child.
    for (std::string line; std::getline(lines, line);)
        if (auto record = nlohmann::json::parse(line, nullptr, false); !record.is_discarded())
            result.records.push_back(std::move(record));
    return result;
}

std::string GameFlowTest::StoredRecord(const std::string& key) {
    // Dropping the store first makes the read see what a separate process wrote.
    PlayerPrefs::SetStore(nullptr);
    std::string text = PlayerPrefs::HasKey(key) ? PlayerPrefs::GetString(key) : std::string();
    PlayerPrefs::SetStore(nullptr);
    return text;
}

void GameFlowTest::StoreRecord(const std::string& text, const std::string& key) {
    PlayerPrefs::SetStore(nullptr);
    PlayerPrefs::SetString(key, text);
    PlayerPrefs::SetStore(nullptr);
}

}  // namespace Quorvane::Testing
