/*
 * Draws the overlay and keeps its state between frames. QuorvaneAwake restores the open flag and
 * registers a callback with ImmediateGui, which runs OnGUI while the component is active and
 * enabled; OnDestroy removes that callback. OnGUI first feeds the frame to CheckFPS, then draws
 * the status line and, when open, the control rows. Their buttons call the OnClick methods, which
 * change the flags that later drawing reads. In the browser build OnGUI does nothing.
 */
#include "framework/DebugGUISetting.h"

// The browser build has no Dear ImGui: the overlay is never drawn there.
#if !defined(__EMSCRIPTEN__)
#include <imgui.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/Engine.h"
#include "engine/ImmediateGui.h"
#include "engine/PlayerPrefs.h"
#include "engine/Time.h"
#include "framework/Debug.h"
#include "framework/Utility.h"

namespace Quorvane {
namespace {

// The platform the status line names: the build the overlay was made for.
constexpr const char* kPlatform = "aos";

// "{0},{1}" with the arguments in place, as the status line builds its text.
std::string Format(std::string pattern, std::initializer_list<std::string> args) {
    // The argument's position picks its mark and only the first match is replaced: "{0},{1}" with
    // an empty text and "dev" gives ",dev". An argument without a mark is dropped.
    std::size_t index = 0;
    for (const std::string& arg : args) {
        const std::string mark = "{" + std::to_string(index++) + "}";
        if (const std::size_t at = pattern.find(mark); at != std::string::npos) pattern.replace(at, mark.size(), arg);
    }
    return pattern;
}

// A text area: the text in a framed box at least `height` high.
#if !defined(__EMSCRIPTEN__)
void TextArea(const char* id, const std::string& text, float height, float width = 0) {
    const ImVec2 size = ImGui::CalcTextSize(text.c_str());
    const ImGuiStyle& style = ImGui::GetStyle();
    // A width of 0 fits the box to the text plus padding on both sides.
    const ImVec2 box{width > 0 ? width : size.x + style.FramePadding.x * 2,
                     std::max(height, size.y + style.FramePadding.y * 2)};
    ImGui::BeginChild(id, box, true, ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse);
    // Centres the text vertically: in a box 70 high, text 30 high starts at 20.
    ImGui::SetCursorPos({style.FramePadding.x, (box.y - size.y) * 0.5f});
    ImGui::TextUnformatted(text.c_str());
    // ImGui needs EndChild after every BeginChild, whatever BeginChild returned.
    ImGui::EndChild();
}
#endif

}  // namespace

void DebugGUISetting::QuorvaneAwake() {
    SingletonForSceneObject<DebugGUISetting>::QuorvaneAwake();
    _bOpenCheat = !PlayerPrefs::HasKey(KEY_OPEN) || PlayerPrefs::GetInt(KEY_OPEN) == 1;
    timeleft = updateInterval;
    // The callback holds a handle instead of `this`, so a call after the component is gone finds
    // null and draws nothing.
    const Handle<DebugGUISetting> self(this);
    guiPass_ = ImmediateGui::Add([self] {
        if (DebugGUISetting* setting = self.Get(); setting && setting->isActiveAndEnabled()) setting->OnGUI();
    });
}

void DebugGUISetting::OnDestroy() {
    ImmediateGui::Remove(guiPass_);
    guiPass_ = 0;
    SingletonForSceneObject<DebugGUISetting>::OnDestroy();
}

void DebugGUISetting::OnClickOpen() {
    _bOpenCheat = true;
    PlayerPrefs::SetInt(KEY_OPEN, 1);
}

void DebugGUISetting::OnClickClose() {
    _bOpenCheat = false;
    PlayerPrefs::SetInt(KEY_OPEN, 0);
}

void DebugGUISetting::OnClickHelp() {
    _bShowCheatHelp = !_bShowCheatHelp;
    _bShowLog = false;
}

void DebugGUISetting::OnClickLog() {
    _bShowLog = !_bShowLog;
    _bShowCheatHelp = false;
}

// Removes only the space character; tabs stay. "1, 2" becomes "1,2".
std::string DebugGUISetting::WithoutSpaces(std::string text) {
    std::erase(text, ' ');
    return text;
}

void DebugGUISetting::SetInputCheat(std::string strInput_) {
    _strInputCheat = WithoutSpaces(std::move(strInput_));
}

void DebugGUISetting::OnClickRunCheat() {
    if (delegateCheatClick) delegateCheatClick(_strInputCheat);
}

// Averages the frame rates of one interval. Dividing the time scale by the scaled frame time gives
// the real rate: at scale 2 and 60 frames a second deltaTime is 1/30, and 2 / (1/30) is 60. The
// interval itself runs in game time, so at scale 2 an interval of 0.5 lasts a quarter of a real
// second.
void DebugGUISetting::CheckFPS(float deltaTime, float timeScale) {
    timeleft -= deltaTime;
    // A frozen frame (time scale 0) has no rate to add.
    if (deltaTime > 0) accum += timeScale / deltaTime;
    // Counted before the division below, so the divisor is at least 1.
    frames += 1;
    if (timeleft <= 0) {
        // Halves go to the even neighbour, as the default rounding does.
        _strFPS = std::to_string(static_cast<long long>(std::nearbyint(accum / frames)));
        timeleft = updateInterval;
        accum = 0;
        frames = 0;
    }
}

// Server "dev", rate and target 60, version "1.2" and user "7" give ",dev,fps:60/60", then
// "aos,1.2,userID:7" on the next line. The rate is blank until the first interval ends.
std::string DebugGUISetting::StatusText() const {
    const std::string rate =
        Format("{0},{1},fps:{2}/{3}", {std::string(), _strServer, _strFPS, std::to_string(Time::targetFrameRate())});
    return Format("{0}\n{1},{2},userID:{3}", {rate, kPlatform, versionText, userID});
}

void DebugGUISetting::OnGUI() {
#if !defined(__EMSCRIPTEN__)
    // A hidden overlay returns before CheckFPS, so the rate counters stand still meanwhile.
    if (!_bShowDebugGUI) return;
    const Vec2 resize = Utility::AutoGUIResize();
    // The smaller of the two factors keeps the overlay's proportions on both axes.
    const float scale = std::min(resize.x, resize.y);
    CheckFPS(Time::deltaTime(), Time::timeScale());
    // Fields edited last frame lose their spaces before they are drawn again.
    _strInputCheat = WithoutSpaces(_strInputCheat);

    ImGui::SetNextWindowPos({0, 0});
    ImGui::SetNextWindowBgAlpha(0.55f);
    constexpr ImGuiWindowFlags kFlags = ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize |
                                        ImGuiWindowFlags_NoMove | ImGuiWindowFlags_AlwaysAutoResize |
                                        ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoFocusOnAppearing;
    ImGui::Begin("DebugGUI", nullptr, kFlags);
    // Set before any text is measured, because CalcTextSize uses the current window's font scale.
    ImGui::SetWindowFontScale(scale / 1.5f);
    const float rowHeight = BUTTON_HEIGHT * scale;

    TextArea("status", StatusText(), 0);
    if (!_bOpenCheat) {
        if (ImGui::Button("Open", {0, rowHeight})) OnClickOpen();
        // Checked again because the click above may just have opened the rows, which are then
        // drawn in this same frame. The early return needs its own End to match Begin.
        if (!_bOpenCheat) {
            ImGui::End();
            return;
        }
    }

    // Only the flag changes here; the rows below are still drawn this frame and disappear with the
    // next.
    if (ImGui::Button("Close", {0, rowHeight})) OnClickClose();
    ImGui::SameLine();
    const Size2i screen = Engine::screenSize();
    TextArea("size", "w:" + std::to_string(screen.width) + "\nh:" + std::to_string(screen.height), rowHeight);
    ImGui::SameLine();
    if (ImGui::Button("●치트\n도움말", {0, rowHeight})) OnClickHelp();
    ImGui::SameLine();
    if (ImGui::Button("로그\n확인", {0, rowHeight})) OnClickLog();

    TextArea("result", "Result=\n" + _strCheatResult, rowHeight);
    ImGui::SameLine();
    // Drawn before the input field, so a click runs the text as it stood after the previous frame,
    // with its spaces removed.
    if (ImGui::Button("치트키\n실행", {0, rowHeight})) OnClickRunCheat();
    ImGui::SameLine();
    // InputText edits a char buffer, so the text is copied in and, when changed, back out. The
    // zeroed array and the size less one keep it terminated; the field shows at most 255 bytes.
    char field[256] = {};
    std::strncpy(field, _strInputCheat.c_str(), sizeof field - 1);
    ImGui::SetNextItemWidth(160 * scale);
    // The field is one text line; it sits in the middle of its row.
    ImGui::SetCursorPosY(ImGui::GetCursorPosY() + (rowHeight - ImGui::GetFrameHeight()) * 0.5f);
    if (ImGui::InputText("##cheat", field, sizeof field)) _strInputCheat = field;

    if (_bShowCheatHelp) {
        // The help view is as high as its text and padding, up to the scaled LOG_HEIGHT; longer
        // text scrolls.
        const float textHeight = ImGui::CalcTextSize(_strHelpCheat.c_str()).y + ImGui::GetStyle().WindowPadding.y * 2;
        ImGui::BeginChild("help", {LOG_WIDTH * scale, std::min(textHeight, LOG_HEIGHT * scale)}, true);
        ImGui::TextUnformatted(_strHelpCheat.c_str());
        _scrollHelper = {ImGui::GetScrollX(), ImGui::GetScrollY()};
        ImGui::EndChild();
    }
    if (_bShowLog) {
        // As high as asked, but never past the bottom of the screen.
        const float room = ImGui::GetIO().DisplaySize.y - ImGui::GetCursorScreenPos().y -
                           ImGui::GetStyle().WindowPadding.y * 2;
        // At scale 1 with 184 pixels of room the view is 184 high instead of 320. With hardly any
        // room it still keeps one button's height, 35.
        const float height = std::max(BUTTON_HEIGHT * scale, std::min(LOG_HEIGHT * scale, room));
        ImGui::BeginChild("log", {LOG_WIDTH * scale, height}, true, ImGuiWindowFlags_HorizontalScrollbar);
        // Unformatted output, since a log line may contain percent signs that a format call would
        // interpret.
        for (const std::string& line : Debug::logList()) ImGui::TextUnformatted(line.c_str());
        _scrollHelper = {ImGui::GetScrollX(), ImGui::GetScrollY()};
        ImGui::EndChild();
    }
    ImGui::End();
#endif
}

}  // namespace Quorvane
