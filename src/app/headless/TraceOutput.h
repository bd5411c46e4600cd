#pragma once
// Where a headless run's trace goes (--trace FILE|-), and whether all of it got there: a trace
// that did not reach its file or standard output is a failed run, whatever the game did.
#include <fstream>
#include <iosfwd>
#include <string>

namespace Quorvane::App {

class TraceOutput {
public:
    // `name` empty: no trace; "-": `standardOutput`; anything else a file, made anew. False when
    // the file cannot be opened.
    bool Open(const std::string& name, std::ostream& standardOutput);
    // Null when the run writes no trace.
    std::ostream* stream() { return stream_; }
    // Hands everything over and says whether it all arrived; when not, `err` gets the line that
    // says where it could not be written.
    bool Finish(std::ostream& err);

private:
    std::string name_;
    std::ofstream file_;
    std::ostream* stream_ = nullptr;
};

}  // namespace Quorvane::App
