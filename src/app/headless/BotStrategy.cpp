/*
 * Turns a name into a bot strategy by exact, case-sensitive comparison; any other text gives
 * nullopt.
 */
#include "app/headless/BotStrategy.h"

namespace Quorvane::App {

std::optional<BotStrategy> ParseBotStrategy(std::string_view name) {
    if (name == "random") return BotStrategy::Random;
    if (name == "greedy") return BotStrategy::Greedy;
    if (name == "smart") return BotStrategy::Smart;
    return std::nullopt;
}

}  // namespace Quorvane::App
