/*
 * Exercises the JSON table loader: full and repeated loads, lookups by id, rejected documents and
 * the links from shop rows to string rows. The fixture collects error logs in a list and can
 * replace the text source with an in-memory map that counts reads by name. A typical test fills
 * that map, calls LoadAllData and then compares rows, callback counts and logged text. The manager
 * comes from Instance() and the text source is static, so SetUp and TearDown have to put the
 * shared state back around each test.
 */
#include "framework/TableManager.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "HeadlessTest.h"
#include "framework/Debug.h"
#include "framework/LocalizationManager.h"

namespace Quorvane {
namespace {

// One error as the console sink received it. The message is the headline that tests compare; the
// context carries the detail, such as which row of a document was rejected.
struct Logged {
    std::string message;
    std::string context;
};

const std::string kGoodConfig = R"({"listconfigRow":[{"id":1,"value":60},{"id":2,"value":30}]})";
// Price ids 100, 101 and 110 all have a row in kGoodStrings, so the three documents load together
// without an error. In English, row 1 reads "$0.99" through either price column, which
// FailedReload relies on.
const std::string kGoodShop =
    R"({"listshopRow":[{"id":1,"price_cash_aos":100,"price_cash_ios":110},
                       {"id":2,"price_cash_aos":101,"price_cash_ios":110}]})";
const std::string kGoodStrings =
    R"({"liststringtableRow":[{"id":1,"Korean":"확인","English":"OK"},
                              {"id":100,"Korean":"₩1,200","English":"$0.99"},
                              {"id":101,"Korean":"₩3,900","English":"$2.99"},
                              {"id":110,"Korean":"₩1,500","English":"$0.99"}]})";

class TableTest : public Testing::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        // Keeps errors and drops other log types, so an empty list means no error was logged, not
        // that nothing was logged.
        Debug::SetConsoleSink([this](LogType type, const std::string& message, const std::string& context) {
            if (type == LogType::Error) logged.push_back({message, context});
        });
        LocalizationManager::Instance().ResetForTesting();
        // Set after the reset, because the expected labels such as "OK" and "$0.99" come from the
        // English column.
        LocalizationManager::Instance().SetCurrentLanuage(SystemLanguage::English);
        tables = TableManager::Instance();
    }
    void TearDown() override {
        // The installed source captures this fixture, so it must be gone before the fixture is
        // destroyed.
        TableManager::SetTextAssetSource(nullptr);
        LocalizationManager::Instance().ResetForTesting();
        HeadlessTest::TearDown();
    }

    // Serves the documents below instead of the built-in ones; a missing entry is a missing asset.
    void UseDocuments() {
        // The map is consulted at call time, so a test can edit documents between two loads
        // without installing the source again.
        TableManager::SetTextAssetSource([this](const std::string& name) -> std::optional<std::string> {
            // Counted before the lookup, so a request for a missing document counts too.
            ++reads[name];
            auto it = documents.find(name);
            if (it == documents.end()) return std::nullopt;
            return it->second;
        });
    }
    void UseGoodDocuments() {
        documents = {{"config", kGoodConfig}, {"shop", kGoodShop}, {"stringtable", kGoodStrings}};
        UseDocuments();
    }

    // Keeps list order, so comparing two results also catches rows that were reordered.
    template <class Row>
    static std::vector<int> Ids(const std::vector<Row>& rows) {
        std::vector<int> ids;
        for (const Row& row : rows) ids.push_back(row.id);
        return ids;
    }
    // The ids of all three tables, to see that a failed load changed nothing.
    std::vector<std::vector<int>> AllIds() const {
        return {Ids(tables->GetAllconfigRow()), Ids(tables->GetAllshopRow()),
                Ids(tables->GetAllstringtableRow())};
    }

    // Loads the good documents, then tries again with one table's document replaced: the
    // second load must fail, run no callback and keep every table as the first load left it.
    // What the failed load logged.
    std::vector<Logged> FailedReload(const std::string& table, const std::string& document) {
        UseGoodDocuments();
        // The null callback matters: a load with one would mark the manager complete, and the
        // second load would then return true without reading the bad document.
        EXPECT_TRUE(tables->LoadAllData(nullptr));
        const auto before = AllIds();
        // Leaves only the errors of the failed reload to be returned.
        logged.clear();

        documents[table] = document;
        bool completed = false;
        EXPECT_FALSE(tables->LoadAllData([&] { completed = true; }));
        EXPECT_FALSE(completed);
        EXPECT_FALSE(tables->isLoadComplete());
        EXPECT_EQ(AllIds(), before);
        // Follows the pointer from a shop row into the string table. Had the failed load replaced
        // the string rows but kept the shop rows, this pointer would be left without its target.
        const Table_shopRow* shopRow = tables->GetshopRow(1);
        EXPECT_TRUE(shopRow && shopRow->GetPriceCash() == "$0.99") << "references still point at live rows";
        // Hands the errors out and empties the list, so the next case of a loop starts from
        // nothing.
        return std::exchange(logged, {});
    }

    TableManager* tables = nullptr;
    std::map<std::string, std::string> documents;
    // Requests per document name. Reading a name that was not requested inserts it with 0, which
    // is what the checks for "no read" compare against.
    std::map<std::string, int> reads;
    std::vector<Logged> logged;
};

TEST_F(TableTest, TheBuiltInTablesLoadIndexedByIdAndRunTheCallbackOnce) {
    int completed = 0;
    EXPECT_TRUE(tables->LoadAllData([&] { ++completed; }));
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(tables->isLoadComplete());
    // The stored callback is released once it has run, so a later OnComplete has nothing to call.
    EXPECT_FALSE(tables->delegateLoadComplete);

    ASSERT_NE(tables->GetconfigRow(Table_configRow::TARGET_FRAME), nullptr);
    EXPECT_EQ(tables->GetconfigRow(Table_configRow::TARGET_FRAME)->value, 60);
    ASSERT_NE(tables->GetconfigRow(Table_configRow::LOW_FRAME), nullptr);
    for (auto [id, english] :
         std::vector<std::pair<int, std::string>>{{Table_stringtableRow::OK, "OK"},
                                                  {Table_stringtableRow::CANCEL, "Cancel"},
                                                  {Table_stringtableRow::RETRY, "Retry"}}) {
        const Table_stringtableRow* row = tables->GetstringtableRow(id);
        ASSERT_NE(row, nullptr) << id;
        EXPECT_EQ(row->GetLocalString(), english);
        EXPECT_FALSE(row->Korean.empty()) << id;
    }
    // Every shop row names price labels that exist.
    const std::vector<Table_shopRow> shop = tables->GetAllshopRow();
    ASSERT_FALSE(shop.empty());
    for (const Table_shopRow& row : shop) {
        ASSERT_NE(row.price_cash_aos_ref, nullptr) << row.id;
        ASSERT_NE(row.price_cash_ios_ref, nullptr) << row.id;
        // A non-null pointer alone would not show that the right row was linked; its id must equal
        // the number in the column.
        EXPECT_EQ(row.price_cash_aos_ref->id, row.price_cash_aos);
        EXPECT_FALSE(row.GetPriceCash().empty());
    }
    // The lists keep file order and the maps point into them.
    const Table_stringtable& strings = tables->Getstringtable();
    // Equal sizes plus the loop below prove a one-to-one index: each row is found under its id and
    // the map holds no extra entries.
    ASSERT_EQ(strings.dicstringtableRow.size(), strings.liststringtableRow.size());
    // The map's values are positions in the list: the row at index i must be stored as i under its
    // own id. An id missing from the map makes at() throw, which fails the test.
    for (std::size_t i = 0; i < strings.liststringtableRow.size(); ++i)
        EXPECT_EQ(strings.dicstringtableRow.at(strings.liststringtableRow[i].id), i);
    // The streamed part is evaluated only when the expectation fails, and then the list has a
    // front element.
    EXPECT_TRUE(logged.empty()) << logged.front().message;
}

TEST_F(TableTest, ALoadAfterCompletionReadsNothingAndNeverRunsItsCallback) {
    UseGoodDocuments();
    ASSERT_TRUE(tables->LoadAllData([] {}));
    int second = 0;
    EXPECT_TRUE(tables->LoadAllData([&] { ++second; }));
    // Would run the second callback if the early return had stored it; the count staying 0 shows
    // that it was dropped.
    tables->OnComplete();
    EXPECT_EQ(second, 0);
    EXPECT_EQ(reads["config"], 1);
    EXPECT_FALSE(tables->delegateLoadComplete);
}

// Completion is tied to having a callback. Without one the rows are usable, but isLoadComplete
// stays false, so the next load reads the documents again and replaces the rows.
TEST_F(TableTest, ALoadWithoutCallbackLoadsButDoesNotCompleteSoTheNextLoadReadsAgain) {
    UseGoodDocuments();
    EXPECT_TRUE(tables->LoadAllData(nullptr));
    EXPECT_FALSE(tables->isLoadComplete());
    ASSERT_NE(tables->GetconfigRow(1), nullptr);

    // A value other than the 60 loaded first, so the check below can tell new rows from old ones.
    documents["config"] = R"({"listconfigRow":[{"id":1,"value":45}]})";
    int completed = 0;
    EXPECT_TRUE(tables->LoadAllData([&] { ++completed; }));
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(tables->isLoadComplete());
    EXPECT_EQ(tables->GetconfigRow(1)->value, 45);
    EXPECT_EQ(reads["config"], 2);
}

TEST_F(TableTest, LookupsLogForIdZeroAndMissingIdsButNeverForEmpty) {
    // Includes a row with id 0, so that logging for the id itself can be told apart from logging
    // for a row that is not there.
    documents = {{"config", R"({"listconfigRow":[{"id":0,"value":5},{"id":1,"value":60}]})"},
                 {"shop", kGoodShop},
                 {"stringtable", kGoodStrings}};
    UseDocuments();
    ASSERT_TRUE(tables->LoadAllData([] {}));
    ASSERT_TRUE(logged.empty());

    EXPECT_EQ(tables->GetconfigRow(TableManager::EMPTY), nullptr);
    EXPECT_EQ(tables->GetshopRow(TableManager::EMPTY), nullptr);
    EXPECT_TRUE(logged.empty()) << "EMPTY stands for no row and never logs";

    // Id 0 logs even though the row exists, and still hands it out.
    const Table_configRow* zero = tables->GetconfigRow(0);
    ASSERT_NE(zero, nullptr);
    EXPECT_EQ(zero->value, 5);
    ASSERT_EQ(logged.size(), 1u);
    // rfind with position 0 can match only at the start, making this a "starts with" test. The
    // stack trace that follows is not compared in full.
    EXPECT_EQ(logged[0].message.rfind("Table_config is null [ id = 0, \nStackTraceInfo\n", 0), 0u)
        << logged[0].message;
    EXPECT_NE(logged[0].message.find("TestBody()"), std::string::npos) << "names the caller";

    logged.clear();
    EXPECT_EQ(tables->GetconfigRow(7), nullptr);
    EXPECT_EQ(tables->GetshopRow(0), nullptr);
    EXPECT_EQ(tables->GetstringtableRow(99), nullptr);
    const std::vector<std::string> prefixes{"Table_config is null [ id = 7, \nStackTraceInfo\n",
                                            "Table_shop is null [ id = 0, \nStackTraceInfo\n",
                                            "Table_stringtable is null [ id = 99, \nStackTraceInfo\n"};
    // Stops here on a mismatch, because the loop would index past the end of a shorter list.
    ASSERT_EQ(logged.size(), prefixes.size());
    for (std::size_t i = 0; i < prefixes.size(); ++i)
        EXPECT_EQ(logged[i].message.rfind(prefixes[i], 0), 0u) << logged[i].message;
}

TEST_F(TableTest, ADuplicateIdStopsTheLoadAndKeepsTheTablesLoadedBefore) {
    struct Case {
        const char* table;
        std::string document;
        std::string error;
    };
    // The config case repeats id 3 at positions 0 and 2 with id 4 between them, so a check of
    // neighbouring rows alone would miss it.
    const std::vector<Case> cases{
        {"config", R"({"listconfigRow":[{"id":3,"value":1},{"id":4,"value":1},{"id":3,"value":2}]})",
         "[configRow] class have same id = 3"},
        {"shop", R"({"listshopRow":[{"id":2,"price_cash_aos":100},{"id":2,"price_cash_aos":101}]})",
         "[shopRow] class have same id = 2"},
        {"stringtable",
         R"({"liststringtableRow":[{"id":5,"Korean":"가","English":"a"},{"id":5,"Korean":"나","English":"b"}]})",
         "[stringtableRow] class have same id = 5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        const std::vector<Logged> errors = FailedReload(c.table, c.document);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].message, c.error);
    }
}

TEST_F(TableTest, AMalformedDocumentIsNamedWithItsRowAndLosesNothing) {
    struct Case {
        const char* table;
        std::string document;
        std::string where;  // part of the logged context
    };
    // The cases go from the outside in: unreadable text, wrong root, missing or mistyped array,
    // bad row, bad field. Row numbers count from 0, so [1] is the second row. The "(id 1)" part
    // appears once the id has been read; when "id" itself is bad, the position alone names the
    // row. 3000000000 is rejected because a signed 32-bit number ends at 2147483647.
    const std::vector<Case> cases{
        {"config", R"({"listconfigRow":[{"id":1,"value":60},)", "not valid JSON"},
        {"config", R"([{"id":1,"value":60}])", "the document is not a JSON object"},
        {"shop", R"({"listShopRow":[]})", "the document has no array \"listshopRow\""},
        {"shop", R"({"listshopRow":{"id":1}})", "the document has no array \"listshopRow\""},
        {"stringtable", R"({"liststringtableRow":[{"id":1,"Korean":"a","English":"a"},7]})",
         "liststringtableRow[1] is not a JSON object"},
        {"config", R"({"listconfigRow":[{"id":1,"value":60},{"id":"2","value":30}]})",
         "listconfigRow[1]: \"id\" is not a 32-bit whole number"},
        {"config", R"({"listconfigRow":[{"id":1,"value":3000000000}]})",
         "listconfigRow[0] (id 1): \"value\" is not a 32-bit whole number"},
        {"config", R"({"listconfigRow":[{"id":1,"value":1.5}]})", "listconfigRow[0] (id 1): \"value\""},
        {"stringtable", R"({"liststringtableRow":[{"id":4,"Korean":4,"English":"four"}]})",
         "liststringtableRow[0] (id 4): \"Korean\" is not a text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.document);
        const std::vector<Logged> errors = FailedReload(c.table, c.document);
        ASSERT_EQ(errors.size(), 1u);
        // The headline depends only on the table name; what tells the cases apart is in the
        // context.
        EXPECT_EQ(errors[0].message,
                  std::string(c.table) + ".json  Parse error[" + TableManager::JSON_VALIDATOR_URL + "]");
        EXPECT_NE(errors[0].context.find(c.where), std::string::npos) << errors[0].context;
    }
}

TEST_F(TableTest, AMissingDocumentLogsTxtJsonIsNullAndStopsTheLoad) {
    UseGoodDocuments();
    // Config and stringtable stay valid, so the empty config table at the end shows that a load
    // publishes its rows together or not at all.
    documents.erase("shop");
    bool completed = false;
    EXPECT_FALSE(tables->LoadAllData([&] { completed = true; }));
    EXPECT_FALSE(completed);
    EXPECT_FALSE(tables->isLoadComplete());
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0].message, "txtJson is null");
    EXPECT_NE(logged[0].context.find("jsontable/shop"), std::string::npos);
    EXPECT_EQ(tables->GetAllconfigRow().size(), 0u) << "nothing of the half-read load is kept";
}

TEST_F(TableTest, KeysMatchExactlyAndUnknownKeysAreIgnored) {
    UseGoodDocuments();
    // The row differs from a good one by the capital in "Value" and by two extra keys. The
    // unmatched field keeps its default of 0, and neither the row's "note" nor the top-level
    // "comment" causes an error.
    documents["config"] = R"({"listconfigRow":[{"id":1,"Value":9,"note":"tuned by hand"}],"comment":"x"})";
    ASSERT_TRUE(tables->LoadAllData([] {}));
    ASSERT_NE(tables->GetconfigRow(1), nullptr);
    EXPECT_EQ(tables->GetconfigRow(1)->value, 0) << "\"Value\" is not \"value\"";
    EXPECT_TRUE(logged.empty());
}

TEST_F(TableTest, AShopPriceWithoutAStringRowLogsDuringLoadAndKeepsAnEmptyReference) {
    UseGoodDocuments();
    // Id 999 has no string row while 110 has one, so exactly one of the two references fails and
    // one error is expected.
    documents["shop"] = R"({"listshopRow":[{"id":1,"price_cash_aos":999,"price_cash_ios":110}]})";
    bool completed = false;
    EXPECT_TRUE(tables->LoadAllData([&] { completed = true; }));
    EXPECT_TRUE(completed) << "a missing reference does not stop the load";
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0].message.rfind("Table_stringtable is null [ id = 999, \nStackTraceInfo\n", 0), 0u);
    const Table_shopRow* row = tables->GetshopRow(1);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->price_cash_aos_ref, nullptr);
    ASSERT_NE(row->price_cash_ios_ref, nullptr);
    EXPECT_EQ(row->price_cash_ios_ref->English, "$0.99");
    // The other column resolved to "$0.99", so the empty text shows that the price is read from
    // price_cash_aos in this environment, with no fallback to the other reference.
    EXPECT_EQ(row->GetPriceCash(), "");
}

TEST_F(TableTest, LoadDataParsesOneTableWithoutIndexingIt) {
    UseGoodDocuments();
    std::optional<Table_config> config = tables->LoadData<Table_config>();
    ASSERT_TRUE(config.has_value());
    EXPECT_EQ(Ids(config->listconfigRow), (std::vector<int>{1, 2}));
    // The lists are filled by parsing and the map by the later indexing step of a full load, so it
    // is still empty here.
    EXPECT_TRUE(config->dicconfigRow.empty());
    EXPECT_EQ(reads["config"], 1);
    EXPECT_EQ(reads["shop"], 0);
}

}  // namespace
}  // namespace Quorvane
