/*
 * Translates the page's plain numbers into the engine's types. Read, PollPointer and PollKeys
 * fetch current state or pending events into local buffers and decode them, dropping records whose
 * codes they don't know. DescribeDevice writes into the shared Device() record, while Param hands
 * back one value of the page's address. Nothing is kept here between calls.
 */
#include "backends/web/WebViewport.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "backends/web/WebPage.h"
#include "platform/Device.h"

namespace Quorvane::WebViewport {

Screen Read() {
    Screen screen;
    int width = 0, height = 0;
    std::array<float, 4> insets{};
    qv_screen(&width, &height, insets.data());
    // A viewport without a positive width and height keeps the default 1136 x 640, so callers
    // don't receive an empty screen.
    if (width > 0 && height > 0) screen.size = {width, height};
    screen.safeArea = {insets[0], insets[1], insets[2], insets[3]};
    return screen;
}

void PollPointer(std::vector<PointerEvent>& events) {
    constexpr int kMaxEvents = 64;
    std::array<float, kMaxEvents * 4> buffer;
    const int count = qv_poll_pointer(buffer.data(), kMaxEvents);
    for (int i = 0; i < count; ++i) {
        const float* e = &buffer[static_cast<std::size_t>(i) * 4];
        static constexpr PointerEvent::Kind kKinds[] = {PointerEvent::Kind::Down, PointerEvent::Kind::Move,
                                                        PointerEvent::Kind::Up, PointerEvent::Kind::Cancel};
        const int kind = static_cast<int>(e[0]);
        // The kind indexes kKinds, so a code outside 0 to 3 must be skipped before the lookup.
        if (kind < 0 || kind > 3) continue;
        events.push_back({kKinds[kind], {e[1], e[2]}, e[3] != 0, 0});
    }
}

void PollKeys(std::vector<KeyEvent>& keys) {
    constexpr int kMaxEvents = 64;
    std::array<int, kMaxEvents * 3> buffer;
    const int count = qv_poll_keys(buffer.data(), kMaxEvents);
    for (int i = 0; i < count; ++i) {
        const int* e = &buffer[static_cast<std::size_t>(i) * 3];
        if (e[0] == 2) {
            // Losing the focus concerns no single key; Escape only fills the field, and readers
            // should test the kind first.
            keys.push_back({KeyEvent::Kind::FocusLost, Key::Escape, false});
        } else if ((e[0] == 0 || e[0] == 1) && e[1] >= 0 && e[1] < kKeyCount) {
            keys.push_back({e[0] == 0 ? KeyEvent::Kind::Down : KeyEvent::Kind::Up, static_cast<Key>(e[1]), e[2] != 0});
        }
    }
}

void DescribeDevice() {
    DeviceInfo& device = Device();
    device.operatingSystem = "Web browser";
    char buffer[64];
    const int length = qv_language(buffer, sizeof(buffer));
    const std::string_view tag(buffer, length > 0 ? static_cast<std::size_t>(length) : 0);
    // "ko-KR" names Korean as "ko" does, as the desktop reads its locale's language
    const std::string_view code = tag.substr(0, tag.find('-'));
    static const std::pair<const char*, const char*> kLanguages[] = {
        {"ko", "Korean"}, {"en", "English"}, {"ja", "Japanese"},   {"zh", "Chinese"}, {"fr", "French"},
        {"de", "German"}, {"es", "Spanish"}, {"pt", "Portuguese"}, {"it", "Italian"}, {"ru", "Russian"}};
    // A language missing from the table leaves device.language as it was. An empty tag matches no
    // entry either.
    for (const auto& [known, language] : kLanguages)
        if (code == known) device.language = language;
}

std::optional<std::string> Param(const char* name) {
    char buffer[2048];
    const int length = qv_param(name, buffer, sizeof(buffer));
    // A negative length means the parameter is absent; a parameter present but empty gives an
    // empty string instead.
    if (length < 0) return std::nullopt;
    // The length is capped at the buffer's size, so at most 2048 bytes of a value are returned.
    return std::string(buffer, static_cast<std::size_t>(std::min<int>(length, sizeof(buffer))));
}

}  // namespace Quorvane::WebViewport
