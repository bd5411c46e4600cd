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

}  // namespace Quorvane::LevelPositions
