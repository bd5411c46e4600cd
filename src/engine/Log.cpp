#include "engine/Log.h"

#include <cstdio>

namespace Quorvane::EngineLog {
namespace {
std::function<void(const std::string&)>& sink() {
    static std::function<void(const std::string&)> s;
    return s;
}
}  // namespace

void Error(const std::string& message) {
    if (sink())
        sink()(message);
    else
        std::fprintf(stderr, "error: %s\n", message.c_str());
}

void SetSink(std::function<void(const std::string&)> s) {
    sink() = std::move(s);
}

}  // namespace Quorvane::EngineLog
