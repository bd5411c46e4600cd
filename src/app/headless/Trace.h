#pragma once
// The trace of a headless run: JSON Lines, one record per event, each with the frame
// and the game time since the level started (seconds, three decimals). Records are
// written as they happen, so a run that is stopped still leaves a readable trace.
#include <cstdint>
#include <ostream>
#include <string>

#include <nlohmann/json.hpp>

namespace Quorvane::App {

class Trace {
public:
    using Record = nlohmann::ordered_json;

    explicit Trace(std::ostream* out = nullptr) : out_(out) {}
    bool enabled() const { return out_ != nullptr; }

    // Game time and frame count at which the level started; record times count from there.
    void SetOrigin(double gameTime, int64_t frame) {
        originTime_ = gameTime;
        originFrame_ = frame;
    }

    // Writes {"event": name, "frame": ..., "time": ..., fields...}.
    void Write(const std::string& event, const Record& fields = Record::object());

    static double RoundedTime(double seconds);
    // Hands what was written to the file or stream at once.
    void Flush();

private:
    std::ostream* out_;
    double originTime_ = 0;
    int64_t originFrame_ = 0;
};

}  // namespace Quorvane::App
