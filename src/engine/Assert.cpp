/*
 * Reports a broken contract on standard error, flushing the stream before abort, which need not
 * flush it, ends the process.
 */
#include "engine/Assert.h"

#include <cstdio>
#include <cstdlib>

namespace Quorvane::Contracts {

void Broken(const char* condition, const char* message, std::source_location where) {
    std::fprintf(stderr, "contract broken: %s (%s) at %s:%u in %s\n", condition, message, where.file_name(),
                 static_cast<unsigned>(where.line()), where.function_name());
    std::fflush(stderr);
    std::abort();
}

}  // namespace Quorvane::Contracts
