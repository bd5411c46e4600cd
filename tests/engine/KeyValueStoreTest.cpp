/*
 * Checks the key-value stores against one set of shared rules, then the SQLite store's dealings
 * with its file, then the process-wide PlayerPrefs facade. The shared rules run as parameterised
 * tests, once on the memory store and once on the SQLite store. The file tests work in a temp
 * folder: they disturb the database with raw SQLite calls, plain file writes or forked processes,
 * then look at the values a store returns and at the messages its error sink collected. The facade
 * tests reach the same file through PlayerPrefs, whose store and sink are shared by the whole
 * process.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <iterator>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/MemoryKeyValueStore.h"
#include "engine/PlayerPrefs.h"
#include "engine/PlayerStore.h"
#include "engine/SqliteKeyValueStore.h"
#include "platform/Paths.h"

namespace Quorvane {
namespace {
namespace fs = std::filesystem;

// A fresh folder under the test temp folder, removed afterwards; never the player's home.
class TempFolder {
public:
    // mkdtemp overwrites the six X's in place, so it needs a writable buffer, and the path is
    // taken only after the call.
    TempFolder() {
        std::string pattern = (fs::path(testing::TempDir()) / "quorvane-prefs-XXXXXX").string();
        if (!mkdtemp(pattern.data())) ADD_FAILURE() << "mkdtemp failed";
        m_path = pattern;
    }
    // The error_code overload keeps a failed removal from throwing, which in a destructor would
    // end the whole test program.
    ~TempFolder() {
        std::error_code ec;
        fs::remove_all(m_path, ec);
    }
    const fs::path& Path() const { return m_path; }

private:
    fs::path m_path;
};

// Reads in binary so that contents can be compared byte for byte. A file that cannot be opened
// reads as an empty string.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Overwrites the existing file in place rather than replacing it, so a store that has it open
// meets the new bytes. The temporary stream closes at the end of the statement, so they are
// written out before the return.
void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Lists what a store has moved out of the way, files and folders alike, in no particular order.
std::vector<fs::path> SetAside(const fs::path& folder) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().filename().string().starts_with("prefs.sqlite3.corrupt-"))
            found.push_back(entry.path());
    }
    return found;
}

// Falls back when the variable is unset, zero, negative or not a number, since atoi gives 0 for
// text without leading digits.
int EnvCount(const char* name, int otherwise) {
    const char* text = std::getenv(name);
    return text && std::atoi(text) > 0 ? std::atoi(text) : otherwise;
}

// Runs one statement batch against a database file, for building files the store must reject.
void ExecSql(const fs::path& file, const char* sql) {
    // An ASSERT here returns from this helper only; the calling test goes on with its failure
    // recorded.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// Stores opened here report into one shared list through a sink that holds this fixture, so a
// store must not outlive the test that opened it.
class SqliteStoreTest : public testing::Test {
protected:
    // Each call makes a separate store on the same file, as another run of the game would. Tests
    // pass a short lockWait when they expect the wait to run out.
    std::unique_ptr<SqliteKeyValueStore> Open(
        std::chrono::milliseconds lockWait = SqliteKeyValueStore::kLockWait) {
        return std::make_unique<SqliteKeyValueStore>(
            folder.Path(), [this](const std::string& e) { errors.push_back(e); }, lockWait);
    }
    fs::path File() const { return folder.Path() / SqliteKeyValueStore::kFileName; }

    TempFolder folder;
    std::vector<std::string> errors;
};

// ---- Behaviour shared by every store -------------------------------------------------------

struct StoreKind {
    // The name becomes the suffix of the generated test names. The maker is given a folder, which
    // the memory store ignores.
    const char* name;
    std::function<std::unique_ptr<KeyValueStore>(const fs::path&)> make;
};

// The store is declared after the folder so that it is destroyed first, closing its file before
// the folder is removed.
class EveryStoreTest : public testing::TestWithParam<StoreKind> {
protected:
    void SetUp() override { store = GetParam().make(folder.Path()); }
    TempFolder folder;
    std::unique_ptr<KeyValueStore> store;
};

INSTANTIATE_TEST_SUITE_P(
    Stores, EveryStoreTest,
    testing::Values(StoreKind{"Memory",
                              [](const fs::path&) { return std::make_unique<MemoryKeyValueStore>(); }},
                    StoreKind{"Sqlite",
                              [](const fs::path& dir) {
                                  // Any message from the store fails the test, so the shared rules
                                  // also check that ordinary use raises no error.
                                  return std::make_unique<SqliteKeyValueStore>(dir, [](const std::string& e) {
                                      ADD_FAILURE() << "unexpected store error: " << e;
                                  });
                              }}),
    [](const auto& info) { return std::string(info.param.name); });

// The second read of each type passes an unusual default, which tells a returned default from a
// fixed zero or empty text.
TEST_P(EveryStoreTest, AMissingKeyReadsAsTheDefaultOfEachType) {
    EXPECT_FALSE(store->HasKey("gid"));
    EXPECT_EQ(store->GetInt("gid"), 0);
    EXPECT_EQ(store->GetInt("gid", -999), -999);
    EXPECT_EQ(store->GetFloat("gid"), 0.0f);
    EXPECT_EQ(store->GetFloat("gid", 1.5f), 1.5f);
    EXPECT_EQ(store->GetString("gid"), "");
    EXPECT_EQ(store->GetString("gid", "LocalUser"), "LocalUser");
}

// A read of the wrong type gives the caller's default and converts nothing: the text "12" does not
// read as the int 12, nor the int 7 as 7.0f.
TEST_P(EveryStoreTest, AValueReadsBackOnlyAsTheTypeItWasWrittenWith) {
    store->SetInt("i", 7);
    store->SetFloat("f", 2.5f);
    store->SetString("s", "12");
    EXPECT_EQ(store->GetInt("i", -1), 7);
    EXPECT_EQ(store->GetFloat("i", -1.0f), -1.0f);
    EXPECT_EQ(store->GetString("i", "none"), "none");
    EXPECT_EQ(store->GetFloat("f", -1.0f), 2.5f);
    EXPECT_EQ(store->GetInt("f", -1), -1);
    EXPECT_EQ(store->GetString("s", "none"), "12");
    EXPECT_EQ(store->GetInt("s", -1), -1);
    EXPECT_TRUE(store->HasKey("i") && store->HasKey("f") && store->HasKey("s"));

    // Writing another type replaces the value and its type.
    store->SetString("i", "seven");
    EXPECT_EQ(store->GetInt("i", -1), -1);
    EXPECT_EQ(store->GetString("i"), "seven");
}

// Deleting a key that was never written does no harm, and a store emptied by DeleteAll still takes
// new values.
TEST_P(EveryStoreTest, DeletingRemovesOneKeyOrAllOfThem) {
    store->SetInt("a", 1);
    store->SetInt("b", 2);
    store->SetString("c", "3");
    store->DeleteKey("a");
    store->DeleteKey("never-written");
    EXPECT_FALSE(store->HasKey("a"));
    EXPECT_EQ(store->GetInt("b"), 2);
    store->DeleteAll();
    EXPECT_FALSE(store->HasKey("b"));
    EXPECT_FALSE(store->HasKey("c"));
    store->SetInt("a", 4);
    EXPECT_EQ(store->GetInt("a"), 4);
}

// The keys include SQL text, wildcards, the empty string and pairs that differ only in case or
// padding. The one with a null inside is built with its length, 10, because a plain literal would
// end at the null.
TEST_P(EveryStoreTest, KeysAndTextsWithQuotesAndOddCharactersRoundTrip) {
    const std::vector<std::string> keys = {
        "it's",
        "\"quoted\"",
        "'; DROP TABLE prefs; --",
        "",
        " padded ",
        "Padded",
        "padded",
        "한국어",
        "line\nbreak",
        "%_*?[]",
        std::string("nul\0inside", 10),
        std::string(5000, 'k'),
    };
    // The keys are written before the first is read back. If two were treated as one, the later
    // write would replace the earlier value, and the index at its end would show it.
    for (size_t i = 0; i < keys.size(); ++i) store->SetString(keys[i], keys[i] + "|" + std::to_string(i));
    for (size_t i = 0; i < keys.size(); ++i) {
        EXPECT_EQ(store->GetString(keys[i]), keys[i] + "|" + std::to_string(i)) << "key #" << i;
    }
    // A key cut at its null would show up here as "nul".
    EXPECT_FALSE(store->HasKey("nul"));
    EXPECT_FALSE(store->HasKey("k"));
}

// Floats are compared by their bits because -0.0f == 0.0f would hide a lost sign. NaN is checked
// apart, and only for being NaN, not for its exact bits.
TEST_P(EveryStoreTest, IntsAndFloatsKeepTheirExactValues) {
    const int ints[] = {0, -1, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};
    const float floats[] = {-0.0f, 0.1f, std::numeric_limits<float>::denorm_min(),
                            std::numeric_limits<float>::max(), -std::numeric_limits<float>::infinity()};
    for (int value : ints) {
        store->SetInt("i", value);
        EXPECT_EQ(store->GetInt("i", 42), value);
    }
    for (float value : floats) {
        store->SetFloat("f", value);
        EXPECT_EQ(std::bit_cast<uint32_t>(store->GetFloat("f", 42.0f)), std::bit_cast<uint32_t>(value))
            << value;
    }
    store->SetFloat("f", std::numeric_limits<float>::quiet_NaN());
    EXPECT_TRUE(std::isnan(store->GetFloat("f")));
}

// ---- The file on disk ------------------------------------------------------------------------

TEST_F(SqliteStoreTest, ValuesSurviveReopeningTheStore) {
    {
        // The inner scope closes this store, so the one opened after it can only have the values
        // from the file. An overwritten and a deleted key are included to show that the last
        // change is what lasts.
        auto store = Open();
        EXPECT_TRUE(store->IsOnDisk());
        store->SetInt("localLang", 23);
        store->SetFloat("volume", 0.75f);
        store->SetString("LocalUser", R"({"uid":"LocalUser","coin":30})");
        store->SetInt("gone", 1);
        store->DeleteKey("gone");
        store->SetInt("localLang", 10);
    }
    auto store = Open();
    EXPECT_EQ(store->GetInt("localLang"), 10);
    EXPECT_EQ(store->GetFloat("volume"), 0.75f);
    EXPECT_EQ(store->GetString("LocalUser"), R"({"uid":"LocalUser","coin":30})");
    EXPECT_FALSE(store->HasKey("gone"));
    EXPECT_EQ(store->FilePath(), File());
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// A write that returned must be on the disk and a half-done one undoable from its journal; both
// rest on how the file is opened, which nothing else in these tests would notice weakening.
TEST_F(SqliteStoreTest, TheFileIsOpenedWithARollbackJournalAndFullSynchronousWrites) {
    auto store = Open();
    store->SetInt("coin", 1);
    // In SQLite, synchronous 2 is FULL, and journal mode "delete" removes the journal file at each
    // commit. The kill test below relies on that: a journal on disk means a write is under way.
    const SqliteKeyValueStore::Durability durability = store->ReadDurability();
    EXPECT_EQ(durability.journalMode, "delete");
    EXPECT_EQ(durability.synchronous, 2);
}

// The child writes as fast as it can and reports each write through a pipe once the Set has
// returned. It is killed as soon as a later write is under way (its rollback journal on disk),
// so reopening must also undo a half-done write without losing any reported one.
TEST_F(SqliteStoreTest, EveryWriteThatReturnedSurvivesTheProcessBeingKilled) {
    // The child sends the index of each finished round through this pipe, so the parent knows what
    // must survive.
    int reports[2];
    ASSERT_EQ(pipe(reports), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Has the kernel kill the child if the test process dies first, so no writer is left
        // running.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        close(reports[0]);
        SqliteKeyValueStore store(folder.Path(), [](const std::string&) {});
        for (int i = 0; i < 1000000; ++i) {
            // The order matters: the text, then the count, then the report. A reported i therefore
            // means that both "key<i>" and a count of i had already been accepted.
            store.SetString("key" + std::to_string(i), "value" + std::to_string(i));
            store.SetInt("count", i);
            if (write(reports[1], &i, sizeof i) != sizeof i) break;
        }
        // _exit skips the destructors of the copied fixture, which would delete the folder the
        // parent still uses. Ending this way also fails the parent's check that the child died by
        // the kill.
        _exit(1);
    }
    // While the parent held its own write end open, the reading loop after the kill would never
    // see the end of the pipe.
    close(reports[1]);
    int last = -1;
    // Lets the writer get through at least 101 rounds, 0 to 100, before the hunt for a journal
    // begins. It stops early if the child ends.
    for (int i; last < 100 && read(reports[0], &i, sizeof i) == sizeof i;) last = i;
    const fs::path journal = File().string() + "-journal";
    bool midWrite = false;
    // Polls without sleeping because a journal lives only for the length of one write. The bound
    // turns a journal that never appears into a failed assertion instead of a hang.
    for (int spin = 0; spin < 1000000 && !midWrite; ++spin) midWrite = fs::exists(journal);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    // Writes reported before the kill landed are committed too.
    for (int i; read(reports[0], &i, sizeof i) == sizeof i;) last = i;
    close(reports[0]);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    ASSERT_GE(last, 100);
    // Without a journal on disk the kill never caught a write half-done, and the reopening below
    // would prove nothing.
    ASSERT_TRUE(midWrite) << "no rollback journal appeared while the writer wrote";

    auto store = Open();
    // The count may be one ahead of the last report. If 250 was reported and the kill came after
    // the count 251 was committed but before its report, the file rightly holds 251.
    EXPECT_GE(store->GetInt("count", -1), last);
    EXPECT_LE(store->GetInt("count", -1), last + 1);
    for (int i = 0; i <= last; ++i) {
        ASSERT_EQ(store->GetString("key" + std::to_string(i)), "value" + std::to_string(i)) << i;
    }
    EXPECT_TRUE(errors.empty()) << errors.front();
    // Undoing a half-done write is ordinary recovery, so the file must not be treated as damaged.
    EXPECT_TRUE(SetAside(folder.Path()).empty());
}

// Each case puts a different unusable thing where the store's file belongs and opens a store on
// it. The outcome must be the same: one error, the old thing kept under a new name, and an empty
// store that works.
TEST_F(SqliteStoreTest, ADamagedFileIsMovedAsideWithOneErrorAndAFreshStoreStarts) {
    // A real store cut in half, to damage its pages rather than its header.
    std::string halfStore;
    {
        TempFolder other;
        {
            // This store is closed before its file is read, and its 400 values of 100 characters
            // spread over many pages, so half the file still has a sound start.
            SqliteKeyValueStore store(other.Path(), [](const std::string&) {});
            for (int i = 0; i < 400; ++i) store.SetString("key" + std::to_string(i), std::string(100, 'x'));
        }
        halfStore = ReadFile(other.Path() / SqliteKeyValueStore::kFileName);
        halfStore.resize(halfStore.size() / 2);
    }
    struct Damage {
        const char* what;
        std::function<void(const fs::path&)> make;
    };
    const Damage damages[] = {
        {"garbage bytes",
         [](const fs::path& f) { WriteFile(f, std::string(3000, '\x5a') + "not a database"); }},
        {"a store cut in half", [&](const fs::path& f) { WriteFile(f, halfStore); }},
        {"another program's database",
         [](const fs::path& f) { ExecSql(f, "CREATE TABLE settings(name TEXT, value TEXT);"); }},
        {"the right table without our mark",
         [](const fs::path& f) { ExecSql(f, "CREATE TABLE prefs(key TEXT PRIMARY KEY, type INT, value);"); }},
        {"our mark over another layout",
         [](const fs::path& f) {
             // The mark is in place here, so it is the columns that must give the file away.
             ExecSql(f,
                     "PRAGMA application_id = 1364609878; PRAGMA user_version = 1;"
                     "CREATE TABLE prefs(k TEXT, v TEXT);");
         }},
        {"a later schema version",
         [](const fs::path& f) {
             {
                 // A real store is created and closed first, which leaves the raised version as
                 // the only thing wrong.
                 SqliteKeyValueStore genuine(f.parent_path(), [](const std::string&) {});
             }
             ExecSql(f, "PRAGMA user_version = 9;");
         }},
        {"a folder in its place", [](const fs::path& f) { fs::create_directory(f); }},
    };
    // Files moved aside in earlier rounds stay in the folder, so they are remembered and only new
    // names count for the current round.
    std::set<fs::path> earlier;
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.what);
        damage.make(File());
        // Taken before the store opens, because opening moves the thing away. A folder has no
        // bytes to compare later.
        const bool isFolder = fs::is_directory(File());
        const std::string before = isFolder ? "" : ReadFile(File());
        errors.clear();

        auto store = Open();
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("damaged"), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(File().string()), std::string::npos) << errors[0];
        std::vector<fs::path> moved;
        for (const fs::path& p : SetAside(folder.Path())) {
            if (!earlier.contains(p)) moved.push_back(p);
        }
        ASSERT_EQ(moved.size(), 1u) << "each damaged file keeps a name of its own";
        earlier.insert(moved[0]);
        // The space after the path makes the whole name match; without it, a name ending in 1
        // would also be found inside one ending in 12.
        EXPECT_NE(errors[0].find(moved[0].string() + " "), std::string::npos)
            << "names where it went: " << errors[0];
        if (!isFolder) {
            EXPECT_EQ(ReadFile(moved[0]), before) << "the damaged file is kept as it was";
        }

        EXPECT_TRUE(store->IsOnDisk());
        // "key1" was written to the store that was cut in half; nothing from a damaged file may
        // turn up in the fresh one.
        EXPECT_FALSE(store->HasKey("key1"));
        store->SetInt("fresh", 5);
        // Closes the store so that the next one must read the value from the new file.
        store.reset();
        errors.clear();
        EXPECT_EQ(Open()->GetInt("fresh"), 5);
        EXPECT_TRUE(errors.empty()) << errors.front();
        // Clears the path for the next round, which builds its own damage there.
        fs::remove(File());
    }
}

// The damage comes after a good opening, so it is the second write that meets it. That write must
// move the file aside, start a new one and store 31 there. Reopening adds no error, which shows
// that the new file is sound.
TEST_F(SqliteStoreTest, AFileDamagedWhileOpenIsMovedAsideAndTheWriteStillLands) {
    auto store = Open();
    store->SetInt("coin", 30);
    WriteFile(File(), std::string(4096, '\x11'));
    store->SetInt("coin", 31);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("damaged"), std::string::npos) << errors[0];
    EXPECT_EQ(SetAside(folder.Path()).size(), 1u);
    EXPECT_EQ(store->GetInt("coin"), 31);
    store.reset();
    EXPECT_EQ(Open()->GetInt("coin"), 31);
    EXPECT_EQ(errors.size(), 1u);
}

TEST_F(SqliteStoreTest, AStoreThatCannotBeCreatedFailsEveryWriteAndSavesThemOnceItCan) {
    // An ordinary file stands where the store expects its folder, so no database can be created
    // under it.
    const fs::path blocked = folder.Path() / "not-a-folder";
    WriteFile(blocked, "x");
    SqliteKeyValueStore store(blocked, [this](const std::string& e) { errors.push_back(e); });
    EXPECT_FALSE(store.IsOnDisk());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("cannot be opened"), std::string::npos) << errors[0];
    // A false result means not on disk, yet the value is held in memory: reads return it and
    // HoldsUnsaved reports it.
    EXPECT_FALSE(store.SetInt("coin", 30));
    EXPECT_FALSE(store.DeleteKey("fbToken"));
    ASSERT_EQ(errors.size(), 2u) << "one more error for the write, none for the delete";
    EXPECT_NE(errors[1].find("'coin' was not saved"), std::string::npos) << errors[1];
    EXPECT_EQ(store.GetInt("coin"), 30) << "the run still reads what it wrote";
    EXPECT_TRUE(store.HoldsUnsaved());
    EXPECT_EQ(ReadFile(blocked), "x");

    // The way clears: the next call opens the file and saves what was held.
    fs::remove(blocked);
    fs::create_directory(blocked);
    EXPECT_TRUE(store.SetInt("gid", 2));
    EXPECT_TRUE(store.IsOnDisk());
    EXPECT_FALSE(store.HoldsUnsaved());
    // Opened while the first store is still alive, so these values can only come from the file,
    // not from what the first store holds.
    SqliteKeyValueStore reopened(blocked, [this](const std::string& e) { errors.push_back(e); });
    EXPECT_EQ(reopened.GetInt("coin"), 30);
    EXPECT_EQ(reopened.GetInt("gid"), 2);
}

// Another process's transaction holds the file: a write waits for it, fails when it lasts past
// the wait (saying so to the caller and the sink), and is saved with the first call after it ends.
TEST_F(SqliteStoreTest, AWriteThatMeetsALockPastItsWaitFailsAndIsSavedOnceTheLockEnds) {
    // This temporary store closes at the end of the statement and leaves a file for the raw
    // connection to lock.
    Open()->SetInt("coin", 30);
    struct Case {
        const char* what;
        bool lockBeforeOpening;
    };
    // The lock is met in two ways: by a write on an open store, and by the opening itself.
    for (const Case c : {Case{"locked while the store is open", false}, Case{"locked when it opens", true}}) {
        SCOPED_TRACE(c.what);
        errors.clear();
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open(File().c_str(), &other), SQLITE_OK);
        std::unique_ptr<SqliteKeyValueStore> store;
        // Keeps the test short, as each blocked call uses up its whole wait.
        const std::chrono::milliseconds wait(50);
        if (!c.lockBeforeOpening) store = Open(wait);
        ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
        if (c.lockBeforeOpening) store = Open(wait);

        EXPECT_FALSE(store->SetInt("coin", 31));
        ASSERT_FALSE(errors.empty());
        // Only the last message is checked, since a store that opens under the lock may already
        // have reported that.
        EXPECT_NE(errors.back().find("locked"), std::string::npos) << errors.back();
        EXPECT_EQ(store->GetInt("coin"), 31);
        EXPECT_TRUE(store->HoldsUnsaved());

        ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(other);
        // This read is the first call after the lock ends, and it is what gets the held value
        // saved. Checking HoldsUnsaved before it would find the value still waiting.
        EXPECT_EQ(store->GetInt("coin"), 31);
        EXPECT_FALSE(store->HoldsUnsaved());
        EXPECT_EQ(Open()->GetInt("coin"), 31);
        // Puts 30 back, so that the 31 found in the next round cannot be left over from this one.
        EXPECT_TRUE(store->SetInt("coin", 30));
    }
}

// Writers in separate processes on one store, each opening it again now and then so that opens
// meet the others' locks too. Every value of every writer must be there afterwards.
TEST_F(SqliteStoreTest, SeveralProcessesWritingAtOnceLoseNoValue) {
    // The store campaign runs this with thousands of values (scripts/store-campaign.sh).
    const int kWriters = EnvCount("QUORVANE_STORE_WRITERS", 4);
    const int kValues = EnvCount("QUORVANE_STORE_VALUES", 60);
    // This pipe is a starting gate. Nothing is ever written to it: a read blocks while a write end
    // is open and returns 0 once the last one closes.
    int start[2];
    ASSERT_EQ(pipe(start), 0);
    std::vector<pid_t> writers;
    for (int w = 0; w < kWriters; ++w) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            // A child that kept its own write end would hold the gate shut and wait on itself
            // forever.
            close(start[1]);
            char go;
            if (read(start[0], &go, 1) != 0) _exit(100);  // all start when the pipe closes
            int failures = 0;
            // The first failure is told, so that a failed run says why.
            auto countFailure = [&](const std::string& m) {
                if (++failures == 1) std::fprintf(stderr, "writer %d: %s\n", w, m.c_str());
            };
            // What is tested is that nothing is lost, not how fast the lock comes round: on a
            // loaded machine with a slow disk one writer can lose the race for the lock for longer
            // than the game's ten seconds, so the writers here wait as long as it takes.
            const std::chrono::minutes patient(2);
            // The new store is made before the assignment drops the old one, so for a moment this
            // process has the file open twice.
            auto open = [&] { return std::make_unique<SqliteKeyValueStore>(folder.Path(), countFailure, patient); };
            auto store = open();
            for (int i = 0; i < kValues; ++i) {
                // With the default of 60 values, the store is reopened at 19, 39 and 59.
                if (i % 20 == 19) store = open();
                const std::string key = "w" + std::to_string(w) + "_" + std::to_string(i);
                if (!store->SetString(key, "value " + key)) ++failures;
                if (store->GetString(key) != "value " + key) ++failures;
            }
            if (!store->SetInt("last" + std::to_string(w), kValues - 1)) ++failures;
            // An exit status keeps only eight bits, so 256 failures would read as 0. The cap of 99
            // prevents that and leaves 100 to mean that the start signal went wrong.
            _exit(std::min(failures, 99));
        }
        writers.push_back(child);
    }
    // Closed only after the last fork, so that the writers set off together.
    close(start[0]);
    close(start[1]);
    for (pid_t writer : writers) {
        int status = 0;
        // The writers are waited for before the file is read, so the count below sees their
        // finished work.
        ASSERT_EQ(waitpid(writer, &status, 0), writer);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "writes or reads of writer " << writer << " failed";
    }
    auto store = Open();
    int found = 0;
    for (int w = 0; w < kWriters; ++w) {
        EXPECT_EQ(store->GetInt("last" + std::to_string(w), -1), kValues - 1);
        for (int i = 0; i < kValues; ++i) {
            const std::string key = "w" + std::to_string(w) + "_" + std::to_string(i);
            // Counted rather than asserted one by one, so that a bad run gives one total instead
            // of a failure per value.
            found += store->GetString(key) == "value " + key;
        }
    }
    EXPECT_EQ(found, kWriters * kValues);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// ---- The process-wide facade ---------------------------------------------------------------

// Points the player's data folder at a temp folder for one test, and leaves PlayerPrefs on a
// memory store afterwards so that nothing later can reach a real player's file.
class PlayerPrefsTest : public testing::Test {
protected:
    // The folder is set before the store is dropped, since the next use of PlayerPrefs opens a
    // store wherever the data folder then points.
    void SetUp() override {
        Paths::SetUserDataDirForTesting(folder.Path());
        PlayerPrefs::SetStore(nullptr);
    }
    // The memory store goes in before the data folder is reset, so no call can open a file there
    // in between. The sink is cleared because the tests' sinks refer to local vectors that are
    // gone by now.
    void TearDown() override {
        PlayerPrefs::SetStore(std::make_unique<MemoryKeyValueStore>());
        PlayerPrefs::SetErrorSink({});
        Paths::SetUserDataDirForTesting({});
    }
    TempFolder folder;
};

TEST_F(PlayerPrefsTest, OpensThePlayersStoreInTheDataFolderOnFirstUse) {
    PlayerPrefs::SetInt("debugGuiOpen", 1);
    EXPECT_TRUE(fs::exists(folder.Path() / "prefs.sqlite3"));
    // Dropping the store makes the next read open the file again, so the 1 comes from the disk.
    PlayerPrefs::SetStore(nullptr);
    EXPECT_EQ(PlayerPrefs::GetInt("debugGuiOpen"), 1);

    // A store that is handed in replaces the one on file, so the key saved there is no longer
    // seen.
    PlayerPrefs::SetStore(std::make_unique<MemoryKeyValueStore>());
    EXPECT_FALSE(PlayerPrefs::HasKey("debugGuiOpen"));
    PlayerPrefs::SetString("fbToken", "abc");
    EXPECT_EQ(PlayerPrefs::GetString("fbToken"), "abc");
    EXPECT_EQ(PlayerPrefs::GetFloat("fbToken", 1.0f), 1.0f);
    PlayerPrefs::DeleteKey("fbToken");
    EXPECT_FALSE(PlayerPrefs::HasKey("fbToken"));
}

TEST_F(PlayerPrefsTest, ThePlayersStoreWaitsUpToTenSecondsForAnotherCopysLock) {
    std::vector<std::string> errors;
    PlayerPrefs::SetErrorSink([&](const std::string& e) { errors.push_back(e); });
    ASSERT_TRUE(PlayerPrefs::SetInt("coin", 30));
    // Another copy of the game holds the file for a second and a half: the save waits it out.
    std::promise<void> locked;
    // The promise tells the main thread that the lock is really held; without it the save could
    // slip in first and wait for nothing. A failure to lock travels the same way, as an exception.
    std::thread other([&] {
        sqlite3* db = nullptr;
        if (sqlite3_open((folder.Path() / SqliteKeyValueStore::kFileName).c_str(), &db) == SQLITE_OK &&
            sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK) {
            locked.set_value();
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
            sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        } else {
            locked.set_exception(std::make_exception_ptr(std::runtime_error(sqlite3_errmsg(db))));
        }
        sqlite3_close(db);
    });
    ASSERT_NO_THROW(locked.get_future().get());
    // Must return true after waiting out the rest of the 1.5 seconds, well within the ten allowed.
    EXPECT_TRUE(PlayerPrefs::SetInt("coin", 31));
    other.join();
    EXPECT_TRUE(errors.empty()) << errors.front();
    // Reads through a separate store on the same folder, so the value is known to be in the file.
    EXPECT_EQ(SqliteKeyValueStore(folder.Path()).GetInt("coin"), 31);

    // How long it would have waited, read back from the store the game opens.
    const std::unique_ptr<KeyValueStore> store = PlayerStore::Open({});
    // Open returns the general interface, and the wait is known only to the SQLite store. The cast
    // gives null if some other kind of store came back.
    const auto* file = dynamic_cast<const SqliteKeyValueStore*>(store.get());
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->LockWait(), std::chrono::seconds(10));
}

TEST_F(PlayerPrefsTest, DamageToThePlayersStoreGoesToTheGivenErrorSink) {
    std::vector<std::string> errors;
    PlayerPrefs::SetErrorSink([&](const std::string& e) { errors.push_back(e); });
    WriteFile(folder.Path() / "prefs.sqlite3",
              "definitely not a database, but long enough to be read as one");
    // This first use opens the store and meets the damage, so the error must reach a sink that was
    // set before any store existed.
    EXPECT_EQ(PlayerPrefs::GetInt("localLang", -999), -999);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("damaged"), std::string::npos) << errors[0];

    // The sink also reaches a store that is already open.
    PlayerPrefs::SetErrorSink([&](const std::string& e) { errors.push_back("later: " + e); });
    // The store opened above is still in use, so the next write runs into this damage. The prefix
    // on the message shows that the new sink received it and not the old one.
    WriteFile(folder.Path() / "prefs.sqlite3", std::string(4096, '\x11'));
    PlayerPrefs::SetInt("localLang", 1);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_TRUE(errors[1].starts_with("later: ")) << errors[1];
    EXPECT_EQ(PlayerPrefs::GetInt("localLang"), 1);
}

}  // namespace
}  // namespace Quorvane
