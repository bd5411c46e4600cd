#pragma once
// The bot's side of a headless level: it plays through the runner as a script would.
#include <cstdint>
#include <optional>
#include <string>

#include "app/headless/Bot.h"

namespace Quorvane::App {

class HeadlessPlay;
class LevelStage;

// The bot plays the running level until it waits at one of its ends (the offer of more moves is
// declined); what it did is appended to `script` as script commands. The reason, when it could
// not finish.
std::optional<std::string> PlayWithBot(HeadlessPlay& play, const LevelStage& stage, BotStrategy strategy,
                                       uint64_t seed, int32_t moveLimit, std::string& script);

}  // namespace Quorvane::App
