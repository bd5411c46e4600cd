/*
 * Reads the config, shop and string tables from JSON, checks them and answers lookups by id. Text
 * is parsed into a table, then an index is built from each id to its row's position; the tables in
 * use are replaced only when all three have passed. Shop rows are then linked by pointer to string
 * rows, so those links hold only while the string table's rows stay in place. The row getters log
 * a missing id with its caller, apart from EMPTY, while LocalString quietly gives an empty string.
 */
#include "framework/TableManager.h"

#include <nlohmann/json.hpp>

#include <limits>
#include <string_view>

#include "engine/Engine.h"
#include "engine/Resources.h"
#include "framework/Debug.h"
#include "framework/LocalizationManager.h"
#include "framework/TableParser.h"
#include "framework/TypeName.h"

namespace Quorvane {

// Never creates the manager: without one the answer is empty. It searches the index directly
// instead of calling GetstringtableRow, so an unknown id logs nothing.
std::string TableManager::LocalString(int id_) {
    if (!HasInstance()) return {};
    const Table_stringtable& table = Instance()->Getstringtable();
    auto it = table.dicstringtableRow.find(id_);
    return it == table.dicstringtableRow.end() ? std::string() : table.liststringtableRow[it->second].GetLocalString();
}
namespace {

using Json = nlohmann::json;

// Installed by the content packs' manager of the game, so each engine reads its own game's packs.
struct InstalledSource {
    TableManager::TextAssetSource source;
};
TableManager::TextAssetSource& assetSource() {
    return Engine::current().Part<InstalledSource>().source;
}

std::optional<std::string> ReadTextAsset(const std::string& name) {
    return TableManager::FindTextAsset(name);
}

// Builds the id map; the first id seen twice ends the indexing and is named in `problem`.
template <class T>
bool Index(T& table, std::string& problem) {
    auto& index = table.index();
    index.clear();
    const auto& rows = table.rows();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // emplace refuses an id that is already there. With ids 5, 7, 5 the third row fails, the
        // problem names 5, and the index is left holding only the first two rows.
        if (!index.emplace(rows[i].id, i).second) {
            problem = std::string("[") + T::ROW_NAME + "] class have same id = " + std::to_string(rows[i].id);
            return false;
        }
    }
    return true;
}

// The same, with the duplicate logged.
template <class T>
bool Reflection(T& table) {
    std::string problem;
    if (Index(table, problem)) return true;
    Debug::LogError(problem);
    return false;
}

// Runs the same parse and duplicate check as loading, on a table that is thrown away, and returns
// the problem as text. An empty string means none was found.
template <class T>
std::string ProblemOf(const std::string& text) {
    std::string problem;
    std::optional<T> table = ParseTable<T>(text, problem);
    if (!table) return "does not parse: " + problem;
    return Index(*table, problem) ? std::string() : problem;
}

std::string StackTraceInfo(const std::source_location& caller) {
    return Debug::CallerName(caller.function_name()) + " (at " + caller.file_name() + ":" +
           std::to_string(caller.line()) + ")";
}

template <class T>
const typename T::Row* Lookup(const T& table, int id, const char* tableName,
                              const std::source_location& caller) {
    auto it = table.index().find(id);
    const typename T::Row* row = it == table.index().end() ? nullptr : &table.rows()[it->second];
    // Id 0 is logged even when a row carries it, and that row is still returned. Any other id is
    // logged only if it has no row and is not EMPTY, so callers must be ready for null.
    if (id != 0 && (id == TableManager::EMPTY || row)) return row;
    Debug::LogError(std::string(tableName) + " is null [ id = " + std::to_string(id) +
                    ", \nStackTraceInfo\n" + StackTraceInfo(caller));
    return row;
}

}  // namespace

// --- rows

std::string Table_stringtableRow::GetLocalString() const {
    switch (static_cast<SystemLanguage>(LocalizationManager::Instance().GetCurrentLanguage())) {
        case SystemLanguage::English:
            return English;
        case SystemLanguage::Korean:
            return Korean;
        default:
            Debug::LogError("언어에 맞는 스트링 테이블이 없습니다");
            return {};
    }
}

// Depends on SetReference having run; an unresolved price gives an empty string.
std::string Table_shopRow::GetPriceCash() const {
    return price_cash_aos_ref ? price_cash_aos_ref->GetLocalString() : std::string();
}

void Table_shop::SetReference(const TableManager& tables_) {
    for (Table_shopRow& row : listshopRow) {
        row.price_cash_aos_ref = tables_.GetstringtableRow(row.price_cash_aos);
        row.price_cash_ios_ref = tables_.GetstringtableRow(row.price_cash_ios);
    }
}

// --- loading

std::optional<std::string> TableManager::FindTextAsset(const std::string& strAssetName_) {
    // An installed source has the final word: if it finds nothing, Resources is not tried. It
    // receives the bare table name, while Resources needs the folder in front.
    if (assetSource()) return assetSource()(strAssetName_);
    return Resources::LoadText(std::string(JSON_FOLDER) + "/" + strAssetName_);
}

void TableManager::SetTextAssetSource(TextAssetSource source_) {
    assetSource() = std::move(source_);
}

template <class T>
std::optional<T> TableManager::LoadData() const {
    std::string name = ShortTypeName<T>();
    // The asset name is the type name without its six-character prefix: Table_config reads
    // "config".
    if (std::string_view(name).starts_with("Table_")) name.erase(0, 6);
    std::optional<std::string> text = ReadTextAsset(name);
    if (!text) {
        Debug::LogError("txtJson is null", std::string(JSON_FOLDER) + "/" + name);
        return std::nullopt;
    }
    std::string problem;
    std::optional<T> table = ParseTable<T>(*text, problem);
    if (!table) Debug::LogError(name + ".json  Parse error[" + JSON_VALIDATOR_URL + "]", problem);
    return table;
}

// A name other than these three also gives an empty answer, since there is no table type to check
// it against.
std::string TableManager::TableProblem(const std::string& strName_, const std::string& text_) {
    if (strName_ == "config") return ProblemOf<Table_config>(text_);
    if (strName_ == "shop") return ProblemOf<Table_shop>(text_);
    if (strName_ == "stringtable") return ProblemOf<Table_stringtable>(text_);
    return {};
}

// The template's body is visible only in this source file, so these lines provide the versions
// other files can link to. A new table type loaded from elsewhere needs its own line.
template std::optional<Table_config> TableManager::LoadData<Table_config>() const;
template std::optional<Table_shop> TableManager::LoadData<Table_shop>() const;
template std::optional<Table_stringtable> TableManager::LoadData<Table_stringtable>() const;

bool TableManager::LoadAllData(DelegateLoadComplete del_) {
    // After a completed load, a further call neither reads anything nor keeps or calls its
    // delegate.
    if (_bLoadComplete) return true;
    delegateLoadComplete = std::move(del_);

    // Every document is read before giving up, so one start-up reports every broken one.
    std::optional<Table_config> loadedConfig = LoadData<Table_config>();
    std::optional<Table_shop> loadedShop = LoadData<Table_shop>();
    std::optional<Table_stringtable> loadedStrings = LoadData<Table_stringtable>();
    if (!loadedConfig || !loadedShop || !loadedStrings) return false;
    // Unlike the reading above, this stops at the first table with a duplicate id, so later tables
    // are not indexed or reported. The loaded copies are dropped and the current tables stay
    // untouched.
    if (!Reflection(*loadedConfig) || !Reflection(*loadedShop) || !Reflection(*loadedStrings)) return false;

    // All three are good: only now do they replace what was loaded before.
    config = std::move(*loadedConfig);
    shop = std::move(*loadedShop);
    stringtable = std::move(*loadedStrings);
    // Must follow the move of the string table: the references are looked up in this manager's own
    // stringtable and point at its rows.
    shop.SetReference(*this);
    config.Init();
    shop.Init();
    stringtable.Init();
    OnComplete();
    return true;
}

void TableManager::OnComplete() {
    if (!delegateLoadComplete) return;
    _bLoadComplete = true;
    // The delegate is moved out and the member cleared before the call, so it runs once and may
    // itself store a new one. The flag is already set, so a LoadAllData call from inside it
    // returns true at once.
    DelegateLoadComplete callback = std::move(delegateLoadComplete);
    delegateLoadComplete = nullptr;
    callback();
}

// --- lookups

const Table_configRow* TableManager::GetconfigRow(int id_, std::source_location caller_) const {
    return Lookup(config, id_, "Table_config", caller_);
}

const Table_shopRow* TableManager::GetshopRow(int id_, std::source_location caller_) const {
    return Lookup(shop, id_, "Table_shop", caller_);
}

const Table_stringtableRow* TableManager::GetstringtableRow(int id_, std::source_location caller_) const {
    return Lookup(stringtable, id_, "Table_stringtable", caller_);
}

}  // namespace Quorvane
