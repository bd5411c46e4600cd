#include "engine/Log.h"

#include <cstdio>

#include "engine/Engine.h"

namespace Quorvane::EngineLog {

void Error(const std::string& message) {
    // No engine is made for an error: one logged before any (a window that fails to open)
    // goes to stderr.
    EngineInstance* engine = detail::g_engine;
    if (engine && engine->logSink())
        engine->logSink()(message);
    else
        std::fprintf(stderr, "error: %s\n", message.c_str());
}

void SetSink(std::function<void(const std::string&)> s) {
    Engine::current().logSink() = std::move(s);
}

}  // namespace Quorvane::EngineLog
