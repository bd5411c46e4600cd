#pragma once
// The bots' ways of choosing a move (Bot.h) by the names the command line and scripts give them.
#include <optional>
#include <string_view>

namespace Quorvane::App {

enum class BotStrategy { Random, Greedy, Smart };
// "random", "greedy" or "smart".
std::optional<BotStrategy> ParseBotStrategy(std::string_view name);

}  // namespace Quorvane::App
