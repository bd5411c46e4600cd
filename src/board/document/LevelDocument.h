#pragma once
// Reading a whole level document, strictly: every field is checked before anything is built, and
// a document with any fault is refused with its first error, which says where and what (the review
// below lists every one). A document that
// passes parses exactly as the game's lenient readers read it, so the board never starts half-built.
//
//   ParseLevelDocument(json text)       the built-in level files
//   ParseLevelDocumentJson(json value)  a record inside a larger reply (the level server's packets)
//   ParseLevelDocument(PacketGameInfo)  a record that has already been mapped from JSON
//
// Neither throws nor logs; LevelProperty::Validate is the same check for callers that only need a
// yes or no.
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "board/document/BoardLayout.h"
#include "board/document/LevelDocumentError.h"
#include "board/document/LevelRecords.h"
#include "board/document/PacketGameInfo.h"

namespace Quorvane {

// Everything a level document says, parsed; positions are board positions.
struct ParsedLevelDocument {
    PacketGameInfo info;
    DropData drop;
    std::vector<LevelGoal> goals;  // in document order
    SystemData system;             // conveyors, rotating squares, moving cells
    std::vector<BiscuitData> biscuits;
    BoardLayout board;
    // The places where the document relies on the lenient reading (a number that does not parse
    // read as 0, an unknown goal code read as None, an unknown conveyor letter read as no step).
    std::vector<LevelDocumentError> warnings;

    friend bool operator==(const ParsedLevelDocument&, const ParsedLevelDocument&) = default;
};

// Either the parsed level or the reason it was refused.
class LevelDocumentResult {
public:
    LevelDocumentResult(ParsedLevelDocument document) : value_(std::move(document)) {}
    LevelDocumentResult(LevelDocumentError error) : value_(std::move(error)) {}

    bool IsOk() const { return std::holds_alternative<ParsedLevelDocument>(value_); }
    explicit operator bool() const { return IsOk(); }

    // Only when IsOk().
    const ParsedLevelDocument& Value() const& { return std::get<ParsedLevelDocument>(value_); }
    // By value, so that a reference to a temporary result's value cannot dangle.
    ParsedLevelDocument Value() && { return std::get<ParsedLevelDocument>(std::move(value_)); }
    // Only when !IsOk().
    const LevelDocumentError& Error() const& { return std::get<LevelDocumentError>(value_); }
    LevelDocumentError Error() && { return std::get<LevelDocumentError>(std::move(value_)); }

private:
    std::variant<ParsedLevelDocument, LevelDocumentError> value_;
};

// The JSON text of one level file: one object with the keys of PacketGameInfo. Required: move_cnt,
// clear_condition, drop_data and board_data; the others may be missing (or null); every key that is
// present must have its JSON type (numbers whole and within 32 bits). Other keys are ignored.
LevelDocumentResult ParseLevelDocument(std::string_view jsonText);
LevelDocumentResult ParseLevelDocumentJson(const nlohmann::json& document);

// A mapped record; a missing key shows as its default here, so an empty required text or a move
// count below 1 is refused as missing.
LevelDocumentResult ParseLevelDocument(const PacketGameInfo& info);

// The reading itself: every fault goes to `problems`; the result is what the lenient reading makes
// of the record (complete only when `problems` holds no error).
ParsedLevelDocument ReadLevelDocument(const PacketGameInfo& info, DocumentProblems& problems);

// Everything wrong with a document, for a level designer: every error (any one refuses the
// document) and every warning, in the order met. A field of the wrong JSON type is told once and the
// other fields are still read; a rule between fields is checked when the fields it needs read well. `match3 --check-level` prints these.
struct LevelDocumentReview {
    std::vector<LevelDocumentError> errors;
    std::vector<LevelDocumentError> warnings;
    size_t errorCount = 0;  // all met, also those past the ones kept
    size_t warningCount = 0;
};
LevelDocumentReview ReviewLevelDocument(std::string_view jsonText);

}  // namespace Quorvane
