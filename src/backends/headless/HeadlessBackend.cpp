/*
 * Feeds the engine a run without real time or devices: injected input waits in queues until the
 * next poll drains it, and message boxes wait in order until they are answered.
 */
#include "backends/headless/HeadlessBackend.h"

#include "backends/headless/RecordingAudio.h"

namespace Quorvane {

HeadlessBackend::HeadlessBackend(double frameSeconds, Size2i screen)
    : frameSeconds_(frameSeconds), screen_(screen), audio_(std::make_unique<RecordingAudioDevice>()) {}

// Returns at once whatever rate is asked for, so a run goes as fast as it can compute.
double HeadlessBackend::WaitNextFrame(int) {
    return frameSeconds_;
}

void HeadlessBackend::PollEvents(std::vector<PointerEvent>& events, bool& quit) {
    events.insert(events.end(), pending_.begin(), pending_.end());
    pending_.clear();
    // Unlike the events, the quit request is not cleared: each later poll reports it again.
    quit = quit_;
}

void HeadlessBackend::PollKeys(std::vector<KeyEvent>& keys) {
    keys.insert(keys.end(), pendingKeys_.begin(), pendingKeys_.end());
    pendingKeys_.clear();
}

void HeadlessBackend::ShowMessageBox(const std::string& title, const std::string& message,
                                     const std::string& yes, const std::string& no,
                                     std::function<void(bool)> answer) {
    messageBoxes_.push_back({title, message, yes, no, std::move(answer)});
}

bool HeadlessBackend::AnswerMessageBox(bool yes) {
    if (messageBoxes_.empty()) return false;
    // The request leaves the queue before its answer runs, so an answer that opens another box
    // finds the queue consistent.
    auto request = std::move(messageBoxes_.front());
    messageBoxes_.pop_front();
    if (request.answer) request.answer(yes);
    return true;
}

const std::vector<PlayedSound>& HeadlessBackend::sounds() const {
    // The cast holds because the constructor makes audio_ a RecordingAudioDevice and nothing
    // replaces it.
    return static_cast<RecordingAudioDevice&>(*audio_).log;
}

void HeadlessBackend::ClearSounds() {
    static_cast<RecordingAudioDevice&>(*audio_).log.clear();
}

}  // namespace Quorvane
