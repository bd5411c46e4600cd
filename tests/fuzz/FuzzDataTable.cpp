// libFuzzer target for the reader of the data tables (config, shop and stringtable documents, which
// a content pack may bring). Whatever the bytes, reading them must neither crash nor trip a
// sanitizer; a refusal says what went wrong. The first byte picks the table (mod 3), the rest is
// the document, so each input is read once.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "framework/TableParser.h"

#include "FuzzRequire.h"

namespace {

using namespace Quorvane;

template <class T>
void Read(const std::string& text) {
    std::string problem;
    const std::optional<T> table = ParseTable<T>(text, problem);
    FUZZ_REQUIRE(table.has_value() == problem.empty());
    if (table) FUZZ_REQUIRE(table->index().empty());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 3) {
        case 0:
            Read<Table_config>(text);
            break;
        case 1:
            Read<Table_shop>(text);
            break;
        default:
            Read<Table_stringtable>(text);
            break;
    }
    return 0;
}
