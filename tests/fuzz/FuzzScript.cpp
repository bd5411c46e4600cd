// libFuzzer target for the reader of headless scripts (--script FILE|-). Whatever the bytes,
// reading them must neither crash nor trip a sanitizer; a script it accepts keeps the bounds the
// runner relies on (waits and frame counts within their limits, a seed only first), and one it
// refuses names a line of the input.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/headless/Script.h"

#include "FuzzRequire.h"

namespace {

using namespace Quorvane::App;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const ScriptParseResult result = ParseScript(text);
    const int lines = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
    if (!result.script) {
        FUZZ_REQUIRE(result.error.has_value());
        FUZZ_REQUIRE(result.error->line >= 1 && result.error->line <= lines);
        FUZZ_REQUIRE(!result.error->message.empty());
        return 0;
    }
    FUZZ_REQUIRE(!result.error.has_value());
    const Script& script = *result.script;
    for (size_t i = 0; i < script.commands.size(); ++i) {
        const ScriptCommand& c = script.commands[i];
        FUZZ_REQUIRE(c.line >= 1 && c.line <= lines);
        if (i > 0) FUZZ_REQUIRE(c.line > script.commands[i - 1].line);
        switch (c.kind) {
            case ScriptCommand::Kind::Wait:
                FUZZ_REQUIRE(c.seconds >= 0 && c.seconds <= kMaxWaitSeconds);
                break;
            case ScriptCommand::Kind::Frames:
                FUZZ_REQUIRE(c.frames >= 0 && c.frames <= kMaxScriptFrames);
                break;
            case ScriptCommand::Kind::Seed:
                FUZZ_REQUIRE(i == 0);
                break;
            case ScriptCommand::Kind::Bot:
                FUZZ_REQUIRE(c.name == "random" || c.name == "greedy" || c.name == "smart");
                break;
            default:
                break;
        }
    }
    // Positions are checked against the board afterwards; any board size answers.
    (void)CheckPositions(script, 12, 9);
    return 0;
}
