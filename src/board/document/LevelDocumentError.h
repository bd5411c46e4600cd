#pragma once
// What is wrong with a level document, said precisely enough for a level designer to find it:
// the field, the item inside it (a board token with its column and row, a goal, a conveyor path,
// ...) and the fault.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Quorvane {

struct LevelDocumentError {
    std::string field;     // the document key ("board_data"), or "document" for the JSON itself
    std::string itemKind;  // "token", "goal", "item", "conveyor path", ...; empty for the whole field
    int32_t index = -1;    // which item of that kind, from 0; -1 for the whole field
    int32_t column = -1;   // document column of the item, -1 when it has none
    int32_t row = -1;      // document row of the item (counted from the top), -1 when it has none
    std::string message;   // what is wrong

    // One line, e.g. "board_data token 12 (column 1, row 3): two occupants in one cell: BA, BG".
    std::string ToString() const;

    friend bool operator==(const LevelDocumentError&, const LevelDocumentError&) = default;
};

// Collects the faults the parsers meet while they read. The parsers always read a document the
// lenient way the game plays it (a number that does not parse is 0, an unknown goal code is None,
// an unknown conveyor letter moves nothing, unknown parts are skipped); a strict caller passes one
// of these and refuses the document when it holds an error.
//
// Errors are what the board cannot be built or played from safely; warnings are places where the
// document relies on the lenient reading, which the game accepts with the values said above.
// Every error and warning is kept, in the order met (up to kMaxKept of each; the rest are counted).
class DocumentProblems {
public:
    static constexpr size_t kMaxKept = 200;

    void Report(LevelDocumentError error) { Keep(errors_, errorCount_, std::move(error)); }
    void Warn(LevelDocumentError warning) { Keep(warnings_, warningCount_, std::move(warning)); }

    bool HasError() const { return errorCount_ > 0; }
    // The first error, which refuses the document.
    std::optional<LevelDocumentError> First() const {
        if (errors_.empty()) return std::nullopt;
        return errors_.front();
    }
    const std::vector<LevelDocumentError>& Errors() const { return errors_; }
    const std::vector<LevelDocumentError>& Warnings() const { return warnings_; }
    // All met, including those past kMaxKept.
    size_t ErrorCount() const { return errorCount_; }
    size_t WarningCount() const { return warningCount_; }

private:
    static void Keep(std::vector<LevelDocumentError>& list, size_t& count, LevelDocumentError item) {
        ++count;
        if (list.size() < kMaxKept) list.push_back(std::move(item));
    }

    std::vector<LevelDocumentError> errors_;
    std::vector<LevelDocumentError> warnings_;
    size_t errorCount_ = 0;
    size_t warningCount_ = 0;
};

}  // namespace Quorvane
