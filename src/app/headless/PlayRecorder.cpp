#include "app/headless/PlayRecorder.h"

#include <fstream>

#include "app/headless/PointerGestures.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Ui.h"
#include "play/level/ControlManager.h"

namespace Quorvane::App {
namespace {

std::string Cell(BoardPosition p) {
    return std::to_string(p.x) + " " + std::to_string(p.y);
}

}  // namespace

PlayRecorder::PlayRecorder(uint64_t seed, std::string level) : seed_(seed), level_(std::move(level)) {}

PlayRecorder::~PlayRecorder() {
    if (!begun_) return;
    ControlManager::onAction = nullptr;
    EventSystem::SetClickObserver(nullptr);
}

void PlayRecorder::Begin() {
    origin_ = Time::frameCount();
    begun_ = true;
    next_ = 1;
    body_.clear();
    ControlManager::onAction = [this](const PlayerAction& action) { OnAction(action); };
    EventSystem::SetClickObserver([this](Button& button) { OnClick(button); });
}

int64_t PlayRecorder::Frame() const {
    return Time::frameCount() - origin_;
}

void PlayRecorder::Emit(int64_t start, int64_t length, const std::string& command) {
    if (start < next_) {
        ++late_;
        body_ += "# " + std::to_string(next_ - start) + " frame(s) later than played\n";
        start = next_;
    }
    if (start > next_) body_ += "frames " + std::to_string(start - next_) + "\n";
    body_ += command;
    next_ = start + length;
}

void PlayRecorder::OnAction(const PlayerAction& action) {
    const int64_t frame = Frame();
    switch (action.kind) {
        case PlayerAction::Kind::Select:
            // Kept until an action shows whether the replay needs it: a selection dropped unused
            // changes nothing, and one taken again moves on from wherever it was.
            selection_ = Selection{action.first, frame};
            return;
        case PlayerAction::Kind::Deselect:
            selection_.reset();
            return;
        case PlayerAction::Kind::Swap:
            if (SelectedOn(action.first, frame - 1)) {
                // down on the first cell (selecting it), the drag onto the second (taken here), up
                Emit(frame - 1, 3, "swap " + Cell(action.first) + " " + Cell(action.second) + "\n");
            } else {
                // Selected earlier (the chip there may have burst and been replaced meanwhile, or
                // the finger waited on a busy cell): the selection on its own frame, then the touch
                // that made the swap.
                EmitSelection(action.first);
                Emit(frame, 2, "tap " + Cell(action.second) + "\n");
            }
            break;
        case PlayerAction::Kind::Fire:
            // a tap that selects the firework, then the down of the second (taken here) and its up
            if (SelectedOn(action.first, frame - 2)) {
                Emit(frame - 2, 4, "tap " + Cell(action.first) + "\ntap " + Cell(action.first) + "\n");
            } else {
                EmitSelection(action.first);
                Emit(frame, 2, "tap " + Cell(action.first) + "\n");
            }
            break;
    }
    selection_.reset();
}

bool PlayRecorder::SelectedOn(BoardPosition cell, int64_t frame) const {
    return !selection_ || (selection_->cell == cell && selection_->frame == frame);
}

void PlayRecorder::EmitSelection(BoardPosition cell) {
    // the down selects, the up does nothing
    const int64_t frame = selection_ && selection_->cell == cell ? selection_->frame : Frame() - 2;
    Emit(frame, 2, "tap " + Cell(cell) + "\n");
}

void PlayRecorder::OnClick(Button& button) {
    // the down, then the up (the click)
    Emit(Frame() - 1, 2, "press " + ObjectPath(*button.gameObject()) + "\n");
}

std::string PlayRecorder::Text() const {
    const Size2i screen = Engine::IsStarted() ? Engine::screenSize() : Size2i{};
    const std::string what = level_.empty() ? "the whole game" : level_;
    std::string text = "# match3 recording: " + what + ", played on a " + std::to_string(screen.width) +
                       " x " + std::to_string(screen.height) + " screen\n";
    if (level_.empty()) {
        text += "# replay: match3 --headless --script THIS_FILE --trace -   (in a data home of its own)\n";
    } else {
        text += "# replay: match3 --headless --level " + level_ + " --script THIS_FILE --trace -\n";
    }
    text += "seed " + std::to_string(seed_) + "\n";
    if (start_) text += RecordedStartLines(*start_);
    text += body_;
    const int64_t last = Frame();
    if (last >= next_) text += "frames " + std::to_string(last - next_ + 1) + "\n";
    return text;
}

bool PlayRecorder::Save(const std::filesystem::path& file, std::string& error) const {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (out) out << Text();
    if (out) out.close();
    if (!out) {
        error = "cannot write the recording " + file.string();
        return false;
    }
    return true;
}

}  // namespace Quorvane::App
