/*
 * Turns position text and colon-separated records into numbers while noting each fault at the
 * place it concerns. ReadPositionsRecord splits a record, hands its first field to
 * ReadDocumentPositions and the next two to ReadNumberField, placing number warnings at the first
 * cell read. Reading goes on after a fault when enough fields remain, so one pass can gather
 * several. The problems pointer may be null: the values returned are the same and nothing is
 * recorded.
 */
#include "board/document/LevelPositions.h"

#include "board/document/LevelText.h"

namespace Quorvane::LevelPositions {

namespace {
// Column and row stay -1 without a position, so ToString leaves the place out.
LevelDocumentError At(const ErrorSite& site, std::string message, std::optional<BoardPosition> documentPos) {
    LevelDocumentError error{site.field, site.itemKind, site.index, -1, -1, std::move(message)};
    if (documentPos) {
        error.column = documentPos->x;
        error.row = documentPos->y;
    }
    return error;
}
}  // namespace

void Report(DocumentProblems* problems, const ErrorSite& site, std::string message,
            std::optional<BoardPosition> documentPos) {
    if (problems) problems->Report(At(site, std::move(message), documentPos));
}

void Warn(DocumentProblems* problems, const ErrorSite& site, std::string message,
          std::optional<BoardPosition> documentPos) {
    if (problems) problems->Warn(At(site, std::move(message), documentPos));
}

BoardPosition ReadDocumentPosition(std::string_view text, DocumentProblems* problems, const ErrorSite& site) {
    const auto parts = LevelText::Split(text, '.');
    if (problems && parts.size() != 2) {
        Report(problems, site, "position " + LevelText::Quote(text) + " is not X.Y");
    }
    // Split returns at least one piece, so parts[0] exists even for empty text. "3" is an error
    // yet still reads as (3, 0), and "1.2.3" reads as (1, 2).
    const auto x = LevelText::ParseNumber(parts[0]);
    const auto y = parts.size() > 1 ? LevelText::ParseNumber(parts[1]) : std::nullopt;
    // Asking for exactly two parts keeps a misshapen position, already reported above, from also
    // drawing a warning.
    if (problems && parts.size() == 2 && (!x || !y)) {
        Warn(problems, site, "position " + LevelText::Quote(text) + " is not two numbers X.Y; read as " +
                                 std::to_string(x.value_or(0)) + "." + std::to_string(y.value_or(0)));
    }
    return {x.value_or(0), y.value_or(0)};
}

std::vector<BoardPosition> ReadDocumentPositions(std::string_view text, DocumentProblems* problems,
                                                 const ErrorSite& site) {
    std::vector<BoardPosition> positions;
    // Without this return, Split would give one empty piece and the list would hold a made-up (0,
    // 0).
    if (text.empty()) {
        Report(problems, site, "no position");
        return positions;
    }
    for (const std::string_view piece : LevelText::Split(text, ',')) {
        positions.push_back(ReadDocumentPosition(piece, problems, site));
    }
    return positions;
}

BoardPosition ToBoard(BoardPosition documentPos) {
    return {documentPos.x, LevelText::BoardRowOf(documentPos.y)};
}
// Within the int32 limits the row turn is its own inverse: with a height of 9, row 2 becomes 6 and
// 6 becomes 2 again.
BoardPosition ToDocument(BoardPosition boardPos) {
    return {boardPos.x, LevelText::BoardRowOf(boardPos.y)};
}

std::string Describe(BoardPosition boardPos) {
    const BoardPosition doc = ToDocument(boardPos);
    return "column " + std::to_string(doc.x) + ", row " + std::to_string(doc.y);
}

int32_t ReadNumberField(std::string_view text, const char* what, DocumentProblems* problems,
                        const ErrorSite& site, std::optional<BoardPosition> documentPos) {
    const auto number = LevelText::ParseNumber(text);
    if (!number && problems) {
        Warn(problems, site, std::string(what) + " " + LevelText::Quote(text) + " is not a number; read as 0",
             documentPos);
    }
    return number.value_or(0);
}

std::optional<PositionsRecord> ReadPositionsRecord(std::string_view text, const char* form, const char* aName,
                                                   const char* bName, DocumentProblems* problems,
                                                   const ErrorSite& site) {
    const auto parts = LevelText::Split(text, ':');
    if (parts.size() != 3) {
        Report(problems, site, LevelText::Quote(text) + " is not " + form);
        // Extra fields are reported but ignored: "1.2:3:4:5" still gives its cell and the numbers
        // 3 and 4. With fewer than three, parts[2] would not exist.
        if (parts.size() < 3) return std::nullopt;
    }
    PositionsRecord record;
    record.documentPositions = ReadDocumentPositions(parts[0], problems, site);
    if (!record.documentPositions.empty()) record.first = record.documentPositions.front();
    record.a = ReadNumberField(parts[1], aName, problems, site, record.first);
    record.b = ReadNumberField(parts[2], bName, problems, site, record.first);
    return record;
}

}  // namespace Quorvane::LevelPositions
