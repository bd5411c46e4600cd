#pragma once
// How long a clip of the game's sound lasts, read from its WAV file's header, so that the game
// knows it before the browser has decoded the clip (which it does in its own time).
#include <optional>
#include <string_view>

namespace Quorvane {

// The length in seconds of a PCM WAV file's sound, or nothing when it is not one.
std::optional<float> WavSeconds(std::string_view bytes);

}  // namespace Quorvane
