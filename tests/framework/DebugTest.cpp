/*
 * Checks what a log call leaves in three places: the in-memory list of lines, the console sink
 * and, on desktop development runs and in the editor, a text file. The fixture gives each test its
 * own temporary folder, poses as an Android release device and collects console output, so a test
 * that expects a file has to switch the device before it logs. The logger's state is static and is
 * therefore reset on both sides of a test. The small types ahead of the fixture serve as callers
 * and as context objects.
 */
#include "framework/Debug.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Device.h"
#include "platform/Paths.h"

namespace Quorvane {
namespace {

namespace fs = std::filesystem;

// A context object that lists its fields through Describe. Its int member shows up in a dump as
// "(Int32)a=3" under the type name.
struct C {
    static constexpr const char* TYPE_NAME = "C";
    int a = 3;
    void Describe(FieldVisitor& v) const { v.Field("a", a); }
};

// A context object with ToString instead of Describe. Passed beside a message, its text reaches
// the console as context and stays out of the log line.
struct Board {
    static constexpr const char* TYPE_NAME = "Board";
    std::string ToString() const { return "Board (GameObject)"; }
};

// Callers of several shapes, to see what the log line names.
struct BoardHandler {
    static void CreateBoard() { Debug::LogError("boom"); }
    void RemoveBoard() const {
        // The function that really logs here is the lambda's call operator, but the line has to
        // name the enclosing RemoveBoard.
        auto later = [] { Debug::LogError("from a lambda"); };
        later();
    }
};
void FreeHelper() {
    Debug::LogError("free");
}

struct ConsoleLine {
    LogType type;
    std::string message;
    std::string context;
};

// Uses local time, as the log lines do; a UTC date would differ from theirs for part of the day in
// most time zones.
std::string LocalDatePrefix() {
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof(buf), "%Y/%m/%d,", &tm);
    return buf;
}

// Binary mode keeps the byte-order mark and the \r\n line ends exactly as they were written.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class DebugTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Device() is shared by the whole process, so its value is kept here and put back in
        // TearDown.
        _savedDevice = Device();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id and the test name together keep test processes running at the same time
        // out of each other's folders.
        _dir =
            fs::temp_directory_path() / ("quorvane-debug-" + std::to_string(::getpid()) + "-" + info->name());
        fs::remove_all(_dir);
        fs::create_directories(_dir / "data");
        // The log folder is expected beside the data folder, so the data folder sits one level
        // down. That keeps both inside _dir, where TearDown can remove them.
        Paths::SetUserDataDirForTesting(_dir / "data");
        UseDevice(RuntimePlatform::Android, false);
        Debug::ResetForTesting();
        // The sink captures this fixture, so it must not stay installed after the test ends.
        Debug::SetConsoleSink([this](LogType type, const std::string& message, const std::string& context) {
            console.push_back({type, message, context});
        });
    }

    void TearDown() override {
        Debug::ResetForTesting();
        Debug::SetConsoleSink(nullptr);
        Paths::SetUserDataDirForTesting({});
        Device() = _savedDevice;
        // With an error code the removal does not throw on a file system error, so a failed
        // cleanup cannot fail the test.
        std::error_code ec;
        fs::remove_all(_dir, ec);
    }

    static void UseDevice(RuntimePlatform platform, bool development) {
        Device().platform = platform;
        Device().isDevelopmentBuild = development;
    }

    fs::path LogDir() const { return _dir / "Log"; }
    std::vector<fs::path> LogFiles() const {
        std::vector<fs::path> files;
        std::error_code ec;
        // Iterating a missing folder would throw. The check also yields an empty list when a
        // regular file stands at that path.
        if (!fs::is_directory(LogDir(), ec)) return files;
        for (const auto& entry : fs::directory_iterator(LogDir())) files.push_back(entry.path());
        return files;
    }

    // Returns a copy, or an empty string when nothing was logged, because back() on an empty list
    // is undefined.
    static std::string LastLine() {
        return Debug::logList().empty() ? std::string() : Debug::logList().back();
    }

    std::vector<ConsoleLine> console;

private:
    DeviceInfo _savedDevice;
    fs::path _dir;
};

TEST_F(DebugTest, ALogLineCarriesLocalTimeCallerMessageAndLineEnd) {
    // The date is taken before and after the call, so a run that crosses midnight still matches
    // one of the two.
    const std::string before = LocalDatePrefix();
    BoardHandler::CreateBoard();
    const std::string after = LocalDatePrefix();

    const std::string line = LastLine();
    // The fields are date, time with milliseconds, caller and message, separated by commas and
    // ended by \r\n. regex_match has to cover the whole line, so stray text at either end fails.
    EXPECT_TRUE(std::regex_match(
        line,
        std::regex(R"(\d{4}/\d{2}/\d{2},\d{2}:\d{2}:\d{2}\.\d{3},BoardHandler\.CreateBoard\(\),boom\r\n)")))
        << line;
    EXPECT_TRUE(line.starts_with(before) || line.starts_with(after)) << line;

    ASSERT_EQ(console.size(), 1u);
    EXPECT_EQ(console[0].type, LogType::Error);
    EXPECT_EQ(console[0].message, "boom");
    EXPECT_EQ(console[0].context, "");
}

TEST_F(DebugTest, TheCallerIsTheClassAndMethodThatLogged) {
    BoardHandler::CreateBoard();
    EXPECT_NE(LastLine().find(",BoardHandler.CreateBoard(),boom\r\n"), std::string::npos) << LastLine();
    BoardHandler{}.RemoveBoard();
    EXPECT_NE(LastLine().find(",BoardHandler.RemoveBoard(),from a lambda\r\n"), std::string::npos)
        << LastLine();
    FreeHelper();
    EXPECT_NE(LastLine().find(",FreeHelper(),free\r\n"), std::string::npos) << LastLine();
}

TEST_F(DebugTest, CallerNamesAreReadFromTheCompilersFunctionNames) {
    // Return types, parameter lists, the outer namespace and the lambda suffix are all dropped. A
    // class template keeps its parameter count, so ObjectPool<T> becomes ObjectPool`1, while a
    // nested class is named by its innermost part, as in In.M(). The operator cases hold < or ()
    // inside the name itself, which a plain cut at the first bracket would break.
    const struct {
        const char* function;
        const char* caller;
    } cases[] = {
        {"void Quorvane::BoardHandler::CreateBoard(int, std::function<void(int)>) const",
         "BoardHandler.CreateBoard()"},
        {"Quorvane::BoardHandler::CreateBoard(int) const::<lambda()>", "BoardHandler.CreateBoard()"},
        {"Quorvane::BoardHandler::BoardHandler()", "BoardHandler.BoardHandler()"},
        {"Quorvane::BoardHandler::~BoardHandler()", "BoardHandler.~BoardHandler()"},
        {"bool Quorvane::BoardHandler::operator<(const Quorvane::BoardHandler&) const",
         "BoardHandler.operator<()"},
        {"void Quorvane::BoardHandler::operator()()", "BoardHandler.operator()()"},
        {"static T Quorvane::BoardHandler::Get(T) [with T = int]", "BoardHandler.Get()"},
        {"static std::pair<int, int> Quorvane::BoardHandler::Pair()", "BoardHandler.Pair()"},
        {"void Quorvane::ObjectPool<T>::Release(T) [with T = std::__cxx11::basic_string<char>]",
         "ObjectPool`1.Release()"},
        {"void Quorvane::Pool<T>::In::M() [with T = int]", "In.M()"},
        {"void Quorvane::Free(int)", "Free()"},
        {"void Quorvane::{anonymous}::Anon()", "Anon()"},
        {"int main()", "main()"},
        {"void Quorvane::Paths::Touch()", "Paths.Touch()"},
    };
    for (const auto& c : cases) EXPECT_EQ(Debug::CallerName(c.function), c.caller) << c.function;
}

TEST_F(DebugTest, ContextObjectsAreDumpedBetweenQuotesAfterAnEmptyMessage) {
    // The braces pass a list of context objects without a message. The null is the second entry
    // and is reported by its zero-based index, parameter[1].
    Debug::LogError({C{}, nullptr});
    const std::string dump = "C\n{\n    (Int32)a=3\n}\nparameter[1]이 null입니다\n";
    const std::string line = LastLine();
    // The empty message leaves two commas in a row before the quoted dump. The dump ends in a
    // newline of its own, which comes before the closing quote.
    EXPECT_TRUE(line.ends_with(
        "DebugTest_ContextObjectsAreDumpedBetweenQuotesAfterAnEmptyMessage_Test.TestBody(),,\"" + dump +
        "\"\r\n"))
        << line;
    ASSERT_EQ(console.size(), 1u);
    EXPECT_EQ(console[0].message, dump);

    // A message with a scene object: the object goes to the console, not into the line.
    Debug::LogError("lost", Board{});
    EXPECT_TRUE(LastLine().ends_with("TestBody(),lost\r\n")) << LastLine();
    ASSERT_EQ(console.size(), 2u);
    EXPECT_EQ(console[1].message, "lost");
    EXPECT_EQ(console[1].context, "Board (GameObject)");
}

TEST_F(DebugTest, TheRingKeepsOnlyTheLastHundredLines) {
    for (int i = 0; i < 100; ++i) Debug::LogError("line " + std::to_string(i));
    ASSERT_EQ(Debug::logList().size(), 100u);
    EXPECT_TRUE(Debug::logList().front().ends_with(",line 0\r\n"));

    Debug::LogError("line 100");
    ASSERT_EQ(Debug::logList().size(), 100u);
    EXPECT_TRUE(Debug::logList().front().ends_with(",line 1\r\n")) << Debug::logList().front();
    EXPECT_TRUE(Debug::logList().back().ends_with(",line 100\r\n"));

    for (int i = 101; i < 250; ++i) Debug::LogError("line " + std::to_string(i));
    EXPECT_EQ(Debug::logList().size(), static_cast<std::size_t>(Debug::MAX_LOG_LINE));
    EXPECT_TRUE(Debug::logList().front().ends_with(",line 150\r\n"));
}

TEST_F(DebugTest, DisabledLoggingSilencesInformationAndWarningsButNeverErrors) {
    // This platform would write a file, so the missing file below shows that the calls were
    // silenced and not that files are off.
    UseDevice(RuntimePlatform::LinuxPlayer, true);
    Debug::EnableLog(false);
    Debug::Log("info");
    Debug::Log("info", Board{});
    Debug::Log({C{}});
    Debug::LogWarning("warn");
    Debug::LogWarning("warn", Board{});
    Debug::LogWarning({C{}});
    EXPECT_TRUE(Debug::logList().empty());
    EXPECT_TRUE(console.empty());
    EXPECT_TRUE(LogFiles().empty());

    Debug::LogError("still here");
    Debug::LogException(std::runtime_error("and this"));
    ASSERT_EQ(Debug::logList().size(), 2u);
    ASSERT_EQ(console.size(), 2u);
    ASSERT_EQ(LogFiles().size(), 1u);
    EXPECT_NE(ReadFile(LogFiles()[0]).find(",still here\r\n"), std::string::npos);

    Debug::EnableLog(true);
    Debug::LogWarning("back");
    // The two errors logged while logging was off, plus this warning.
    EXPECT_EQ(Debug::logList().size(), 3u);
    EXPECT_EQ(console.back().type, LogType::Warning);
}

TEST_F(DebugTest, AnExceptionIsLoggedAsAStringContextWithAnEmptyMessage) {
    Debug::LogException(std::runtime_error("boom"));
    // The line carries the exception as a quoted String context after an empty message, while the
    // console receives the same text as its message.
    EXPECT_TRUE(LastLine().ends_with("TestBody(),,\"String=std::runtime_error: boom\n\"\r\n")) << LastLine();
    ASSERT_EQ(console.size(), 1u);
    EXPECT_EQ(console[0].type, LogType::Exception);
    EXPECT_EQ(console[0].message, "std::runtime_error: boom");

    Debug::LogException(std::out_of_range("far"), Board{});
    EXPECT_TRUE(LastLine().ends_with(",,\"String=std::out_of_range: far\n\"\r\n")) << LastLine();
    EXPECT_EQ(console.back().context, "Board (GameObject)");

    try {
        // An int has no type name or what() text to offer through std::exception, so a fixed text
        // stands in for it.
        throw 42;
    } catch (...) {
        Debug::LogException(std::current_exception());
    }
    EXPECT_TRUE(LastLine().ends_with(",,\"String=unknown exception\n\"\r\n")) << LastLine();
}

TEST_F(DebugTest, DevicesNeverGetALogFileButStillFillTheRing) {
    const struct {
        RuntimePlatform platform;
        bool development;
    } devices[] = {
        {RuntimePlatform::Android, true},
        {RuntimePlatform::IPhonePlayer, true},
        {RuntimePlatform::LinuxPlayer, false},  // a release build of the desktop player
    };
    for (const auto& d : devices) {
        // Clears the line of the previous device, so the list size of 1 holds for each case.
        Debug::ResetForTesting();
        UseDevice(d.platform, d.development);
        // IsMobile is true for the desktop release player as well, so it says whether the run
        // counts as a device and not whether it is a phone.
        EXPECT_TRUE(Debug::IsMobile());
        Debug::LogError("on a device");
        EXPECT_EQ(Debug::logList().size(), 1u);
        EXPECT_FALSE(fs::exists(LogDir()));
        EXPECT_EQ(Debug::localFilePath(), "");
    }
}

TEST_F(DebugTest, ADesktopDevelopmentRunWritesOneNewFileBesideTheDataFolder) {
    UseDevice(RuntimePlatform::LinuxPlayer, true);
    EXPECT_FALSE(Debug::IsMobile());
    Debug::LogError("first");
    Debug::LogError({C{}});

    const auto files = LogFiles();
    ASSERT_EQ(files.size(), 1u);
    // The path is read after logging, when the file exists; on devices it stays empty.
    EXPECT_EQ(files[0].string(), Debug::localFilePath());
    EXPECT_TRUE(std::regex_match(files[0].filename().string(), std::regex(R"(\d{8}_\d{6}_Quorvane\.txt)")))
        << files[0];

    // Flushed line by line: the open file already holds everything, after a byte-order mark.
    const std::string expected = "\xEF\xBB\xBF" + Debug::logList()[0] + Debug::logList()[1];
    // The file repeats the lines of the in-memory list unchanged, so the two can be compared byte
    // for byte.
    EXPECT_EQ(ReadFile(files[0]), expected);
}

TEST_F(DebugTest, TheEditorWritesAFileWithoutTheDevelopmentFlag) {
    UseDevice(RuntimePlatform::LinuxEditor, false);
    EXPECT_FALSE(Debug::IsMobile());
    EXPECT_FALSE(Debug::isDebugBuild());
    Debug::LogError("editor");
    EXPECT_EQ(LogFiles().size(), 1u);
}

TEST_F(DebugTest, ALogFileThatCannotBeCreatedLeavesOnlyTheFileLogOff) {
    UseDevice(RuntimePlatform::LinuxPlayer, true);
    // A regular file at the folder's path makes creating the folder fail.
    std::ofstream(LogDir()) << "a file where the folder should be";

    Debug::LogError("no file");
    Debug::LogError("still no file");
    EXPECT_EQ(Debug::logList().size(), 2u);
    // Two errors bring only one warning, so the failure is reported once and not for each line.
    // The warning goes to the console alone, as the list holds just the two errors.
    ASSERT_EQ(console.size(), 3u);  // the warning about the file, then both errors
    EXPECT_EQ(console[0].type, LogType::Warning);
    EXPECT_EQ(console[2].message, "still no file");
    EXPECT_TRUE(fs::is_regular_file(LogDir()));
    EXPECT_EQ(Debug::localFilePath(), "");
}

TEST_F(DebugTest, IsDebugBuildFollowsTheDevelopmentFlag) {
    UseDevice(RuntimePlatform::Android, true);
    EXPECT_TRUE(Debug::isDebugBuild());
    UseDevice(RuntimePlatform::Android, false);
    EXPECT_FALSE(Debug::isDebugBuild());
    // Recording a custom exception adds no line to the list here, on a release device.
    Debug::RecordCustomException("ignored");
    EXPECT_TRUE(Debug::logList().empty());
}

TEST_F(DebugTest, TheDefaultConsoleIsStderrAtTheMessagesLevel) {
    // A null sink brings back the default output, replacing the collector that SetUp installed.
    Debug::SetConsoleSink(nullptr);
    ::testing::internal::CaptureStderr();
    Debug::LogError("to stderr");
    Debug::LogWarning("careful", Board{});
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("Error: to stderr\n"), std::string::npos) << err;
    // The context follows the message in its own parentheses, hence the doubled closing bracket.
    // Without a context, as in the error above, the line ends right after the message.
    EXPECT_NE(err.find("Warning: careful (Board (GameObject))\n"), std::string::npos) << err;
}

}  // namespace
}  // namespace Quorvane
