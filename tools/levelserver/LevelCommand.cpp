/*
 * Answers a JSON command with the levels it asks for. AnswerCommand checks the request step by
 * step, then gathers the levels from start to end through ReadLevel into one packet. The first
 * failed check or unreadable level ends the work with a reply from Refuse, so a client gets the
 * whole range or none of it. Refuse sets the error, HTTP status, body and summary together, which
 * keeps them in agreement.
 */
#include "LevelCommand.h"

#include <fstream>
#include <limits>
#include <sstream>

#include <nlohmann/json.hpp>

#include "board/document/LevelDocument.h"

namespace Quorvane::LevelServer {
namespace {

using ordered_json = nlohmann::ordered_json;

// Declared ahead because Refusal, which stands outside the unnamed namespace, calls it before its
// definition.
CommandReply Refuse(LevelError error, const std::string& message);

}  // namespace

CommandReply Refusal(LevelError error, const std::string& message) { return Refuse(error, message); }

namespace {

CommandReply Refuse(LevelError error, const std::string& message) {
    CommandReply reply;
    reply.error = error;
    // A damaged level is a fault in the server's own data, hence 500; errors without a case of
    // their own count as the client's and give 400.
    switch (error) {
        case LevelError::LevelNotFound: reply.httpStatus = 404; break;
        case LevelError::DamagedLevel: reply.httpStatus = 500; break;
        default: reply.httpStatus = 400; break;
    }
    ordered_json packet;
    packet["result"] = "false";
    packet["error"] = static_cast<int32_t>(error);
    packet["message"] = message;
    // The message may quote a damaged file: never let its bytes stop the reply being written.
    reply.body = packet.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    reply.summary = "error " + std::to_string(static_cast<int32_t>(error)) + ": " + message;
    return reply;
}

// Reads a whole number without narrowing it. A missing key, a text, a fraction or a value outside
// int32_t gives false and leaves `out` as it was: 3 is taken, 3.0 and 2147483648 are not.
bool ReadInt32(const nlohmann::json& param, const char* key, int32_t& out) {
    auto it = param.find(key);
    if (it == param.end() || !it->is_number_integer()) return false;
    // The parser stores numbers without a minus sign as unsigned. They are compared as unsigned
    // because 18446744073709551615 read as int64_t would turn into -1 and pass the range check.
    if (it->is_number_unsigned()) {
        const auto value = it->get<uint64_t>();
        if (value > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return false;
        out = static_cast<int32_t>(value);
        return true;
    }
    const auto value = it->get<int64_t>();
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) return false;
    out = static_cast<int32_t>(value);
    return true;
}

// Reads level `number`; on failure fills `refusal`.
// The document keeps the file's key order.
bool ReadLevel(const std::filesystem::path& levels, int32_t number, ordered_json& document, CommandReply& refusal) {
    const std::filesystem::path file = levels / (std::to_string(number) + ".json");
    std::error_code ec;
    // With an error code this does not throw; a folder of that name or a path that cannot be
    // examined also counts as not found.
    if (!std::filesystem::is_regular_file(file, ec)) {
        refusal = Refuse(LevelError::LevelNotFound, "no level " + std::to_string(number));
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // Catches a file that could not be opened. An empty file gets past this and is refused below
    // as not being a JSON object.
    if (!in) {
        refusal = Refuse(LevelError::DamagedLevel, "level " + std::to_string(number) + ": cannot read " + file.string());
        return false;
    }
    // The false turns exceptions off: bad JSON gives a discarded value, which the next line tests.
    const nlohmann::json parsed = nlohmann::json::parse(text.str(), nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        refusal = Refuse(LevelError::DamagedLevel, "level " + std::to_string(number) + ": not a JSON object");
        return false;
    }
    // The parsed result serves only as a check; what goes to the client is the file's own JSON.
    const LevelDocumentResult checked = ParseLevelDocumentJson(parsed);
    if (!checked) {
        refusal = Refuse(LevelError::DamagedLevel, "level " + std::to_string(number) + ": " + checked.Error().ToString());
        return false;
    }
    // Parsed a second time because nlohmann::json sorts its keys while ordered_json keeps them as
    // written. The same text has already parsed above, so bad JSON does not reach this throwing
    // call.
    document = ordered_json::parse(text.str());
    return true;
}

}  // namespace

CommandReply AnswerCommand(bool hasCommands, const std::string& commands, const std::filesystem::path& levels) {
    if (!hasCommands) return Refuse(LevelError::MalformedRequest, "the form has no field \"commands\"");
    const nlohmann::json request = nlohmann::json::parse(commands, nullptr, false);
    if (request.is_discarded() || !request.is_object())
        return Refuse(LevelError::MalformedRequest, "\"commands\" is not a JSON object");
    auto cmd = request.find("cmd");
    if (cmd == request.end() || !cmd->is_string())
        return Refuse(LevelError::MalformedRequest, "the command has no \"cmd\" text");
    if (cmd->get<std::string>() != "load")
        return Refuse(LevelError::UnknownCommand, "unknown command \"" + cmd->get<std::string>() + "\"");

    auto param = request.find("param");
    if (param == request.end() || !param->is_object())
        return Refuse(LevelError::BadParameters, "\"load\" needs a \"param\" object");
    // "target" may be left out, but if it is there it must be a text.
    if (auto target = param->find("target"); target != param->end() && !target->is_string())
        return Refuse(LevelError::BadParameters, "\"target\" must be a text");
    int32_t start = 0, end = 0;
    if (!ReadInt32(*param, "start", start) || !ReadInt32(*param, "end", end))
        return Refuse(LevelError::BadParameters, "\"start\" and \"end\" must be whole 32-bit numbers");
    if (end < start) return Refuse(LevelError::BadParameters, "\"end\" comes before \"start\"");
    // Counted in 64 bits, since the range can be wider than int32_t: from -2147483648 to
    // 2147483647 is 4294967296 levels. The limit is checked before a file is opened.
    if (static_cast<int64_t>(end) - start + 1 > MAX_LEVELS_PER_REQUEST)
        return Refuse(LevelError::BadParameters,
                      "at most " + std::to_string(MAX_LEVELS_PER_REQUEST) + " levels per request");

    ordered_json packet;
    packet["result"] = "true";
    packet["error"] = 0;
    packet["user"]["name"] = "";
    packet["game"] = ordered_json::array();
    // The counter is 64 bits wide so that it can step past an `end` of 2147483647; an int32_t
    // would overflow there.
    for (int64_t n = start; n <= end; ++n) {
        ordered_json document;
        CommandReply refusal;
        // Returning here drops the levels gathered so far.
        if (!ReadLevel(levels, static_cast<int32_t>(n), document, refusal)) return refusal;
        packet["game"].push_back(std::move(document));
    }
    CommandReply reply;
    reply.body = packet.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    reply.summary = start == end ? "served level " + std::to_string(start)
                                 : "served levels " + std::to_string(start) + " to " + std::to_string(end);
    return reply;
}

}  // namespace Quorvane::LevelServer
