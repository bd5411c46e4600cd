#pragma once
// The player's key-value store on disk: one SQLite file, prefs.sqlite3, in the player's data
// folder.
//
// Durability: every write is its own committed transaction in a rollback journal with
// synchronous=FULL, so once a Set returns the value is on disk and survives the process being
// killed (and a power cut). A rollback journal rather than WAL keeps the store a single file
// at rest, which is what lets a damaged store be moved aside whole; preference writes are
// rare and tiny, so the extra syncs per write cost nothing that matters.
//
// Several processes: two copies of the game on one profile share the file. Every write is its
// own IMMEDIATE transaction (it takes the write lock before it reads, so two writers never
// deadlock), and every operation waits for another process's lock for up to its lock wait
// (kLockWait unless the constructor is told otherwise), trying again every few milliseconds.
//
// Damage: a file that is not a database, fails its integrity check or holds some other
// schema is reported once through the error sink, renamed to
// "prefs.sqlite3.corrupt-YYYYMMDD-HHMMSS" (left on disk, never deleted) and replaced by a
// fresh store.
//
// A write that does not reach the file (locked past the wait, a full disk, a file that cannot be
// opened at all) returns false and is reported; nothing fails silently. Its value is held in
// memory, so the run reads what it wrote, and every later call tries again to open the file and
// save what is held. A file that cannot be opened is reported once, and each write that
// cannot be saved meanwhile once more.
//
// Not thread-safe on its own; PlayerPrefs serialises the game's use of it.
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "platform/KeyValueStore.h"
#include "platform/Paths.h"

struct sqlite3;
struct sqlite3_stmt;

namespace Quorvane {

class SqliteKeyValueStore final : public KeyValueStore {
public:
    using ErrorSink = std::function<void(const std::string&)>;
    static constexpr const char* kFileName = "prefs.sqlite3";

    // How long an operation waits for another process to let go of the file before it fails.
    static constexpr std::chrono::milliseconds kLockWait{10000};

    // Opens or creates the store in `folder` (created when missing). Errors met while
    // opening go to `errorSink`; an empty sink writes them to stderr.
    explicit SqliteKeyValueStore(const std::filesystem::path& folder = Paths::UserDataDir(),
                                 ErrorSink errorSink = {}, std::chrono::milliseconds lockWait = kLockWait);
    ~SqliteKeyValueStore() override;
    SqliteKeyValueStore(const SqliteKeyValueStore&) = delete;
    SqliteKeyValueStore& operator=(const SqliteKeyValueStore&) = delete;

    // Where later errors are reported; an empty sink writes them to stderr.
    void SetErrorSink(ErrorSink errorSink);
    const std::filesystem::path& FilePath() const { return m_file; }
    // How long each operation waits for another process's lock before it fails.
    std::chrono::milliseconds LockWait() const { return m_lockWait; }
    // False while no file could be opened (writes are then held in memory and return false).
    bool IsOnDisk() const { return m_onDisk; }
    // True while some change of this run has not reached the file yet.
    bool HoldsUnsaved() const { return m_heldDeleteAll || !m_held.empty(); }

    // How the open file keeps a write that returned: read back from the database itself, so that
    // a weaker setting can be seen. Empty while no file is open.
    struct Durability {
        std::string journalMode;  // "delete": a rollback journal beside the file while a write runs
        int synchronous = -1;     // 2 (FULL): every write waits until it is on the disk
    };
    Durability ReadDurability();

    bool DeleteKey(std::string_view key) override;
    bool DeleteAll() override;

protected:
    std::optional<StoredValue> Read(std::string_view key) override;
    bool Write(std::string_view key, const StoredValue& value) override;

private:
    struct OpenResult;
    OpenResult OpenDatabase(const std::string& location);
    void OpenOrRecover();
    // Opens the file again when it is not open; true when it is open now.
    bool EnsureOpen();
    void StartAfresh(const std::string& problem);
    void BecomeUnavailable(const std::string& message);
    // Saves what was held in memory while the file was unavailable.
    void SaveHeld();
    // Steps `statement` (bound by the caller) in a transaction of its own, tried again while the
    // file is locked; the last result code (SQLITE_DONE on success).
    int StepInTransaction(sqlite3_stmt* statement);
    int Upsert(std::string_view key, const StoredValue& value);
    // Keeps a change that did not reach the file (nothing: the key was deleted), or forgets it
    // once a newer one did.
    void Hold(std::string_view key, std::optional<StoredValue> value);
    void Forget(std::string_view key);
    // The lock wait of the operation under way.
    void StartWaiting();
    bool StillWaiting() const;
    static int OnBusy(void* self, int count);
    void Close();
    // Reports a failed statement; true when the failure means the file is damaged, in which
    // case the store has already been moved aside and started afresh.
    bool Failed(int rc, const std::string& what);
    void Report(const std::string& message) const;

    std::filesystem::path m_file;
    ErrorSink m_errorSink;
    bool m_onDisk = false;
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_select = nullptr;
    sqlite3_stmt* m_upsert = nullptr;
    sqlite3_stmt* m_delete = nullptr;
    sqlite3_stmt* m_deleteAll = nullptr;
    // Written while the file was unavailable: key -> value, or nothing for a deleted key.
    std::map<std::string, std::optional<StoredValue>, std::less<>> m_held;
    bool m_heldDeleteAll = false;
    bool m_unavailableReported = false;
    std::chrono::milliseconds m_lockWait;
    std::string m_openProblem;  // why the file is not open, for the reports of failed writes
    std::chrono::steady_clock::time_point m_waitUntil;
};

}  // namespace Quorvane
