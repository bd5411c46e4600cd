#pragma once
// The engine's own error channel. The game's log facade installs itself as the sink of its
// engine at start-up; until then, and with no engine, messages go to stderr.
#include <functional>
#include <string>

namespace Quorvane::EngineLog {

void Error(const std::string& message);
void SetSink(std::function<void(const std::string&)> sink);

}  // namespace Quorvane::EngineLog
