/*
 * Turns the mission_data text into one flat list of biscuits. ParseMissionData picks the C
 * sections and hands each value to ReadBiscuits, which reads its groups and appends an entry for
 * each position. The group counter lives in ParseMissionData and is passed by reference, so the
 * numbering in messages runs on from one C section to the next.
 */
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
        // The number is used up before the record is read, so a group that is skipped still counts
        // and later messages keep their place.
        const ErrorSite site{kField, "biscuit group", group++};
        const auto record = LevelPositions::ReadPositionsRecord(text, "POSITIONS:O:M", "orientation",
                                                                "magnification", problems, site);
        if (!record) continue;
        const int32_t o = record->a;
        const int32_t m = record->b;
        // Reported but not dropped: a group with magnification 13 still adds its biscuits, with m
        // left at 13.
        if (m < 1 || m > kMaxBiscuitMagnification) {
            LevelPositions::Report(problems, site,
                                   "magnification " + std::to_string(m) + " is out of range 1-" +
                                       std::to_string(kMaxBiscuitMagnification),
                                   record->first);
        }
        for (const BoardPosition doc : record->documentPositions) {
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
        // Counts sections of other kinds too, so the index is the place in the whole text.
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
