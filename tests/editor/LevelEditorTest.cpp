// The level editor's document and commands, without a window: every shipped level round-trips byte
// for byte, painting writes the tokens the board reads, a stroke is one undo step, decorations are
// made from picked cells, and saving is refused while the game would refuse the level.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "board/document/BoardDataParser.h"
#include "board/document/LevelDocument.h"
#include "editor/LevelEditor.h"
#include "ScratchFolder.h"

namespace Quorvane::Editor {
namespace {

std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Two columns of plain cells: "TA" tokens, so that every paint shows in its token.
LevelModel TwoColumns() {
    std::string error;
    std::string board;
    for (int i = 0; i < 2 * kRows; ++i) board += (i ? "-" : "") + std::string(i % kRows == 0 ? "TA.S1:BA" : "TA:BA");
    auto model = LevelModel::Read(R"({"gid": 1, "clear_condition": "BA.C1:5", "move_cnt": 10, "drop_data": "20,20,20,20,20,20,0,0", "board_data": ")" +
                                      board + R"("})",
                                  error);
    EXPECT_TRUE(model) << error;
    return *model;
}

std::filesystem::path TempFile(const std::string& name) {
    return std::filesystem::path(::testing::TempDir()) / ("quorvane-editor-" + std::to_string(::getpid()) + "-" + name);
}

TEST(LevelEditor, EveryShippedLevelIsWrittenBackByteForByteAndItsCellsCanonicallyAsTheBoardReadsThem) {
    int documents = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(QUORVANE_SOURCE_DATA) / "LevelJson")) {
        if (entry.path().extension() != ".json") continue;
        ++documents;
        const std::string text = ReadFile(entry.path());
        std::string error;
        std::optional<LevelEditor> editor = LevelEditor::Open(entry.path(), error);
        ASSERT_TRUE(editor) << error;
        EXPECT_EQ(editor->model().Write(), text) << entry.path();
        // No error, and none of the designer's warnings either.
        EXPECT_TRUE(editor->issues().empty()) << entry.path() << ": " << editor->issues().front().message;
        EXPECT_FALSE(editor->dirty());

        // Every token rewritten from the editor's fields reads as the original does.
        LevelModel canonical = editor->model();
        for (EditorCell& cell : canonical.cells) {
            EXPECT_FALSE(cell.unreadable) << entry.path() << ": " << cell.readToken;
            cell.readToken.clear();
        }
        BoardLayout original = ParseBoardData(editor->model().BoardData());
        BoardLayout rewritten = ParseBoardData(canonical.BoardData());
        EXPECT_EQ(rewritten, original) << entry.path() << "\n" << canonical.BoardData();
    }
    EXPECT_GT(documents, 0);
}

TEST(LevelEditor, EachBrushWritesTheTokenOfItsLayerAndKeepsTheOthers) {
    struct Case {
        std::vector<Brush> strokes;
        const char* token;
    };
    using L = Brush::Layer;
    const Case cases[] = {
        {{{L::Cell, 0}}, "O"},
        {{{L::Cell, 0}, {L::Cell, 1}}, "TA"},
        {{{L::Occupant, static_cast<int>(Occupant::Color), 3}}, "TA:BA.C3"},
        {{{L::Occupant, static_cast<int>(Occupant::Box), 4}}, "TA:BG.L4"},
        {{{L::Jail, 2}, {L::Occupant, static_cast<int>(Occupant::Box), 1}}, "TA:BG"},
        {{{L::Jail, 2}}, "TA:BA:LA.L2"},
        {{{L::Grass, 2}, {L::Occupant, static_cast<int>(Occupant::ToyMouse)}}, "TA:YA.L2:BF"},
        {{{L::Occupant, static_cast<int>(Occupant::None)}, {L::Grass, 1}}, "TA:YA"},
        {{{L::Generator, 2}, {L::Exit, 1}, {L::Drop, 1}}, "TA.C1.D1.S2:BA"},
        {{{L::Occupant, static_cast<int>(Occupant::RainbowBall)}}, "TA:BH"},
        {{{L::Occupant, static_cast<int>(Occupant::RoundBomb)}}, "TA:BE"},
        {{{L::Cell, 0}, {L::Occupant, static_cast<int>(Occupant::ToyBall)}}, "TA:BB"},
    };
    for (const Case& c : cases) {
        LevelEditor editor(TwoColumns());
        for (const Brush& brush : c.strokes) editor.Paint({1, 4}, brush);
        EXPECT_EQ(editor.model().At({1, 4}).Token(), c.token);
        // The board reads the painted cell as the editor shows it.
        const BoardLayout layout = ParseBoardData(editor.model().BoardData());
        EXPECT_EQ(ReadCellToken(c.token)->CanonicalToken(), c.token);
        EXPECT_EQ(layout.tokenCount, 2 * kRows);
        EXPECT_EQ(editor.model().At({0, 4}).Token(), "TA:BA") << "a neighbour was painted too";
    }
}

TEST(LevelEditor, AStrokeIsOneUndoStepAndUndoingEverythingGivesTheDocumentBackByteForByte) {
    LevelEditor editor(TwoColumns());
    const std::string opened = editor.model().Write();
    editor.BeginStroke();
    for (int row = 0; row < kRows; ++row) editor.Paint({0, row}, {Brush::Layer::Grass, 1});
    editor.EndStroke();
    editor.SetNumber("move_cnt", 12);
    EXPECT_TRUE(editor.dirty());
    EXPECT_EQ(editor.model().At({0, 8}).Token(), "TA:YA:BA");

    ASSERT_TRUE(editor.Undo());
    EXPECT_EQ(editor.model().Number("move_cnt"), 10);
    EXPECT_EQ(editor.model().At({0, 8}).Token(), "TA:YA:BA");
    ASSERT_TRUE(editor.Undo());
    EXPECT_FALSE(editor.CanUndo());
    EXPECT_EQ(editor.model().Write(), opened);
    EXPECT_FALSE(editor.dirty());

    ASSERT_TRUE(editor.Redo());
    EXPECT_EQ(editor.model().At({0, 3}).Token(), "TA:YA:BA");
    // A new change drops what could be redone.
    editor.Paint({1, 1}, {Brush::Layer::Cell, 0});
    EXPECT_FALSE(editor.CanRedo());
    // Painting a cell as it already is changes nothing and adds no step.
    const uint64_t revision = editor.revision();
    EXPECT_FALSE(editor.Paint({1, 1}, {Brush::Layer::Cell, 0}));
    EXPECT_FALSE(editor.Paint({5, 1}, {Brush::Layer::Cell, 0}));
    EXPECT_EQ(editor.revision(), revision);
}

TEST(LevelEditor, DecorationsAreMadeFromPickedCellsAndLieWhereTheyWerePicked) {
    LevelEditor editor(TwoColumns());
    // A loop round four cells: picked back onto its first cell.
    ASSERT_TRUE(editor.AddConveyor({{0, 2}, {1, 2}, {1, 3}, {0, 3}, {0, 2}}));
    // An open path of three tiles.
    ASSERT_TRUE(editor.AddConveyor({{0, 6}, {0, 7}, {0, 8}}));
    EXPECT_FALSE(editor.AddConveyor({{0, 0}, {1, 1}})) << "diagonal steps";
    EXPECT_FALSE(editor.AddConveyor({{0, 0}}));
    ASSERT_TRUE(editor.AddSquare({0, 4}, 2, false));
    // A cell that shuttles right onto a hole and back.
    editor.Paint({1, 0}, {Brush::Layer::Cell, 0});
    ASSERT_TRUE(editor.AddMovers({{0, 0}}, 0, 1));
    ASSERT_TRUE(editor.AddBiscuits({{1, 1}}, true, 1));
    EXPECT_EQ(editor.model().Text("system_data"), "B=0.2:RDLU-0.6:DD^R=0.4:1:2^M=0.0:0:1");
    EXPECT_EQ(editor.model().Text("mission_data"), "C=1.1:1:1");
    const Decorations d = editor.decorations();
    EXPECT_EQ(ConveyorTiles(d.conveyors[0]), (std::vector<DocPos>{{0, 2}, {1, 2}, {1, 3}, {0, 3}}));
    EXPECT_EQ(ConveyorTiles(d.conveyors[1]), (std::vector<DocPos>{{0, 6}, {0, 7}, {0, 8}}));

    // The game reads the same conveyors: the loop is closed, the open path ends on its third tile.
    const LevelDocumentResult read = ParseLevelDocument(editor.model().Write());
    ASSERT_TRUE(read) << read.Error().ToString();
    const auto& conveyors = read.Value().system.conveyors;
    ASSERT_EQ(conveyors.size(), 2u);
    EXPECT_EQ(conveyors[0].size(), 4u);
    EXPECT_EQ(conveyors[1].size(), 3u);
    EXPECT_EQ(conveyors[1].back().Cur(), (BoardPosition{0, 0}));

    // Removing one goes through the same list.
    Decorations fewer = d;
    fewer.conveyors.erase(fewer.conveyors.begin());
    editor.SetDecorations(fewer);
    EXPECT_EQ(editor.model().Text("system_data"), "B=0.6:DD^R=0.4:1:2^M=0.0:0:1");
    editor.Undo();
    EXPECT_EQ(editor.decorations().conveyors.size(), 2u);
}

TEST(LevelEditor, ASaveThatCannotBeWrittenSaysSoAndKeepsTheDocumentUnsaved) {
    LevelEditor editor(TwoColumns());
    editor.Paint({0, 0}, {Brush::Layer::Grass, 1});
    const std::string document = editor.model().Write();
    ASSERT_TRUE(editor.dirty());
    const std::filesystem::path missing = TempFile("no-such-folder") / "level.json";
    std::string error;
    EXPECT_FALSE(editor.Save(missing, error));
    EXPECT_EQ(error.rfind("not saved: ", 0), 0u) << error;
    EXPECT_NE(error.find(missing.string()), std::string::npos) << error;
    EXPECT_TRUE(editor.dirty());
    EXPECT_EQ(editor.model().Write(), document);
    EXPECT_FALSE(std::filesystem::exists(missing.parent_path()));
}

TEST(LevelEditor, ASaveWritesThroughALinkKeepsTheFilesPermissionsAndNeverReplacesWhatIsNoDocument) {
    const Testing::ScratchFolder folder("editor-save");
    LevelEditor editor(TwoColumns());
    std::string error;

    // A document shared by a link: the link stays, the document it names is saved.
    const std::string document = folder.File("shared.json", "{}");
    std::filesystem::permissions(document, std::filesystem::perms(0640));
    std::filesystem::create_symlink(document, folder / "link.json");
    ASSERT_TRUE(editor.Save(folder / "link.json", error)) << error;
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "link.json"));
    EXPECT_EQ(ReadFile(document), editor.model().Write());
    EXPECT_EQ(std::filesystem::status(document).permissions(), std::filesystem::perms(0640));

    // A new document is as readable as any new file (not private to the saving process).
    ASSERT_TRUE(editor.Save(folder / "new.json", error)) << error;
    EXPECT_NE(std::filesystem::status(folder / "new.json").permissions() & std::filesystem::perms::others_read,
              std::filesystem::perms::none);

    // What is not a document file is neither opened (a pipe would block for ever) nor replaced.
    std::filesystem::create_directory(folder / "folder.json");
    ASSERT_EQ(::mkfifo((folder / "pipe.json").c_str(), 0644), 0);
    for (const char* name : {"folder.json", "pipe.json"}) {
        SCOPED_TRACE(name);
        error.clear();
        EXPECT_FALSE(editor.Save(folder / name, error));
        EXPECT_NE(error.find("is not a level document file"), std::string::npos) << error;
        error.clear();
        EXPECT_FALSE(LevelEditor::Open(folder / name, error));
        EXPECT_NE(error.find(name), std::string::npos) << error;
    }
    EXPECT_TRUE(std::filesystem::is_directory(folder / "folder.json"));
    EXPECT_TRUE(std::filesystem::is_fifo(folder / "pipe.json"));
    // Nothing half-written is left beside the documents.
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) files += entry.path().filename().string()[0] != '.';
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
        EXPECT_NE(entry.path().filename().string()[0], '.') << entry.path();
    EXPECT_EQ(files, 5);
}

TEST(LevelEditor, AnErrorNamesItsCellAndRefusesTheSaveLeavingTheFileAsItWas) {
    const std::filesystem::path file = TempFile("refused.json");
    LevelEditor editor(TwoColumns());
    std::string error;
    ASSERT_TRUE(editor.Save(file, error)) << error;
    const std::string saved = ReadFile(file);
    EXPECT_EQ(saved, editor.model().Write());
    EXPECT_FALSE(editor.dirty());

    // A conveyor over a hole: the game refuses the level, and says where.
    editor.Paint({1, 5}, {Brush::Layer::Cell, 0});
    ASSERT_TRUE(editor.AddConveyor({{0, 5}, {1, 5}}));
    ASSERT_TRUE(HasError(editor.issues()));
    const LevelIssue& issue = editor.issues().front();
    EXPECT_EQ(issue.severity, LevelIssue::Severity::Error);
    EXPECT_NE(issue.message.find("system_data"), std::string::npos) << issue.message;
    EXPECT_FALSE(issue.cells.empty());
    EXPECT_FALSE(editor.Save(file, error));
    EXPECT_NE(error.find("not saved"), std::string::npos) << error;
    EXPECT_EQ(ReadFile(file), saved);

    // Fixed, it saves; a goal nothing counts down is only a warning.
    editor.Undo();
    editor.SetGoals({{"BC", 2}});
    EXPECT_FALSE(HasError(editor.issues()));
    bool warned = false;
    for (const LevelIssue& i : editor.issues()) warned |= i.message.find("goal BC") != std::string::npos;
    EXPECT_TRUE(warned);
    EXPECT_TRUE(editor.Save(file, error)) << error;
    EXPECT_NE(ReadFile(file).find("\"BC:2\""), std::string::npos);
    std::filesystem::remove(file);
}

TEST(LevelEditor, EveryFaultOfTheDocumentIsListedAtOnceEachWithItsCell) {
    LevelEditor editor(TwoColumns());
    // Two holes with a conveyor over one, a biscuit on the other and a cell moved off the board.
    editor.Paint({1, 5}, {Brush::Layer::Cell, 0});
    editor.Paint({1, 7}, {Brush::Layer::Cell, 0});
    ASSERT_TRUE(editor.AddConveyor({{0, 5}, {1, 5}}));
    ASSERT_TRUE(editor.AddBiscuits({{1, 7}}, true, 1));
    ASSERT_TRUE(editor.AddMovers({{0, 2}}, 0, 12));

    std::vector<std::pair<std::string, std::vector<DocPos>>> errors;
    for (const LevelIssue& issue : editor.issues())
        if (issue.severity == LevelIssue::Severity::Error) errors.push_back({issue.message, issue.cells});
    ASSERT_EQ(errors.size(), 3u) << (errors.empty() ? "" : errors.front().first);
    EXPECT_NE(errors[0].first.find("conveyor path 0"), std::string::npos) << errors[0].first;
    EXPECT_EQ(errors[0].second, (std::vector<DocPos>{{0, 5}}));
    EXPECT_NE(errors[1].first.find("moving cell 0"), std::string::npos) << errors[1].first;
    EXPECT_EQ(errors[1].second, (std::vector<DocPos>{{0, 2}}));
    EXPECT_NE(errors[2].first.find("biscuit 0"), std::string::npos) << errors[2].first;
    EXPECT_EQ(errors[2].second, (std::vector<DocPos>{{1, 7}}));

    // The reader's lenient readings show as warnings beside the editor's own.
    editor.SetGoals({{"BA.C1", 5}, {"ZZ", 1}});
    bool warned = false;
    for (const LevelIssue& issue : editor.issues())
        warned |= issue.severity == LevelIssue::Severity::Warning &&
                  issue.message.find("unknown goal code \"ZZ\"") != std::string::npos;
    EXPECT_TRUE(warned);
}

TEST(LevelEditor, FieldsColumnsAndANewFileAreWrittenAsTheGameReadsThem) {
    const std::filesystem::path file = TempFile("new.json");
    std::filesystem::remove(file);
    std::string error;
    std::optional<LevelEditor> editor = LevelEditor::Open(file, error);
    ASSERT_TRUE(editor) << error;
    EXPECT_TRUE(editor->dirty()) << "a document not on disk yet is unsaved";
    editor->SetGoals({{"BA.C2", 12}, {"YA", 4}});
    DropWeights drop = ReadDrop(editor->model().Text("drop_data"));
    drop.colors[5] = 0;
    drop.maxToyMiceOnBoard = 2;
    editor->SetDrop(drop);
    ASSERT_TRUE(editor->SetColumns(3));
    EXPECT_FALSE(editor->SetColumns(13));
    EXPECT_FALSE(editor->SetColumns(0));
    for (int row = 5; row < kRows; ++row) editor->Paint({2, row}, {Brush::Layer::Grass, 1});
    ASSERT_TRUE(editor->Save(file, error)) << error;

    const LevelDocumentResult read = ParseLevelDocument(ReadFile(file));
    ASSERT_TRUE(read) << read.Error().ToString();
    EXPECT_EQ(read.Value().board.columns, 3);
    EXPECT_EQ(read.Value().info.clear_condition, "BA.C2:12-YA:4");
    EXPECT_EQ(read.Value().info.drop_data, "20,20,20,20,20,0,2,0");
    std::optional<LevelEditor> again = LevelEditor::Open(file, error);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->model().Write(), ReadFile(file));
    std::filesystem::remove(file);

    // A file that is not a level document is not opened, and says why.
    const std::filesystem::path broken = TempFile("broken.json");
    std::ofstream(broken) << "[1, 2";
    EXPECT_FALSE(LevelEditor::Open(broken, error));
    EXPECT_NE(error.find("not JSON"), std::string::npos) << error;
    std::ofstream(broken, std::ios::trunc) << "[1, 2]";
    EXPECT_FALSE(LevelEditor::Open(broken, error));
    EXPECT_NE(error.find("not one JSON object"), std::string::npos) << error;
    std::filesystem::remove(broken);
}

}  // namespace
}  // namespace Quorvane::Editor
