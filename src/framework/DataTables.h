#pragma once
// The game's data tables as designers edit them: one JSON document per table, an object whose
// one key (the row-list key below) holds an array of row objects. Row keys are matched exactly,
// case included; keys a row does not know are ignored and keys it lacks keep its defaults.
//
//   config       {"listconfigRow":      [{"id": 1, "value": 60}, ...]}
//   shop         {"listshopRow":        [{"id": 1, "price_cash_aos": 100, "price_cash_ios": 110}, ...]}
//   stringtable  {"liststringtableRow": [{"id": 1, "Korean": "확인", "English": "OK"}, ...]}
//
// Each table keeps its rows in file order in a list and, once indexed (Reflection), by id in
// a map of positions into that list. The table manager owns the tables; rows it hands out stay
// valid while the manager lives.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Quorvane {

struct Table_configRow {
    static constexpr int TARGET_FRAME = 1;  // the target frame rate
    static constexpr int LOW_FRAME = 2;     // the frame rate of low-power devices

    int32_t id = 0;
    int32_t value = 0;
};

struct Table_stringtableRow {
    // The message box's button labels.
    static constexpr int OK = 1;
    static constexpr int CANCEL = 2;
    static constexpr int RETRY = 3;

    int32_t id = 0;
    std::string Korean;
    std::string English;

    // The text in the current language; any language but English and Korean logs
    // "언어에 맞는 스트링 테이블이 없습니다" and gives the empty text (no fallback to the other column).
    std::string GetLocalString() const;
};

struct Table_shopRow {
    int32_t id = 0;
    int32_t price_cash_aos = 0;  // string-table id of the Android price label
    int32_t price_cash_ios = 0;  // string-table id of the iOS price label
    // Resolved after loading, never read from the document; null when the id has no row.
    const Table_stringtableRow* price_cash_aos_ref = nullptr;
    const Table_stringtableRow* price_cash_ios_ref = nullptr;

    // The Android price label in the current language; empty without a label row.
    std::string GetPriceCash() const;
};

class TableManager;

class Table_Base {
public:
    virtual ~Table_Base() = default;
    // After loading and indexing; none of the game's tables needs it.
    virtual void Init() {}
};

class Table_config : public Table_Base {
public:
    using Row = Table_configRow;
    static constexpr const char* LIST_KEY = "listconfigRow";
    static constexpr const char* ROW_NAME = "configRow";

    std::vector<Table_configRow> listconfigRow;
    std::map<int32_t, std::size_t> dicconfigRow;

    std::vector<Table_configRow>& rows() { return listconfigRow; }
    const std::vector<Table_configRow>& rows() const { return listconfigRow; }
    std::map<int32_t, std::size_t>& index() { return dicconfigRow; }
    const std::map<int32_t, std::size_t>& index() const { return dicconfigRow; }
};

class Table_shop : public Table_Base {
public:
    using Row = Table_shopRow;
    static constexpr const char* LIST_KEY = "listshopRow";
    static constexpr const char* ROW_NAME = "shopRow";

    std::vector<Table_shopRow> listshopRow;
    std::map<int32_t, std::size_t> dicshopRow;

    std::vector<Table_shopRow>& rows() { return listshopRow; }
    const std::vector<Table_shopRow>& rows() const { return listshopRow; }
    std::map<int32_t, std::size_t>& index() { return dicshopRow; }
    const std::map<int32_t, std::size_t>& index() const { return dicshopRow; }

    // Points every row's price labels at their string-table rows; a missing id logs the string
    // table's lookup error and leaves that reference null.
    void SetReference(const TableManager& tables_);
};

class Table_stringtable : public Table_Base {
public:
    using Row = Table_stringtableRow;
    static constexpr const char* LIST_KEY = "liststringtableRow";
    static constexpr const char* ROW_NAME = "stringtableRow";

    std::vector<Table_stringtableRow> liststringtableRow;
    std::map<int32_t, std::size_t> dicstringtableRow;

    std::vector<Table_stringtableRow>& rows() { return liststringtableRow; }
    const std::vector<Table_stringtableRow>& rows() const { return liststringtableRow; }
    std::map<int32_t, std::size_t>& index() { return dicstringtableRow; }
    const std::map<int32_t, std::size_t>& index() const { return dicstringtableRow; }
};

}  // namespace Quorvane
