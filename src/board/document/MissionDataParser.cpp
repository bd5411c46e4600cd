#include "board/document/MissionDataParser.h"

#include "board/document/LevelPositions.h"
#include "board/document/LevelText.h"

namespace Quorvane {
namespace {

using LevelPositions::ErrorSite;
constexpr const char* kField = "mission_data";

void ReadBiscuits(std::string_view value, int32_t& group, std::vector<BiscuitData>& biscuits,
                  DocumentProblems* problems) {
    for (const std::string_view text : LevelText::Split(value, '-')) {
        const ErrorSite site{kField, "biscuit group", group++};
        const auto parts = LevelText::Split(text, ':');
        if (parts.size() != 3) {
            LevelPositions::Report(problems, site, LevelText::Quote(text) + " is not POSITIONS:O:M");
            if (parts.size() < 3) continue;
        }
        const auto docs = LevelPositions::ReadDocumentPositions(parts[0], problems, site);
        const std::optional<BoardPosition> docFirst =
            docs.empty() ? std::nullopt : std::optional<BoardPosition>(docs.front());
        const int32_t o = LevelPositions::ReadNumberField(parts[1], "orientation", problems, site, docFirst);
        const int32_t m =
            LevelPositions::ReadNumberField(parts[2], "magnification", problems, site, docFirst);
        if (m < 1 || m > kMaxBiscuitMagnification) {
            LevelPositions::Report(problems, site,
                                   "magnification " + std::to_string(m) + " is out of range 1-" +
                                       std::to_string(kMaxBiscuitMagnification),
                                   docFirst);
        }
        for (const BoardPosition doc : docs) {
            const BoardPosition pos = LevelPositions::ToBoard(doc);
            biscuits.push_back({pos.x, pos.y, o == 1, m});
        }
    }
}

}  // namespace

std::vector<BiscuitData> ParseMissionData(std::string_view text, DocumentProblems* problems) {
    std::vector<BiscuitData> biscuits;
    if (text.empty()) return biscuits;
    int32_t index = 0;
    int32_t group = 0;
    for (const LevelText::Section& section : LevelText::SplitSections(text)) {
        const int32_t sectionIndex = index++;
        if (section.kind != 'C') continue;
        if (!section.hasValue) {
            if (problems) {
                problems->Report({kField, "section", sectionIndex, -1, -1,
                                  LevelText::Quote(section.text) + " has no \"=\" before its records"});
            }
            continue;
        }
        ReadBiscuits(section.value, group, biscuits, problems);
    }
    return biscuits;
}

}  // namespace Quorvane
