#pragma once
// The data tables config, shop and stringtable, loaded once at start-up and then read by id
// for the whole run.
//
//   TableManager::Instance()->LoadAllData([] { ... });          // start-up
//   const Table_configRow* frame = TableManager::Instance()->GetconfigRow(Table_configRow::TARGET_FRAME);
//
// Loading reads the three documents (text assets named "config", "shop", "stringtable", found in
// the built-in folder "jsontable" unless a source is set), parses them, indexes each by id,
// resolves the shop's price labels and then runs the completion callback once. A load either
// replaces all three tables or none: a missing or malformed document, or a duplicate id, logs
// its error and leaves the tables that were loaded before as they were. A duplicate id is the
// error the load itself reports as its failure.
//
// Main thread only; loading is synchronous.
#include <cstdint>
#include <functional>
#include <optional>
#include <source_location>
#include <string>
#include <vector>

#include "framework/DataTables.h"
#include "framework/Singleton.h"

namespace Quorvane {

class TableManager : public SingletonForSceneObject<TableManager> {
public:
    using DelegateLoadComplete = std::function<void()>;
    // The id that stands for "no row"; looking it up never logs.
    static constexpr int EMPTY = -999;
    // The folder of the built-in documents.
    static constexpr const char* JSON_FOLDER = "jsontable";
    // The JSON checker a designer is pointed at when a document does not parse.
    static inline std::string JSON_VALIDATOR_URL = "https://jsonlint.com/";

    // Where a table's text asset comes from, by asset name; none when there is no such asset.
    // The content-pack loader may take this over; by default it is the built-in
    // "jsontable/<name>" resource.
    using TextAssetSource = std::function<std::optional<std::string>(const std::string& strAssetName_)>;
    // An empty source restores the built-in one.
    static void SetTextAssetSource(TextAssetSource source_);
    // The text asset of that name from the current source (the configuration objects read theirs
    // here too).
    static std::optional<std::string> FindTextAsset(const std::string& strAssetName_);

    DelegateLoadComplete delegateLoadComplete;

    // Loads all three tables and then runs `del_` once. Does nothing once a load has completed
    // (the new callback is neither stored nor run). Without a callback the tables are loaded but
    // the load does not count as complete, so a later call loads them again. False when the load
    // stopped on an error (logged); the tables loaded before stay.
    bool LoadAllData(DelegateLoadComplete del_);
    // Reads and parses one table; none, with the error logged, when its asset is missing or does
    // not parse. The table is not indexed.
    template <class T>
    std::optional<T> LoadData() const;
    // What the game's reader finds wrong with `text` as the table `strName_` ("config", "shop",
    // "stringtable"): a parse error or a duplicate id, as a load would refuse it; empty when the
    // table reads, or when the name is not a table's. Nothing is logged or loaded.
    static std::string TableProblem(const std::string& strName_, const std::string& text_);
    // The completion step: when a callback is stored, marks the load complete, runs the
    // callback and clears it.
    void OnComplete();
    bool isLoadComplete() const { return _bLoadComplete; }

    // The string-table text of that id in the current language; empty (quietly) when the tables
    // are not loaded or have no such row. For the labels code fills itself.
    static std::string LocalString(int id_);

    const Table_config& Getconfig() const { return config; }
    const Table_shop& Getshop() const { return shop; }
    const Table_stringtable& Getstringtable() const { return stringtable; }

    // The row with that id, or null. Id 0 and ids without a row log
    // "Table_config is null [ id = <id>, \nStackTraceInfo\n<caller>"; EMPTY quietly gives null.
    // A row with id 0 is still returned, after the error.
    const Table_configRow* GetconfigRow(int id_,
                                        std::source_location caller_ = std::source_location::current()) const;
    const Table_shopRow* GetshopRow(int id_,
                                    std::source_location caller_ = std::source_location::current()) const;
    const Table_stringtableRow* GetstringtableRow(
        int id_, std::source_location caller_ = std::source_location::current()) const;

    // Copies of the row lists in file order.
    std::vector<Table_configRow> GetAllconfigRow() const { return config.listconfigRow; }
    std::vector<Table_shopRow> GetAllshopRow() const { return shop.listshopRow; }
    std::vector<Table_stringtableRow> GetAllstringtableRow() const { return stringtable.liststringtableRow; }

private:
    Table_config config;
    Table_shop shop;
    Table_stringtable stringtable;
    bool _bLoadComplete = false;
};

}  // namespace Quorvane
