/*
 * Reviews level files one after another and prints the findings, going on to the next file after a
 * bad one. A file that was read ends with a summary line, while an unreadable one gets only its
 * error line. Errors from either path decide the exit status.
 */
#include "app/headless/CheckLevel.h"

#include <string>

#include "board/document/LevelFile.h"
#include "board/document/LevelDocument.h"

namespace Quorvane::App {
namespace {

// Adds a plain "s" unless n is 1, so 0 gives "0 errors"; `what` must be a word with that plural.
std::string Count(size_t n, const char* what) {
    return std::to_string(n) + " " + what + (n == 1 ? "" : "s");
}

}  // namespace

int CheckLevelFiles(const std::vector<std::filesystem::path>& files, std::ostream& out) {
    bool anyError = false;
    for (const std::filesystem::path& file : files) {
        const std::string name = file.string();
        const LevelFileRead read = ReadLevelFile(file);
        if (!read.text) {
            out << name << ": error: " << read.error << '\n';
            anyError = true;
            continue;
        }
        const LevelDocumentReview review = ReviewLevelDocument(*read.text);
        for (const LevelDocumentError& error : review.errors) out << name << ": error: " << error.ToString() << '\n';
        for (const LevelDocumentError& warning : review.warnings)
            out << name << ": warning: " << warning.ToString() << '\n';
        // The counts may exceed the lists: 60 errors counted, 50 listed and no warnings leave 10
        // unlisted.
        const size_t unlisted = review.errorCount + review.warningCount - review.errors.size() - review.warnings.size();
        if (unlisted > 0) out << name << ": " << Count(unlisted, "more problem") << " not listed\n";
        if (review.errorCount == 0 && review.warningCount == 0) {
            out << name << ": ok\n";
        } else {
            out << name << ": " << Count(review.errorCount, "error") << ", " << Count(review.warningCount, "warning")
                << (review.errorCount > 0 ? " (refused)" : " (accepted)") << '\n';
        }
        // Warnings alone do not change the exit status.
        anyError = anyError || review.errorCount > 0;
    }
    return anyError ? 2 : 0;
}

}  // namespace Quorvane::App
