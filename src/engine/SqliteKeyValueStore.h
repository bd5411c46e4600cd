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
// Damage: a file that is not a database, fails its integrity check or holds some other
// schema is reported once through the error sink, renamed to
// "prefs.sqlite3.corrupt-YYYYMMDD-HHMMSS" (left on disk, never deleted) and replaced by a
// fresh store. When even a fresh file cannot be made the store keeps its values in memory
// for the rest of the run, so the game still plays.
//
// Not thread-safe on its own; PlayerPrefs serialises the game's use of it.
#include <filesystem>
#include <functional>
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

    // Opens or creates the store in `folder` (created when missing). Errors met while
    // opening go to `errorSink`; an empty sink writes them to stderr.
    explicit SqliteKeyValueStore(const std::filesystem::path& folder = Paths::UserDataDir(),
                                 ErrorSink errorSink = {});
    ~SqliteKeyValueStore() override;
    SqliteKeyValueStore(const SqliteKeyValueStore&) = delete;
    SqliteKeyValueStore& operator=(const SqliteKeyValueStore&) = delete;

    // Where later errors are reported; an empty sink writes them to stderr.
    void SetErrorSink(ErrorSink errorSink);
    const std::filesystem::path& FilePath() const { return m_file; }
    // False when the store fell back to memory because no file could be opened.
    bool IsOnDisk() const { return m_onDisk; }

    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;

protected:
    std::optional<StoredValue> Read(std::string_view key) override;
    void Write(std::string_view key, const StoredValue& value) override;

private:
    struct OpenResult;
    OpenResult OpenDatabase(const std::string& location);
    void OpenOrRecover();
    void StartAfresh(const std::string& problem);
    std::filesystem::path MoveAside();
    void UseMemory();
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
};

}  // namespace Quorvane
