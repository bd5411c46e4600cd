#include "engine/SqliteKeyValueStore.h"

#include <sqlite3.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <limits>
#include <random>
#include <system_error>
#include <thread>

namespace Quorvane {
namespace fs = std::filesystem;

namespace {

// Marks the file as ours, so that some other program's database dropped in its place is
// recognised and not read as settings.
constexpr int kApplicationId = 0x51564B56;  // "QVKV"
// Raising this makes OpenDatabase reject existing stores, and StartAfresh then moves them aside
// instead of converting them.
constexpr int kSchemaVersion = 1;

// The type column: a value is read back only as the type it was written with.
enum StoredType : int { kInt = 1, kFloat = 2, kString = 3 };

// One transaction, so another process sees either an empty file or the table together with both
// ids. The value column has no declared type, so SQLite stores each value as it was bound.
std::string CreateSchemaSql() {
    return "BEGIN IMMEDIATE;"
           "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value);"
           "PRAGMA application_id = " +
           std::to_string(kApplicationId) + ";PRAGMA user_version = " + std::to_string(kSchemaVersion) +
           ";COMMIT;";
}

// Resets a statement when leaving scope: a statement left mid-step keeps the file locked.
// Holds the member itself, which is cleared if the store was started afresh meanwhile.
struct ResetOnExit {
    sqlite3_stmt*& statement;
    ~ResetOnExit() {
        if (statement) sqlite3_reset(statement);
    }
};

// With extended result codes on, the low byte holds the basic code: 517 (SQLITE_BUSY_SNAPSHOT) &
// 0xff is 5, SQLITE_BUSY.
int Primary(int rc) {
    return rc & 0xff;
}

bool MeansDamage(int rc) {
    return Primary(rc) == SQLITE_CORRUPT || Primary(rc) == SQLITE_NOTADB;
}

// Another process holds the file: worth waiting for.
bool MeansLocked(int rc) {
    return Primary(rc) == SQLITE_BUSY || Primary(rc) == SQLITE_LOCKED;
}

// A few milliseconds, different in every process: writers that all wait the same time would
// all try again at once, and the same one would win each time.
void PauseForLock() {
    thread_local std::minstd_rand jitter(static_cast<unsigned>(getpid()) * 2654435761u +
                                         static_cast<unsigned>(std::time(nullptr)));
    std::this_thread::sleep_for(std::chrono::microseconds(500 + jitter() % 3000));
}

// Parameter indexes start at 1. SQLITE_TRANSIENT makes SQLite copy the text, so the view need not
// outlive the call.
void BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    // An empty view may have no data pointer, which SQLite would bind as NULL.
    sqlite3_bind_text(statement, index, text.empty() ? "" : text.data(), static_cast<int>(text.size()),
                      SQLITE_TRANSIENT);
}

std::string Quoted(std::string_view key) {
    return "'" + std::string(key) + "'";
}

std::string Timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

}  // namespace

struct SqliteKeyValueStore::OpenResult {
    enum Kind { kOpened, kDamaged, kUnavailable } kind;
    std::string problem;
    bool locked = false;  // unavailable because another process holds the file
};

SqliteKeyValueStore::SqliteKeyValueStore(const fs::path& folder, ErrorSink errorSink,
                                         std::chrono::milliseconds lockWait)
    : m_file(folder / kFileName), m_errorSink(std::move(errorSink)), m_lockWait(lockWait) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    OpenOrRecover();
}

SqliteKeyValueStore::~SqliteKeyValueStore() {
    Close();
}

SqliteKeyValueStore::Durability SqliteKeyValueStore::ReadDurability() {
    Durability durability;
    if (!m_db) return durability;
    sqlite3_stmt* read = nullptr;
    if (sqlite3_prepare_v2(m_db, "SELECT (SELECT journal_mode FROM pragma_journal_mode),"
                                 " (SELECT synchronous FROM pragma_synchronous)",
                           -1, &read, nullptr) == SQLITE_OK &&
        sqlite3_step(read) == SQLITE_ROW) {
        if (const auto* mode = sqlite3_column_text(read, 0)) durability.journalMode = reinterpret_cast<const char*>(mode);
        durability.synchronous = sqlite3_column_int(read, 1);
    }
    sqlite3_finalize(read);
    return durability;
}

void SqliteKeyValueStore::SetErrorSink(ErrorSink errorSink) {
    m_errorSink = std::move(errorSink);
}

void SqliteKeyValueStore::OpenOrRecover() {
    // One deadline covers all tries, including the waits OnBusy makes inside OpenDatabase, so a
    // further try does not start a new wait.
    StartWaiting();
    OpenResult result = OpenDatabase(m_file.string());
    // Another copy of the game may hold the file for a moment (creating it, or writing).
    while (result.kind == OpenResult::kUnavailable && result.locked && StillWaiting()) {
        PauseForLock();
        result = OpenDatabase(m_file.string());
    }
    if (result.kind == OpenResult::kOpened) {
        m_onDisk = true;
        SaveHeld();
    } else if (result.kind == OpenResult::kDamaged) {
        StartAfresh(result.problem);
    } else {
        m_openProblem = result.problem;
        BecomeUnavailable("Prefs store " + m_file.string() + " cannot be opened (" + result.problem + ")");
    }
}

// Runs before each read and change, so a store that could not be opened is tried again every time.
// True means the file is open, not that all held changes were saved.
bool SqliteKeyValueStore::EnsureOpen() {
    if (!m_onDisk) {
        OpenOrRecover();
    } else if (m_heldDeleteAll || !m_held.empty()) {
        StartWaiting();
        SaveHeld();
    }
    // Opening or saving held changes may have used up the deadline; the caller's own statement
    // gets a full wait.
    StartWaiting();
    return m_onDisk;
}

void SqliteKeyValueStore::StartWaiting() {
    m_waitUntil = std::chrono::steady_clock::now() + m_lockWait;
}

bool SqliteKeyValueStore::StillWaiting() const {
    return std::chrono::steady_clock::now() < m_waitUntil;
}

// SQLite calls this while a lock blocks it: 0 gives up with SQLITE_BUSY, anything else tries
// again. The try count is ignored since the deadline decides.
int SqliteKeyValueStore::OnBusy(void* self, int) {
    if (!static_cast<SqliteKeyValueStore*>(self)->StillWaiting()) return 0;
    PauseForLock();
    return 1;
}

void SqliteKeyValueStore::BecomeUnavailable(const std::string& message) {
    Close();
    m_onDisk = false;
    if (m_unavailableReported) return;
    m_unavailableReported = true;
    Report(message + "; nothing can be saved until it opens, and every save says so (values are kept in "
                     "memory meanwhile and saved once it opens)");
}

// Each change has its own transaction and leaves m_held only once committed, so a failure keeps
// the rest. Errors are not passed to Failed, whose StartAfresh would call SaveHeld again and
// change the map during this loop.
void SqliteKeyValueStore::SaveHeld() {
    if (!m_heldDeleteAll && m_held.empty()) return;
    const size_t count = m_held.size();
    // Goes first: the held keys were set after it and would be deleted if the order were reversed.
    if (m_heldDeleteAll) {
        if (StepInTransaction(m_deleteAll) != SQLITE_DONE) return;
        m_heldDeleteAll = false;
    }
    for (auto it = m_held.begin(); it != m_held.end();) {
        int rc = SQLITE_DONE;
        // An empty optional is a held delete.
        if (it->second) {
            rc = Upsert(it->first, *it->second);
        } else {
            BindText(m_delete, 1, it->first);
            rc = StepInTransaction(m_delete);
        }
        // Still locked or failing: kept for the next call.
        if (rc != SQLITE_DONE) return;
        it = m_held.erase(it);
    }
    m_unavailableReported = false;
    Report("Prefs store " + m_file.string() + ": the " + std::to_string(count) +
           " changes that could not be saved earlier are saved now");
}

SqliteKeyValueStore::OpenResult SqliteKeyValueStore::OpenDatabase(const std::string& location) {
    const bool isFile = location != ":memory:";
    auto fail = [&](int rc, std::string problem) {
        if (m_db && problem.empty()) problem = sqlite3_errmsg(m_db);
        if (problem.empty()) problem = sqlite3_errstr(rc);
        Close();
        // Only a file that holds something can be damaged; a lock held by another process,
        // a full disk or an empty file is not the file's fault and is never moved aside.
        std::error_code ec;
        const bool holdsSomething = isFile && fs::exists(m_file, ec) &&
                                    (!fs::is_regular_file(m_file, ec) || fs::file_size(m_file, ec) > 0);
        const int primary = Primary(rc);
        const bool notTheFile = primary == SQLITE_BUSY || primary == SQLITE_LOCKED ||
                                primary == SQLITE_NOMEM || primary == SQLITE_FULL;
        return OpenResult{holdsSomething && !notTheFile ? OpenResult::kDamaged : OpenResult::kUnavailable,
                          std::move(problem), MeansLocked(rc)};
    };
    // What the file says of itself: how many schema objects it holds, whose it is and its version.
    // One statement is one read transaction, so a second copy of the game creating the file at this
    // moment is seen wholly before or wholly after, never half-way (an id of 0 with the version
    // already set, which would read as somebody else's file and be moved aside).
    struct Header {
        int objects = 0, applicationId = 0, version = 0;
    };
    auto readHeader = [&](Header& out) {
        sqlite3_stmt* statement = nullptr;
        int rc = sqlite3_prepare_v2(m_db,
                                    "SELECT (SELECT count(*) FROM sqlite_schema),"
                                    " (SELECT application_id FROM pragma_application_id),"
                                    " (SELECT user_version FROM pragma_user_version)",
                                    -1, &statement, nullptr);
        if (rc == SQLITE_OK) {
            rc = sqlite3_step(statement);
            if (rc == SQLITE_ROW) {
                out = {sqlite3_column_int(statement, 0), sqlite3_column_int(statement, 1),
                       sqlite3_column_int(statement, 2)};
                rc = SQLITE_OK;
            }
        }
        sqlite3_finalize(statement);
        return rc;
    };

    int rc = sqlite3_open_v2(location.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return fail(rc, {});
    sqlite3_extended_result_codes(m_db, 1);
    sqlite3_busy_handler(m_db, &SqliteKeyValueStore::OnBusy, this);
    rc = sqlite3_exec(m_db, "PRAGMA journal_mode = DELETE; PRAGMA synchronous = FULL;", nullptr, nullptr,
                      nullptr);
    if (rc != SQLITE_OK) return fail(rc, {});

    sqlite3_stmt* check = nullptr;
    rc = sqlite3_prepare_v2(m_db, "PRAGMA integrity_check", -1, &check, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(check);
    const auto* text = rc == SQLITE_ROW ? sqlite3_column_text(check, 0) : nullptr;
    std::string verdict = text ? reinterpret_cast<const char*>(text) : "";
    sqlite3_finalize(check);
    if (rc != SQLITE_ROW) return fail(rc, {});
    if (verdict != "ok") return fail(SQLITE_CORRUPT, "integrity check failed: " + verdict);

    Header header;
    if ((rc = readHeader(header)) != SQLITE_OK) return fail(rc, {});
    if (header.objects == 0 && header.applicationId == 0 && header.version == 0) {
        // A new file. IF NOT EXISTS because a second copy of the game may be creating it too.
        if ((rc = sqlite3_exec(m_db, CreateSchemaSql().c_str(), nullptr, nullptr, nullptr)) != SQLITE_OK ||
            (rc = readHeader(header)) != SQLITE_OK) {
            return fail(rc, {});
        }
    }
    if (header.applicationId != kApplicationId || header.version != kSchemaVersion) {
        return fail(SQLITE_CORRUPT, "not a settings store of this game (application id " +
                                        std::to_string(header.applicationId) + ", schema version " +
                                        std::to_string(header.version) + ")");
    }

    const std::pair<sqlite3_stmt**, const char*> statements[] = {
        {&m_select, "SELECT type, value FROM prefs WHERE key = ?1"},
        {&m_upsert, "INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?1, ?2, ?3)"},
        {&m_delete, "DELETE FROM prefs WHERE key = ?1"},
        {&m_deleteAll, "DELETE FROM prefs"},
    };
    for (auto [statement, sql] : statements) {
        rc = sqlite3_prepare_v3(m_db, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr);
        if (rc != SQLITE_OK)
            return fail(SQLITE_CORRUPT, std::string("unexpected layout: ") + sqlite3_errmsg(m_db));
    }
    return {OpenResult::kOpened, {}, false};
}

void SqliteKeyValueStore::StartAfresh(const std::string& problem) {
    Close();
    m_onDisk = false;
    const std::string damaged = "Prefs store " + m_file.string() + " is damaged (" + problem + ")";
    std::error_code ec;
    fs::path aside = m_file;
    aside += ".corrupt-" + Timestamp();
    // Tests the journal name too, since a journal is moved along with the file. A second damaged
    // file within the same second gets "-2"; without this, the rename could replace the earlier
    // one.
    for (int n = 2; fs::exists(aside, ec) || fs::exists(fs::path(aside) += "-journal", ec); ++n) {
        aside = m_file;
        aside += ".corrupt-" + Timestamp() + "-" + std::to_string(n);
    }
    fs::rename(m_file, aside, ec);
    if (ec) {
        m_openProblem = "damaged and could not be moved aside";
        BecomeUnavailable(damaged + " and could not be moved aside (" + ec.message() + "); it is left as it is");
        return;
    }
    // A journal or WAL left beside the file belongs to it, and would otherwise be played
    // back into the fresh store.
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        fs::path side = m_file;
        side += suffix;
        if (fs::exists(side, ec)) fs::rename(side, fs::path(aside) += suffix, ec);
    }
    OpenResult fresh = OpenDatabase(m_file.string());
    if (fresh.kind == OpenResult::kOpened) {
        m_onDisk = true;
        Report(damaged + "; it was moved to " + aside.string() + " and a fresh store was started");
        SaveHeld();
    } else {
        m_openProblem = fresh.problem;
        BecomeUnavailable(damaged + "; it was moved to " + aside.string() + " but a fresh store could not be made (" +
                          fresh.problem + ")");
    }
}

// Statements go first because sqlite3_close refuses to close a connection that still has some.
// Both calls accept null, so closing an already closed store does nothing.
void SqliteKeyValueStore::Close() {
    for (sqlite3_stmt** statement : {&m_select, &m_upsert, &m_delete, &m_deleteAll}) {
        sqlite3_finalize(*statement);
        *statement = nullptr;
    }
    sqlite3_close(m_db);
    m_db = nullptr;
}

// True means damage was found and StartAfresh has run, so the caller may try once more; the fresh
// store may still have failed to open.
bool SqliteKeyValueStore::Failed(int rc, const std::string& what) {
    // Taken first, since StartAfresh closes the connection.
    const std::string detail = m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(rc);
    if (MeansDamage(rc) && m_onDisk) {
        StartAfresh(detail + ", found while trying to " + what);
        return true;
    }
    Report("Prefs store: could not " + what + " (" + detail + ")");
    return false;
}

void SqliteKeyValueStore::Report(const std::string& message) const {
    if (m_errorSink) {
        m_errorSink(message);
    } else {
        std::fprintf(stderr, "%s\n", message.c_str());
    }
}

// Runs one bound statement in its own transaction and returns SQLITE_DONE only after COMMIT. Only
// lock errors are tried again, and the first try happens even if the deadline has passed. A null
// statement gives SQLITE_MISUSE.
int SqliteKeyValueStore::StepInTransaction(sqlite3_stmt* statement) {
    int rc = SQLITE_MISUSE;
    for (bool first = true; statement && m_db && (first || StillWaiting()); first = false) {
        if (!first) PauseForLock();
        // IMMEDIATE: the write lock first, so two writers wait for each other instead of both
        // holding a read lock that neither can turn into a write lock.
        rc = sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK) {
            rc = sqlite3_step(statement);
            // Resetting keeps the bound values, so another pass runs with the same key and value.
            sqlite3_reset(statement);
            if (rc == SQLITE_DONE) {
                // COMMIT can itself meet a lock, from a process still reading; the change is then
                // rolled back and the whole transaction repeated while time remains.
                rc = sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr);
                if (rc == SQLITE_OK) return SQLITE_DONE;
            }
            // Some errors end the transaction by themselves; autocommit is then back on and there
            // is nothing to roll back.
            if (!sqlite3_get_autocommit(m_db)) sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        }
        if (!MeansLocked(rc)) return rc;
    }
    return rc;
}

int SqliteKeyValueStore::Upsert(std::string_view key, const StoredValue& value) {
    if (!m_upsert) return SQLITE_MISUSE;
    BindText(m_upsert, 1, key);
    if (auto* number = std::get_if<int>(&value)) {
        sqlite3_bind_int(m_upsert, 2, kInt);
        sqlite3_bind_int(m_upsert, 3, *number);
    } else if (auto* real = std::get_if<float>(&value)) {
        sqlite3_bind_int(m_upsert, 2, kFloat);
        // A double holds each float exactly, so Read's cast back gives the same number.
        sqlite3_bind_double(m_upsert, 3, *real);
    } else {
        sqlite3_bind_int(m_upsert, 2, kString);
        BindText(m_upsert, 3, std::get<std::string>(value));
    }
    return StepInTransaction(m_upsert);
}

std::optional<StoredValue> SqliteKeyValueStore::Read(std::string_view key) {
    const bool open = EnsureOpen();
    // What this run wrote and could not save yet is newer than the file.
    if (auto it = m_held.find(key); it != m_held.end()) return it->second;
    if (!open || m_heldDeleteAll) return std::nullopt;
    ResetOnExit reset{m_select};
    int rc = SQLITE_MISUSE;
    for (bool first = true; m_select && (first || StillWaiting()); first = false) {
        if (!first) PauseForLock();
        BindText(m_select, 1, key);
        rc = sqlite3_step(m_select);
        if (!MeansLocked(rc)) break;
        // A stepped statement takes new bindings only after a reset.
        sqlite3_reset(m_select);
    }
    if (rc == SQLITE_DONE) return std::nullopt;
    if (rc != SQLITE_ROW) {
        Failed(rc, "read key " + Quoted(key));
        return std::nullopt;
    }
    switch (sqlite3_column_int(m_select, 0)) {
        case kInt:
            return StoredValue(sqlite3_column_int(m_select, 1));
        case kFloat:
            // SQLite keeps a NaN as NULL.
            if (sqlite3_column_type(m_select, 1) == SQLITE_NULL) {
                return StoredValue(std::numeric_limits<float>::quiet_NaN());
            }
            return StoredValue(static_cast<float>(sqlite3_column_double(m_select, 1)));
        case kString: {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_select, 1));
            // Asked for after the text, so it is the length of that UTF-8 text in bytes; zero
            // bytes inside the string are kept.
            const int size = sqlite3_column_bytes(m_select, 1);
            return StoredValue(text ? std::string(text, size) : std::string());
        }
        // An unknown type number reads as if the key were absent; the row is left alone.
        default:
            return std::nullopt;
    }
}

// On false the value is still held: Read returns it from memory during this run, and a later
// EnsureOpen tries to save it.
bool SqliteKeyValueStore::Write(std::string_view key, const StoredValue& value) {
    // A second try only after the damaged file has been replaced by a fresh one.
    for (int attempt = 0; attempt < 2 && EnsureOpen(); ++attempt) {
        const int rc = Upsert(key, value);
        if (rc == SQLITE_DONE) {
            // A value held from an earlier failure is now older than the file and must not
            // overwrite it later.
            Forget(key);
            return true;
        }
        if (!Failed(rc, "save key " + Quoted(key))) break;
    }
    Hold(key, value);
    if (!m_onDisk) Report("Prefs store: key " + Quoted(key) + " was not saved; " + m_file.string() + " is not open (" + m_openProblem + ")");
    return false;
}

// Deleting a key that is not there also gives true, since SQLite reports SQLITE_DONE.
bool SqliteKeyValueStore::DeleteKey(std::string_view key) {
    for (int attempt = 0; attempt < 2 && EnsureOpen(); ++attempt) {
        BindText(m_delete, 1, key);
        const int rc = StepInTransaction(m_delete);
        if (rc == SQLITE_DONE) {
            Forget(key);
            return true;
        }
        if (!Failed(rc, "delete key " + Quoted(key))) break;
    }
    // The empty value hides the row still in the file, so Read finds no key until the delete is
    // saved.
    Hold(key, std::nullopt);
    return false;
}

bool SqliteKeyValueStore::DeleteAll() {
    bool deleted = false;
    if (EnsureOpen()) {
        const int rc = StepInTransaction(m_deleteAll);
        deleted = rc == SQLITE_DONE;
        // A damaged file is started afresh, which leaves nothing to delete.
        if (!deleted && Failed(rc, "delete all keys")) deleted = m_onDisk;
    }
    // Held changes are older than this delete, so they go. If it failed, the flag makes SaveHeld
    // run it before anything held later.
    m_held.clear();
    m_heldDeleteAll = !deleted;
    return deleted;
}

// Keeps only the latest change per key: three failed writes of one key lead to one save.
void SqliteKeyValueStore::Hold(std::string_view key, std::optional<StoredValue> value) {
    m_held.insert_or_assign(std::string(key), std::move(value));
}

void SqliteKeyValueStore::Forget(std::string_view key) {
    if (auto it = m_held.find(key); it != m_held.end()) m_held.erase(it);
}

}  // namespace Quorvane
