#include "board/document/LevelDocument.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "board/document/BoardDataParser.h"
#include "board/document/ClearConditionParser.h"
#include "board/document/DropDataParser.h"
#include "board/document/LevelDocumentChecks.h"
#include "board/document/MissionDataParser.h"
#include "board/document/SystemDataParser.h"

namespace Quorvane {
namespace {

enum class FieldType { Number, Text };

struct FieldRule {
    const char* key;
    FieldType type;
    bool required;
};

// The keys of a level document, in the order level files write them.
constexpr FieldRule kFields[] = {
    {"gid", FieldType::Number, false},          {"difficulty", FieldType::Number, false},
    {"clear_condition", FieldType::Text, true}, {"items", FieldType::Number, false},
    {"boosters", FieldType::Number, false},     {"move_cnt", FieldType::Number, true},
    {"powerup", FieldType::Number, false},      {"drop_data", FieldType::Text, true},
    {"board_data", FieldType::Text, true},      {"system_data", FieldType::Text, false},
    {"mission_data", FieldType::Text, false},
};

LevelDocumentError FieldError(const char* key, std::string message) {
    return {key, "", -1, -1, -1, std::move(message)};
}

std::optional<LevelDocumentError> CheckField(const nlohmann::json& document, const FieldRule& rule) {
    const auto it = document.find(rule.key);
    if (it == document.end() || it->is_null()) {
        if (rule.required) return FieldError(rule.key, "missing");
        return std::nullopt;
    }
    const nlohmann::json& value = *it;
    if (rule.type == FieldType::Text) {
        if (!value.is_string())
            return FieldError(rule.key, std::string("must be a string, not ") + value.type_name());
        return std::nullopt;
    }
    if (value.is_number_float()) {
        return FieldError(rule.key, "must be a whole number, not " + value.dump());
    }
    if (!value.is_number()) {
        return FieldError(rule.key, std::string("must be a number, not ") + value.type_name());
    }
    constexpr auto kMin = std::numeric_limits<int32_t>::min();
    constexpr auto kMax = std::numeric_limits<int32_t>::max();
    const bool inRange = value.is_number_unsigned()
                             ? value.get<uint64_t>() <= static_cast<uint64_t>(kMax)
                             : value.get<int64_t>() >= kMin && value.get<int64_t>() <= kMax;
    if (!inRange) return FieldError(rule.key, value.dump() + " does not fit in 32 bits");
    return std::nullopt;
}

}  // namespace

namespace {

// The keys whose JSON value was refused; the reading leaves them at their defaults and does not
// read them again, so that a wrong type is not told a second time as a missing field.
using RefusedKeys = std::vector<std::string>;

bool IsRefused(const RefusedKeys& refused, const char* key) {
    return std::find(refused.begin(), refused.end(), key) != refused.end();
}

// Checks the fields of a parsed JSON value and maps the ones that pass into `info`; false when the
// value is no record at all.
bool ReadJsonValue(const nlohmann::json& document, PacketGameInfo& info, RefusedKeys& refused,
                   DocumentProblems& problems) {
    if (!document.is_object()) {
        problems.Report(
            {"document", "", -1, -1, -1, std::string("must be one JSON object, not ") + document.type_name()});
        return false;
    }
    nlohmann::json fields = document;
    for (const FieldRule& rule : kFields) {
        if (auto error = CheckField(document, rule)) {
            problems.Report(std::move(*error));
            refused.emplace_back(rule.key);
            fields.erase(rule.key);
        }
    }
    // Every field left has its type and range now, so the mapping cannot throw.
    info = fields.get<PacketGameInfo>();
    return true;
}

// Reads the JSON text into `info`, reporting what is wrong with the JSON and its fields; false when
// there is no record to read further.
bool ReadJson(std::string_view jsonText, PacketGameInfo& info, RefusedKeys& refused, DocumentProblems& problems) {
    nlohmann::json document;
    try {
        document = nlohmann::json::parse(jsonText.begin(), jsonText.end());
    } catch (const nlohmann::json::parse_error& e) {
        problems.Report({"document", "", -1, -1, -1, std::string("not valid JSON: ") + e.what()});
        return false;
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception& e) {
        // Nothing else is expected; a level must still never start from a half-read document.
        problems.Report({"document", "", -1, -1, -1, std::string("could not be read: ") + e.what()});
        return false;
    }
    return ReadJsonValue(document, info, refused, problems);
}

// Reads every field that was not refused already, then the rules between the fields that read well.
ParsedLevelDocument ReadFields(const PacketGameInfo& info, const RefusedKeys& refused, DocumentProblems& problems) {
    ParsedLevelDocument parsed;
    parsed.info = info;
    // Whether reading the field added no error (a refused field never reads well).
    auto read = [&](const char* key, auto parse) {
        if (IsRefused(refused, key)) return false;
        const size_t before = problems.ErrorCount();
        parse();
        return problems.ErrorCount() == before;
    };
    read("move_cnt", [&] {
        if (info.move_cnt < 1) {
            problems.Report(FieldError("move_cnt", std::to_string(info.move_cnt) +
                                                       " moves; a level needs at least 1 (missing counts as 0)"));
        }
    });
    FieldsReadWell readWell;
    readWell.drop = read("drop_data", [&] { parsed.drop = ParseDropData(info.drop_data, &problems); });
    read("clear_condition", [&] { parsed.goals = ParseClearCondition(info.clear_condition, &problems); });
    readWell.board = read("board_data", [&] { parsed.board = ParseBoardData(info.board_data, &problems); });
    readWell.system = read("system_data", [&] { parsed.system = ParseSystemData(info.system_data, &problems); });
    readWell.mission =
        read("mission_data", [&] { parsed.biscuits = ParseMissionData(info.mission_data, &problems); });
    CheckLevelDocument(parsed, problems, readWell);
    parsed.warnings = problems.Warnings();
    return parsed;
}

LevelDocumentResult Refused(const DocumentProblems& problems) { return *problems.First(); }

// A document read from its JSON (text or value, by `readJson`) into its fields, or the first
// error that refuses it.
template <class ReadJsonInto>
LevelDocumentResult ParseFrom(ReadJsonInto readJson) {
    DocumentProblems problems;
    PacketGameInfo info;
    RefusedKeys refused;
    if (!readJson(info, refused, problems)) return Refused(problems);
    ParsedLevelDocument parsed = ReadFields(info, refused, problems);
    if (problems.HasError()) return Refused(problems);
    return parsed;
}

}  // namespace

ParsedLevelDocument ReadLevelDocument(const PacketGameInfo& info, DocumentProblems& problems) {
    return ReadFields(info, {}, problems);
}

LevelDocumentResult ParseLevelDocument(std::string_view jsonText) {
    return ParseFrom([jsonText](PacketGameInfo& info, RefusedKeys& refused, DocumentProblems& problems) {
        return ReadJson(jsonText, info, refused, problems);
    });
}

LevelDocumentResult ParseLevelDocumentJson(const nlohmann::json& document) {
    return ParseFrom([&document](PacketGameInfo& info, RefusedKeys& refused, DocumentProblems& problems) {
        return ReadJsonValue(document, info, refused, problems);
    });
}

LevelDocumentResult ParseLevelDocument(const PacketGameInfo& info) {
    DocumentProblems problems;
    ParsedLevelDocument parsed = ReadLevelDocument(info, problems);
    if (problems.HasError()) return Refused(problems);
    return parsed;
}

LevelDocumentReview ReviewLevelDocument(std::string_view jsonText) {
    DocumentProblems problems;
    PacketGameInfo info;
    RefusedKeys refused;
    if (ReadJson(jsonText, info, refused, problems)) ReadFields(info, refused, problems);
    return {problems.Errors(), problems.Warnings(), problems.ErrorCount(), problems.WarningCount()};
}

}  // namespace Quorvane
