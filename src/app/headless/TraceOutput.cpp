/*
 * Open picks the trace's destination and Finish settles whether the writes arrived; a null stream_
 * means no trace, which Finish counts as success.
 */
#include "app/headless/TraceOutput.h"

#include <ostream>

namespace Quorvane::App {

bool TraceOutput::Open(const std::string& name, std::ostream& standardOutput) {
    name_ = name;
    stream_ = nullptr;
    if (name.empty()) return true;
    if (name == "-") {
        stream_ = &standardOutput;
        return true;
    }
    file_.open(name, std::ios::binary | std::ios::trunc);
    if (!file_) return false;
    stream_ = &file_;
    return true;
}

bool TraceOutput::Finish(std::ostream& err) {
    if (!stream_) return true;
    bool written;
    if (file_.is_open()) {
        // Closing writes out what is still buffered and sets the fail state if that fails, so the
        // check has to come after it.
        file_.close();
        written = !file_.fail();
    } else {
        stream_->flush();
        written = static_cast<bool>(*stream_);
    }
    if (!written)
        err << "match3: could not write the trace to " << (name_ == "-" ? std::string("standard output") : name_)
            << '\n';
    return written;
}

}  // namespace Quorvane::App
