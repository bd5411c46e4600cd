#pragma once
// Reading "X.Y" positions of the decoration records and naming positions in error texts. Shared by
// the system_data and mission_data parsers and the document checks.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "board/document/LevelDocumentError.h"
#include "board/model/BoardPosition.h"

namespace Quorvane::LevelPositions {

// Where an error is: the field, the kind of record and its index; the parsers add the position.
struct ErrorSite {
    const char* field;
    const char* itemKind;
    int32_t index;
};

// Reports a fault of the record at `site`, at the document position `documentPos` when known.
void Report(DocumentProblems* problems, const ErrorSite& site, std::string message,
            std::optional<BoardPosition> documentPos = std::nullopt);
// The same for a place the game reads leniently (a number that does not parse, read as 0).
void Warn(DocumentProblems* problems, const ErrorSite& site, std::string message,
          std::optional<BoardPosition> documentPos = std::nullopt);

// "X.Y" as a document position (x, document row). A position without its "." is an error; a
// number that does not parse reads as 0 with a warning.
BoardPosition ReadDocumentPosition(std::string_view text, DocumentProblems* problems, const ErrorSite& site);

// A comma-separated list of "X.Y".
std::vector<BoardPosition> ReadDocumentPositions(std::string_view text, DocumentProblems* problems,
                                                 const ErrorSite& site);

// The board position of a document position (rows turned).
BoardPosition ToBoard(BoardPosition documentPos);
// And back, for error texts.
BoardPosition ToDocument(BoardPosition boardPos);

// "column 3, row 2" for a board position, in the document's terms.
std::string Describe(BoardPosition boardPos);

// A numeric field of a record; one that does not parse is 0, with a warning.
int32_t ReadNumberField(std::string_view text, const char* what, DocumentProblems* problems,
                        const ErrorSite& site, std::optional<BoardPosition> documentPos);

// One "POSITIONS:A:B" record of the moving-cell and biscuit groups: the cells it names, in document
// positions, and its two numbers.
struct PositionsRecord {
    std::vector<BoardPosition> documentPositions;
    std::optional<BoardPosition> first;  // where errors about the record are placed
    int32_t a = 0;
    int32_t b = 0;
};
// Reads a record; `form` names its layout in the error ("POSITIONS:DIR:DIST"), `aName` and `bName`
// its numbers. A record of the wrong number of fields is an error; one with fewer than three gives
// nothing.
std::optional<PositionsRecord> ReadPositionsRecord(std::string_view text, const char* form, const char* aName,
                                                   const char* bName, DocumentProblems* problems,
                                                   const ErrorSite& site);

}  // namespace Quorvane::LevelPositions
