#pragma once
// The answer to one "load" web command, as the level server gives it: the text of the form field
// "commands" in, the HTTP status and the reply packet out. Never throws.
//
// The request is {"cmd":"load","param":{"target":"1","start":S,"end":E}}; the reply carries the
// level documents S to E (at most MAX_LEVELS_PER_REQUEST), read from "<levels>/<n>.json" and
// checked as the game checks a level before it builds the board:
//   {"result":"true","error":0,"user":{"name":""},"game":[{...level S...},...]}
// Anything else gets {"result":"false","error":CODE,"message":"..."}, CODE from LevelError.
#include <cstdint>
#include <filesystem>
#include <string>

namespace Quorvane::LevelServer {

enum class LevelError : int32_t {
    None = 0,
    MalformedRequest = 1,  // no "commands" field, or not a JSON object
    UnknownCommand = 2,    // "cmd" is not "load"
    BadParameters = 3,     // "param" missing, "start"/"end" not whole numbers, end before start, too many
    LevelNotFound = 4,     // no such level file
    DamagedLevel = 5,      // the level file is not a level document the game can play
};

inline constexpr int32_t MAX_LEVELS_PER_REQUEST = 100;

struct CommandReply {
    int httpStatus = 200;
    LevelError error = LevelError::None;
    std::string body;     // compact JSON
    std::string summary;  // one line for the server's log
};

// A refusal with `error` (not None) and its message, for requests that never reach a command.
CommandReply Refusal(LevelError error, const std::string& message);

// `commands` is the field's text; `hasCommands` false when the form had no such field.
CommandReply AnswerCommand(bool hasCommands, const std::string& commands, const std::filesystem::path& levels);

}  // namespace Quorvane::LevelServer
