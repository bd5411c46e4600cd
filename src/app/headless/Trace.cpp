/*
 * Writes each event as one line of JSON, stamped with frame and time relative to the origin, or
 * does nothing without a stream.
 */
#include "app/headless/Trace.h"

#include <cmath>

#include "engine/Time.h"

namespace Quorvane::App {

double Trace::RoundedTime(double seconds) {
    return std::round(seconds * 1000.0) / 1000.0;
}

void Trace::Write(const std::string& event, const Record& fields) {
    if (!out_) return;
    Record record;
    record["event"] = event;
    record["frame"] = Time::frameCount() - originFrame_;
    record["time"] = RoundedTime(Time::time() - originTime_);
    // Copied last, so a field named event, frame or time replaces the stamp.
    for (auto it = fields.begin(); it != fields.end(); ++it) record[it.key()] = it.value();
    *out_ << record.dump() << '\n';
    out_->flush();
}

void Trace::Flush() {
    if (out_) out_->flush();
}

}  // namespace Quorvane::App
