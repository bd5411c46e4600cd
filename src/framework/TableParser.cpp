/*
 * Turns the JSON text of a data table into typed rows, all or nothing. ParseTable checks the outer
 * shape first, an object holding an array under T::LIST_KEY, then hands each element to the
 * ReadRow overload chosen by the row type. ReadRow names the column at fault and ParseTable puts
 * the row's position in front of it. The problem text is written only on failure, so callers must
 * test the returned optional, not the text.
 */
#include "framework/TableParser.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <limits>

namespace Quorvane {
namespace {

using Json = nlohmann::json;

// --- columns: a key the row lacks keeps the row's default; a key of the wrong kind is an error.

bool ReadInt(const Json& row, const char* key, int32_t& out, std::string& problem) {
    auto it = row.find(key);
    if (it == row.end()) return true;
    bool fits = false;
    // The JSON library holds a parsed non-negative integer as unsigned, so it is compared as
    // uint64_t. Read as int64_t first, 18446744073709551615 would become -1 and pass the range
    // test. A number written as 5.0 is a float, matches neither branch and is refused.
    if (it->is_number_unsigned()) {
        fits = it->get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max());
    } else if (it->is_number_integer()) {
        const int64_t v = it->get<int64_t>();
        fits = v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max();
    }
    if (!fits) {
        problem = std::string("\"") + key + "\" is not a 32-bit whole number: " + it->dump();
        return false;
    }
    out = static_cast<int32_t>(it->get<int64_t>());
    return true;
}

bool ReadString(const Json& row, const char* key, std::string& out, std::string& problem) {
    auto it = row.find(key);
    if (it == row.end()) return true;
    if (!it->is_string()) {
        problem = std::string("\"") + key + "\" is not a text: " + it->dump();
        return false;
    }
    out = it->get<std::string>();
    return true;
}

// The && chain stops at the first bad column, so the problem text names just that one. Keys not
// asked for here are ignored.
bool ReadRow(const Json& j, Table_configRow& row, std::string& problem) {
    return ReadInt(j, "id", row.id, problem) && ReadInt(j, "value", row.value, problem);
}

bool ReadRow(const Json& j, Table_shopRow& row, std::string& problem) {
    return ReadInt(j, "id", row.id, problem) && ReadInt(j, "price_cash_aos", row.price_cash_aos, problem) &&
           ReadInt(j, "price_cash_ios", row.price_cash_ios, problem);
}

bool ReadRow(const Json& j, Table_stringtableRow& row, std::string& problem) {
    return ReadInt(j, "id", row.id, problem) && ReadString(j, "Korean", row.Korean, problem) &&
           ReadString(j, "English", row.English, problem);
}

}  // namespace

template <class T>
std::optional<T> ParseTable(const std::string& text, std::string& problem) {
    Json document;
    try {
        document = Json::parse(text);
    } catch (const Json::exception& e) {
        problem = std::string("not valid JSON: ") + e.what();
        return std::nullopt;
    }
    if (!document.is_object()) {
        problem = "the document is not a JSON object";
        return std::nullopt;
    }
    auto list = document.find(T::LIST_KEY);
    if (list == document.end() || !list->is_array()) {
        problem = std::string("the document has no array \"") + T::LIST_KEY + "\"";
        return std::nullopt;
    }
    T table;
    table.rows().reserve(list->size());
    for (std::size_t i = 0; i < list->size(); ++i) {
        const Json& j = (*list)[i];
        const std::string where = std::string(T::LIST_KEY) + "[" + std::to_string(i) + "]";
        if (!j.is_object()) {
            problem = where + " is not a JSON object";
            return std::nullopt;
        }
        // A fresh row for each element: a missing key must fall back to the type's default, not to
        // the value of the row before.
        typename T::Row row;
        std::string column;
        if (!ReadRow(j, row, column)) {
            // The id comes from the JSON, not from the row, because the id column may be the one
            // that failed and row.id would then hold its default.
            auto id = j.find("id");
            const std::string idText =
                (id != j.end() && id->is_number_integer()) ? " (id " + id->dump() + ")" : std::string();
            problem = where + idText + ": " + column;
            return std::nullopt;
        }
        table.rows().push_back(std::move(row));
    }
    return table;
}

// The template's body is in this source file, so other files can link only to the instantiations
// listed here. A new table type needs a ReadRow overload above the template and a line here.
template std::optional<Table_config> ParseTable<Table_config>(const std::string&, std::string&);
template std::optional<Table_shop> ParseTable<Table_shop>(const std::string&, std::string&);
template std::optional<Table_stringtable> ParseTable<Table_stringtable>(const std::string&, std::string&);

}  // namespace Quorvane
