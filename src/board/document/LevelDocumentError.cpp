/*
 * Joins field, item kind, index, place and message into one line; the index needs a kind, and the
 * place needs both coordinates non-negative.
 */
#include "board/document/LevelDocumentError.h"

namespace Quorvane {

std::string LevelDocumentError::ToString() const {
    std::string text = field;
    if (!itemKind.empty()) {
        text += ' ';
        text += itemKind;
        if (index >= 0) text += ' ' + std::to_string(index);
    }
    if (column >= 0 && row >= 0) {
        text += " (column " + std::to_string(column) + ", row " + std::to_string(row) + ")";
    }
    text += ": ";
    text += message;
    return text;
}

}  // namespace Quorvane
