#pragma once
// What is wrong with a level document, said precisely enough for a level designer to find it:
// the field, the item inside it (a board token with its column and row, a goal, a conveyor path,
// ...) and the fault.
#include <cstdint>
#include <optional>
#include <string>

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
};

// Collects the faults the parsers meet while they read. The parsers always read a document the
// lenient way (a number that does not parse is 0, unknown parts are skipped); a strict caller passes
// one of these and refuses the document when it holds an error. Only the first fault is kept.
class DocumentProblems {
public:
    void Report(LevelDocumentError error) {
        if (!first_) first_ = std::move(error);
    }
    bool HasError() const { return first_.has_value(); }
    const std::optional<LevelDocumentError>& First() const { return first_; }

private:
    std::optional<LevelDocumentError> first_;
};

}  // namespace Quorvane
