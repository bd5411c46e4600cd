// libFuzzer target for the level document reader. Whatever the bytes, reading them must neither
// crash nor trip a sanitizer, and a document that is accepted must keep every promise the board
// builder relies on (cells where decorations go, goals to count, a board to fill). The input is
// read three ways: as a level file, as the text fields of one (taken from the JSON when it parses,
// else put into a small well-formed level, so mutations reach the text languages and the rules
// between them directly), and through the game's lenient reading, which must take anything.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "board/document/BoardDataParser.h"
#include "board/document/LevelDocument.h"
#include "board/document/LevelProperty.h"
#include "board/document/LevelText.h"

namespace {

using namespace Quorvane;

#define FUZZ_REQUIRE(condition)                                                                  \
    do {                                                                                         \
        if (!(condition)) {                                                                      \
            std::fprintf(stderr, "%s:%d: broken promise: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                        \
        }                                                                                        \
    } while (false)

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

// The text fields of the input. A JSON object gives its own fields. Any other input keeps the
// small level above and replaces one field of it with the rest of the input, so that short inputs
// reach the rules that need a well-formed board to get to. The first byte picks the field by its
// value mod 6 (so the digits work): 0 clear_condition, 1 drop_data, 2 board_data, 3 system_data,
// 4 mission_data, 5 as many of these five as the rest has lines.
PacketGameInfo FieldsOf(std::string_view input) {
    const nlohmann::json json = nlohmann::json::parse(input.begin(), input.end(), nullptr, false);
    if (json.is_object()) {
        PacketGameInfo info;
        const auto text = [&](const char* key, std::string& field) {
            if (const auto it = json.find(key); it != json.end() && it->is_string())
                field = it->get<std::string>();
        };
        text("clear_condition", info.clear_condition);
        text("drop_data", info.drop_data);
        text("board_data", info.board_data);
        text("system_data", info.system_data);
        text("mission_data", info.mission_data);
        if (const auto it = json.find("move_cnt"); it != json.end() && it->is_number_integer()) {
            const auto moves = it->get<int64_t>();
            info.move_cnt = moves >= INT32_MIN && moves <= INT32_MAX ? static_cast<int32_t>(moves) : 0;
        }
        return info;
    }
    PacketGameInfo info = BaseLevel();
    if (input.empty()) return info;
    std::string* fields[] = {&info.clear_condition, &info.drop_data, &info.board_data, &info.system_data,
                             &info.mission_data};
    const auto choice = static_cast<unsigned char>(input.front()) % (std::size(fields) + 1);
    const std::string_view rest = input.substr(1);
    if (choice < std::size(fields)) {
        *fields[choice] = std::string(rest);
        return info;
    }
    const auto lines = LevelText::Split(rest, '\n');
    for (size_t i = 0; i < lines.size() && i < std::size(fields); ++i) *fields[i] = std::string(lines[i]);
    return info;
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

    // The record reads the same again, from itself and from its JSON.
    const auto again = ParseLevelDocument(doc.info);
    FUZZ_REQUIRE(again.IsOk() && again.Value() == doc);
    // (A record built in code may hold bytes that are not UTF-8, which JSON cannot carry; the
    // reader takes them as it takes any other text.)
    std::string jsonText;
    try {
        jsonText = nlohmann::json(doc.info).dump();
    } catch (const nlohmann::json::type_error&) {
        jsonText.clear();
    }
    if (!jsonText.empty()) {
        const auto fromJson = ParseLevelDocument(jsonText);
        FUZZ_REQUIRE(fromJson.IsOk() && fromJson.Value() == doc);
    }

    // The game's lenient reading of an accepted document is exactly the strict one.
    LevelProperty level;
    level.SetLevelProperty(doc.info);
    FUZZ_REQUIRE(level.listConveyorDatas == doc.system.conveyors);
    FUZZ_REQUIRE(level.listRotationDatas == doc.system.rotations);
    FUZZ_REQUIRE(level.listMovementDatas == doc.system.movements);
    FUZZ_REQUIRE(level.listBiscuitDatas == doc.biscuits);
    FUZZ_REQUIRE(level.dropChipProb == doc.drop.dropChipProb);
    FUZZ_REQUIRE(level.listClearCondition.size() == doc.goals.size());
    FUZZ_REQUIRE(level.MoveCount() == doc.info.move_cnt);
    FUZZ_REQUIRE(ParseBoardData(doc.info.board_data) == doc.board);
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

    Check(ParseLevelDocument(input));

    const PacketGameInfo fields = FieldsOf(input);
    Check(ParseLevelDocument(fields));

    // Whatever the text, the lenient reading takes it, and the level can be emptied again.
    LevelProperty level;
    level.SetLevelProperty(fields);
    level.DecreaseMove();
    level.IncreaseMove();
    (void)level.IsClearAllCondition();
    (void)level.CanIGenerateToyMouse();
    level.ClearDatas();
    FUZZ_REQUIRE(level.listClearCondition.empty() && level.listConveyorDatas.empty());
    (void)ParseBoardData(fields.board_data).ColorGrid();
    return 0;
}
