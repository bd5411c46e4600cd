/*
 * Turns sound names into list positions and relative file paths by searching the fixed tables,
 * with no state of its own.
 */
#include "framework/SoundRegistry.h"

#include <algorithm>

namespace Quorvane {

namespace {

// A linear search for the exact name; "st_lobby_bgm" among the music names gives 3.
template <std::size_t N>
std::optional<int> Find(const std::array<std::string_view, N>& names_, std::string_view name_) {
    const auto it = std::find(names_.begin(), names_.end(), name_);
    if (it == names_.end()) return std::nullopt;
    return static_cast<int>(it - names_.begin());
}

}  // namespace

std::optional<int> SoundRegistry::MusicIndex(std::string_view name_) {
    return Find(kMusicNames, name_);
}

std::optional<int> SoundRegistry::EffectIndex(std::string_view name_) {
    return Find(kEffectNames, name_);
}

std::optional<int> SoundRegistry::Index(E_Kind kind_, std::string_view name_) {
    // A kind other than BGM is looked up among the effects, so "bgm_sample" gives 0 as BGM and
    // nothing as EFFECT.
    return kind_ == E_Kind::BGM ? MusicIndex(name_) : EffectIndex(name_);
}

std::string_view SoundRegistry::Folder(E_Kind kind_) {
    return kind_ == E_Kind::BGM ? "bgm" : "effect";
}

std::string SoundRegistry::ClipPath(E_Kind kind_, std::string_view name_) {
    std::string path(Folder(kind_));
    path += '/';
    path += name_;
    path += ".wav";
    return path;
}

}  // namespace Quorvane
