#pragma once
// `match3 --headless --level FILE ...`: the command line's options for one level checked and
// turned into a run (a script, a bot, or many bot games on worker processes), and where the
// trace or the summary goes.
#include <functional>
#include <iosfwd>
#include <memory>

#include "board/document/PacketGameInfo.h"

namespace Quorvane {
class HeadlessBackend;
}

namespace Quorvane::App {

struct CommandLine;

// The headless level run of the command line (--script, --trace, --bot, --runs, --jobs): reads
// the script, plays, writes the trace or the summary to `out` or the named files and the errors
// to `err`. Returns the exit status. `makeBackend` and `beforeShutdown` are the run settings'
// (HeadlessRun.h), for a screenshot of the run's last frame.
int RunHeadlessMain(const CommandLine& options, const PacketGameInfo& level, std::istream& in,
                    std::ostream& out, std::ostream& err,
                    std::function<std::unique_ptr<HeadlessBackend>()> makeBackend = {},
                    std::function<bool()> beforeShutdown = {});

}  // namespace Quorvane::App
