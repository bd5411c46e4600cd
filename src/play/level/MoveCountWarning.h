#pragma once
// The move counter's warning: from `warmFrom` moves left the counter is warm (a warm red instead of
// its own colour) and pulses, and the move that brings it there plays a short call. It sits on the
// counter's text and hears every value the counter shows. Look and sound only.
#include <cstdint>
#include <optional>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Tween.h"

namespace Quorvane {

class MoveCountWarning : public Component {
public:
    static constexpr int32_t warmFrom = 5;
    static constexpr Color warmColor{0.85f, 0.24f, 0.1f, 1};
    static constexpr float pulseScale = 1.18f;
    static constexpr float pulseHalfSeconds = 0.35f;
    static constexpr const char* soundName = "pt_sfx_ingame_moves_low";

    static constexpr bool IsWarm(int32_t movesLeft) { return movesLeft <= warmFrom; }

    // The counter now shows `movesLeft`. The call plays only when a move takes the counter into
    // the warning: not for a level that starts there, nor when moves are added.
    void Show(int32_t movesLeft);
    bool warm() const { return warm_; }

protected:
    void OnDestroy() override;

private:
    void SetWarm(bool warm);

    std::optional<int32_t> shown_;
    bool warm_ = false;
    Color calm_ = Color::White();
    TweenHandle pulse_;
};

}  // namespace Quorvane
