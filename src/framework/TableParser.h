#pragma once
// The reading of one data-table document (DataTables.h) into its rows, apart from the table
// manager so that it depends on nothing but the JSON library: it is the part that takes outside
// text (a content pack may bring the documents), and the fuzzer reads it alone.
#include <optional>
#include <string>

#include "framework/DataTables.h"

namespace Quorvane {

// The whole document, or none with `problem` saying where it went wrong. The rows are in file
// order and not indexed. Instantiated for Table_config, Table_shop and Table_stringtable.
template <class T>
std::optional<T> ParseTable(const std::string& text, std::string& problem);

}  // namespace Quorvane
