// libFuzzer target for the level document reader. Whatever the bytes, reading them must neither
// crash nor trip a sanitizer, and a document that is accepted must keep every promise the board
// builder relies on (cells where decorations go, goals to count, a board to fill). Each input is
// read once, one of three ways: an input that starts as a JSON object is a level file; any other
// input is one text field put into a small well-formed level (so mutations reach the text
// languages and the rules between them directly), read strictly or through the game's lenient
// reading, which must take anything. The round trips of accepted documents (reading the record
// again, from its JSON, leniently) are the unit tests' business: here they would read every input
// several times over.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "board/document/BoardDataParser.h"
#include "board/document/LevelDocument.h"
#include "board/document/LevelProperty.h"

#include "FuzzRequire.h"

namespace {

using namespace Quorvane;

// A small level with room for decorations: 7 full columns, with holes at columns 5 and 6 of
// document row 4 where moving cells can go.
PacketGameInfo BaseLevel() {
    PacketGameInfo info;
    info.gid = 1;
    info.move_cnt = 20;
    info.powerup = 100;
    info.clear_condition = "BA.C1:10-YA:4";
    info.drop_data = "20,20,20,20,20,0,1,5";
    std::string board;
    for (int c = 0; c < 7; ++c) {
        for (int r = 0; r < BoardSize::height; ++r) {
            if (!board.empty()) board += '-';
            if (r == 4 && c >= 5) {
                board += "O";
            } else if (r == 0) {
                board += c == 3 ? "TA.S2:BA" : "TA.S1:BA";
            } else if (r == 8) {
                board += "TA.C1:YA:BA";
            } else {
                board += "TA:BA";
            }
        }
    }
    info.board_data = board;
    return info;
}

// A short input keeps the small level above and replaces one field of it with the rest of the
// input. The first byte picks the field by its value mod 6 (so the digits work): 0 clear_condition,
// 1 drop_data, 2 board_data, 3 system_data, 4 mission_data, 5 as many of these five as the rest has
// lines; and by (value / 6) mod 2 the reading: 0 strict, 1 lenient.
struct FieldInput {
    PacketGameInfo info;
    bool lenient = false;
};

FieldInput FieldsOf(std::string_view input) {
    static const PacketGameInfo base = BaseLevel();
    FieldInput out{base, false};
    if (input.empty()) return out;
    PacketGameInfo& info = out.info;
    std::string* fields[] = {&info.clear_condition, &info.drop_data, &info.board_data, &info.system_data,
                             &info.mission_data};
    const auto first = static_cast<unsigned char>(input.front());
    const auto choice = first % (std::size(fields) + 1);
    out.lenient = (first / (std::size(fields) + 1)) % 2 == 1;
    const std::string_view rest = input.substr(1);
    if (choice < std::size(fields)) {
        fields[choice]->assign(rest);
        return out;
    }
    size_t i = 0;
    for (size_t start = 0; i < std::size(fields) && start <= rest.size(); ++i) {
        const size_t end = std::min(rest.find('\n', start), rest.size());
        fields[i]->assign(rest.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

bool StartsAsJsonObject(std::string_view input) {
    const size_t first = input.find_first_not_of(" \t\r\n");
    return first != std::string_view::npos && input[first] == '{';
}

// What an accepted document promises the code that builds and plays it.
void CheckAccepted(const ParsedLevelDocument& doc) {
    const BoardLayout& board = doc.board;
    FUZZ_REQUIRE(!board.cells.empty());
    FUZZ_REQUIRE(board.tokenCount > 0 && board.tokenCount <= kMaxBoardTokens);
    FUZZ_REQUIRE(board.tokenCount % BoardSize::height == 0);
    for (const BoardCellData& cell : board.cells) {
        FUZZ_REQUIRE(IsInsideBoard(cell.pos));
        FUZZ_REQUIRE(board.FindCell(cell.pos) == &cell);
        FUZZ_REQUIRE(cell.chipColor >= kNoColorChip && cell.chipColor <= kColorChipCount);
        int occupants = cell.chipColor != kNoColorChip ? 1 : 0;
        for (const BoardElementData& element : cell.elements) {
            switch (element.type) {
                case BoardIngredient::GrassTile:
                    FUZZ_REQUIRE(element.level >= 1 && element.level <= 2);
                    break;
                case BoardIngredient::SpringJail:
                    FUZZ_REQUIRE(element.level >= 1 && element.level <= 3);
                    break;
                case BoardIngredient::Box:
                    FUZZ_REQUIRE(element.level >= 1 && element.level <= 5);
                    ++occupants;
                    break;
                default:
                    ++occupants;
                    break;
            }
        }
        FUZZ_REQUIRE(occupants <= 1);
        FUZZ_REQUIRE(cell.elements.size() <= 3);
    }

    FUZZ_REQUIRE(!doc.goals.empty());
    for (size_t i = 0; i < doc.goals.size(); ++i) {
        // A count that does not parse is read as 0 (with a warning): a goal met from the start.
        FUZZ_REQUIRE(doc.goals[i].conditionCount >= 0);
        for (size_t j = 0; j < i; ++j) FUZZ_REQUIRE(doc.goals[i].conditionType != doc.goals[j].conditionType);
    }
    int64_t weights = 0;
    for (const int32_t w : doc.drop.dropChipProb) {
        FUZZ_REQUIRE(w >= 0);
        weights += w;
    }
    FUZZ_REQUIRE(weights + doc.drop.dropToyMouseProb <= INT32_MAX);
    FUZZ_REQUIRE(weights > 0 || !board.DrawsColors());
    FUZZ_REQUIRE(doc.info.move_cnt >= 1);

    for (const ConveyorPath& path : doc.system.conveyors) {
        FUZZ_REQUIRE(!path.empty());
        for (const ConveyorData& tile : path) FUZZ_REQUIRE(board.HasCell(tile.Cur()));
    }
    for (const RotationData& square : doc.system.rotations) {
        FUZZ_REQUIRE(square.size >= 1);
        for (int i = 0; i < square.size; ++i) {
            for (int d = 0; d < square.size; ++d) FUZZ_REQUIRE(board.HasCell({square.x + i, square.y - d}));
        }
    }
    for (const MovementData& mover : doc.system.movements) {
        FUZZ_REQUIRE(board.HasCell({mover.x, mover.y}));
        const BoardPosition target =
            BoardPosition{mover.x, mover.y} + mover.distance * SideOffset(mover.direction);
        FUZZ_REQUIRE(IsInsideBoard(target));
    }
    for (const BiscuitData& biscuit : doc.biscuits) {
        FUZZ_REQUIRE(board.HasCell({biscuit.x, biscuit.y}));
        FUZZ_REQUIRE(biscuit.magnification >= 1);
    }

}

void CheckRefused(const LevelDocumentError& error) {
    FUZZ_REQUIRE(!error.field.empty());
    FUZZ_REQUIRE(!error.message.empty());
    FUZZ_REQUIRE(!error.ToString().empty());
}

void Check(const LevelDocumentResult& result) {
    if (result.IsOk()) {
        CheckAccepted(result.Value());
    } else {
        CheckRefused(result.Error());
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    if (StartsAsJsonObject(input)) {
        Check(ParseLevelDocument(input));
        return 0;
    }
    const FieldInput fields = FieldsOf(input);
    if (!fields.lenient) {
        Check(ParseLevelDocument(fields.info));
        return 0;
    }
    // Whatever the text, the lenient reading takes it, and the level can be emptied again.
    LevelProperty level;
    level.SetLevelProperty(fields.info);
    level.DecreaseMove();
    level.IncreaseMove();
    (void)level.IsClearAllCondition();
    (void)level.CanIGenerateToyMouse();
    level.ClearDatas();
    FUZZ_REQUIRE(level.listClearCondition.empty() && level.listConveyorDatas.empty());
    return 0;
}
