/*
 * Connects the development overlay to its cheat commands. Install returns the existing settings or
 * creates a lasting object with this component, whose Awake adds the settings and registers the
 * click handler. OnClickCheat then splits the typed text and reports through the same settings.
 */
#include "framework/DebugGUI.h"

#include <charconv>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "framework/Debug.h"
#include "framework/DebugGUISetting.h"

namespace Quorvane {
namespace {

// Gives at least one part, so the caller may use front() even for empty text; "1," gives "1" and
// an empty part.
std::vector<std::string> SplitAtCommas(const std::string& text) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = text.find(',', start);
        parts.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) return parts;
        start = comma + 1;
    }
}

// A whole decimal number above 0, the whole text of it.
bool ToSpeed(const std::string& text, int& speed) {
    // Comparing the end pointer rejects text with a tail, such as "2x"; a number too large for int
    // fails through ec.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), speed);
    return ec == std::errc() && end == text.data() + text.size() && speed > 0;
}

}  // namespace

void DebugGUI::Awake() {
    DebugGUISetting* setting = gameObject()->GetComponent<DebugGUISetting>();
    if (!setting) setting = gameObject()->AddComponent<DebugGUISetting>();
    setting->SetCheatHelp(HELP_TEXT);
    // The callback holds a handle and checks it at each click, so a click arriving after this
    // component is gone does nothing.
    const Handle<DebugGUI> self(this);
    setting->delegateCheatClick = [self](const std::string& strCheat_) {
        if (DebugGUI* gui = self.Get()) gui->OnClickCheat(strCheat_);
    };
}

void DebugGUI::OnClickCheat(const std::string& strCheat_) {
    DebugGUISetting* setting = gameObject()->GetComponent<DebugGUISetting>();
    if (!setting) return;
    const std::vector<std::string> parts = SplitAtCommas(strCheat_);
    const std::string& command = parts.front();
    if (command == "0") {
        setting->SetActive(false);
        Debug::EnableLog(false);
        return;
    }
    if (command == "2") return;
    int speed = 0;
    if (command == "1" && parts.size() > 1 && ToSpeed(parts[1], speed)) {
        Time::SetTimeScale(static_cast<float>(speed));
        setting->SetResult(RESULT_SPEED + std::to_string(speed));
        return;
    }
    setting->SetResult(RESULT_UNKNOWN);
}

DebugGUISetting* DebugGUI::Install() {
    if (DebugGUISetting::HasInstance()) return DebugGUISetting::Instance();
    GameObject* object = GameObject::Create("DebugGUI");
    GameObject::DontDestroyOnLoad(object);
    object->AddComponent<DebugGUI>();
    // Awake is what adds the settings, so this relies on it having run by the time AddComponent
    // returns.
    return object->GetComponent<DebugGUISetting>();
}

}  // namespace Quorvane
