#include "engine/SqliteKeyValueStore.h"

#include <sqlite3.h>

#include <cstdio>
#include <ctime>
#include <limits>
#include <system_error>

namespace Quorvane {
namespace fs = std::filesystem;

namespace {

// Marks the file as ours, so that some other program's database dropped in its place is
// recognised and not read as settings.
constexpr int kApplicationId = 0x51564B56;  // "QVKV"
constexpr int kSchemaVersion = 1;

// The type column: a value is read back only as the type it was written with.
enum StoredType : int { kInt = 1, kFloat = 2, kString = 3 };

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

int Primary(int rc) {
    return rc & 0xff;
}

bool MeansDamage(int rc) {
    return Primary(rc) == SQLITE_CORRUPT || Primary(rc) == SQLITE_NOTADB;
}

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
};

SqliteKeyValueStore::SqliteKeyValueStore(const fs::path& folder, ErrorSink errorSink)
    : m_file(folder / kFileName), m_errorSink(std::move(errorSink)) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    OpenOrRecover();
}

SqliteKeyValueStore::~SqliteKeyValueStore() {
    Close();
}

void SqliteKeyValueStore::SetErrorSink(ErrorSink errorSink) {
    m_errorSink = std::move(errorSink);
}

void SqliteKeyValueStore::OpenOrRecover() {
    OpenResult result = OpenDatabase(m_file.string());
    if (result.kind == OpenResult::kOpened) {
        m_onDisk = true;
    } else if (result.kind == OpenResult::kDamaged) {
        StartAfresh(result.problem);
    } else {
        Report("Prefs store " + m_file.string() + " cannot be opened (" + result.problem +
               "); settings are kept in memory for this run");
        UseMemory();
    }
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
                          std::move(problem)};
    };
    auto queryInt = [&](const char* sql, int& out) {
        sqlite3_stmt* statement = nullptr;
        int rc = sqlite3_prepare_v2(m_db, sql, -1, &statement, nullptr);
        if (rc == SQLITE_OK) {
            rc = sqlite3_step(statement);
            if (rc == SQLITE_ROW) {
                out = sqlite3_column_int(statement, 0);
                rc = SQLITE_OK;
            }
        }
        sqlite3_finalize(statement);
        return rc;
    };

    int rc = sqlite3_open_v2(location.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return fail(rc, {});
    sqlite3_extended_result_codes(m_db, 1);
    sqlite3_busy_timeout(m_db, 2000);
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

    int objects = 0, applicationId = 0, version = 0;
    if ((rc = queryInt("SELECT count(*) FROM sqlite_schema", objects)) != SQLITE_OK ||
        (rc = queryInt("PRAGMA application_id", applicationId)) != SQLITE_OK ||
        (rc = queryInt("PRAGMA user_version", version)) != SQLITE_OK) {
        return fail(rc, {});
    }
    if (objects == 0 && applicationId == 0 && version == 0) {
        // A new file. IF NOT EXISTS because a second copy of the game may be creating it too.
        if ((rc = sqlite3_exec(m_db, CreateSchemaSql().c_str(), nullptr, nullptr, nullptr)) != SQLITE_OK ||
            (rc = queryInt("PRAGMA application_id", applicationId)) != SQLITE_OK ||
            (rc = queryInt("PRAGMA user_version", version)) != SQLITE_OK) {
            return fail(rc, {});
        }
    }
    if (applicationId != kApplicationId || version != kSchemaVersion) {
        return fail(SQLITE_CORRUPT, "not a settings store of this game (application id " +
                                        std::to_string(applicationId) + ", schema version " +
                                        std::to_string(version) + ")");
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
    return {OpenResult::kOpened, {}};
}

void SqliteKeyValueStore::StartAfresh(const std::string& problem) {
    Close();
    m_onDisk = false;
    const std::string damaged = "Prefs store " + m_file.string() + " is damaged (" + problem + ")";
    std::error_code ec;
    fs::path aside = m_file;
    aside += ".corrupt-" + Timestamp();
    for (int n = 2; fs::exists(aside, ec) || fs::exists(fs::path(aside) += "-journal", ec); ++n) {
        aside = m_file;
        aside += ".corrupt-" + Timestamp() + "-" + std::to_string(n);
    }
    fs::rename(m_file, aside, ec);
    if (ec) {
        Report(damaged + " and could not be moved aside (" + ec.message() +
               "); it is left as it is and settings are kept in memory for this run");
        UseMemory();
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
    } else {
        Report(damaged + "; it was moved to " + aside.string() + " but a fresh store could not be made (" +
               fresh.problem + "); settings are kept in memory for this run");
        UseMemory();
    }
}

void SqliteKeyValueStore::UseMemory() {
    m_onDisk = false;
    if (OpenDatabase(":memory:").kind != OpenResult::kOpened) Close();
}

void SqliteKeyValueStore::Close() {
    for (sqlite3_stmt** statement : {&m_select, &m_upsert, &m_delete, &m_deleteAll}) {
        sqlite3_finalize(*statement);
        *statement = nullptr;
    }
    sqlite3_close(m_db);
    m_db = nullptr;
}

bool SqliteKeyValueStore::Failed(int rc, const std::string& what) {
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

std::optional<StoredValue> SqliteKeyValueStore::Read(std::string_view key) {
    if (!m_select) return std::nullopt;
    ResetOnExit reset{m_select};
    BindText(m_select, 1, key);
    const int rc = sqlite3_step(m_select);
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
            const int size = sqlite3_column_bytes(m_select, 1);
            return StoredValue(text ? std::string(text, size) : std::string());
        }
        default:
            return std::nullopt;
    }
}

void SqliteKeyValueStore::Write(std::string_view key, const StoredValue& value) {
    // A second try only after the damaged file has been replaced by a fresh one.
    for (int attempt = 0; attempt < 2 && m_upsert; ++attempt) {
        ResetOnExit reset{m_upsert};
        BindText(m_upsert, 1, key);
        if (auto* number = std::get_if<int>(&value)) {
            sqlite3_bind_int(m_upsert, 2, kInt);
            sqlite3_bind_int(m_upsert, 3, *number);
        } else if (auto* real = std::get_if<float>(&value)) {
            sqlite3_bind_int(m_upsert, 2, kFloat);
            sqlite3_bind_double(m_upsert, 3, *real);
        } else {
            sqlite3_bind_int(m_upsert, 2, kString);
            BindText(m_upsert, 3, std::get<std::string>(value));
        }
        const int rc = sqlite3_step(m_upsert);
        if (rc == SQLITE_DONE || !Failed(rc, "save key " + Quoted(key))) return;
    }
}

void SqliteKeyValueStore::DeleteKey(std::string_view key) {
    for (int attempt = 0; attempt < 2 && m_delete; ++attempt) {
        ResetOnExit reset{m_delete};
        BindText(m_delete, 1, key);
        const int rc = sqlite3_step(m_delete);
        if (rc == SQLITE_DONE || !Failed(rc, "delete key " + Quoted(key))) return;
    }
}

void SqliteKeyValueStore::DeleteAll() {
    if (!m_deleteAll) return;
    ResetOnExit reset{m_deleteAll};
    // A damaged file is started afresh, which leaves nothing to delete.
    if (const int rc = sqlite3_step(m_deleteAll); rc != SQLITE_DONE) Failed(rc, "delete all keys");
}

}  // namespace Quorvane
