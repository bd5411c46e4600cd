#pragma once
// The development overlay: a status line (frame rate, target frame rate, platform, version,
// user), the screen size, a cheat input with its run button, a help view and a viewer of the
// last log lines. DebugGUISetting holds the overlay's state and draws it in the immediate-mode
// GUI pass of a window run (never in a headless run); DebugGUI (DebugGUI.h) is the starter that
// supplies the cheat commands.
//
// Whether the control rows are open survives restarts under "debugGuiOpen" (1 open, any other
// value closed, absent open; device-wide, no user prefix). The help and log views start hidden
// and exclude each other.
//
// Main thread only.
#include <functional>
#include <string>

#include "engine/Math.h"
#include "framework/Singleton.h"

namespace Quorvane {

class DebugGUISetting : public SingletonForSceneObject<DebugGUISetting> {
public:
    using DelegateCheatClick = std::function<void(const std::string& strCheat_)>;

    static constexpr const char* KEY_OPEN = "debugGuiOpen";
    static constexpr float BUTTON_HEIGHT = 35;
    static constexpr float LOG_WIDTH = 568;
    static constexpr float LOG_HEIGHT = 320;

    // Shown after "userID:" in the status line (empty unless a caller sets it).
    static inline std::string userID;
    // The development version of the build, shown in the status line.
    static inline std::string versionText;

    DelegateCheatClick delegateCheatClick;
    float updateInterval = 0.5f;

    void QuorvaneAwake() override;

    void SetActive(bool bShow_) { _bShowDebugGUI = bShow_; }
    void SetResult(std::string strResult_) { _strCheatResult = std::move(strResult_); }
    void SetCheatHelp(std::string strHelp_) { _strHelpCheat = std::move(strHelp_); }
    void SetServer(std::string strServer_) { _strServer = std::move(strServer_); }

    // --- what the controls do (the drawing calls these; tests and scripts may too)
    void OnClickOpen();
    void OnClickClose();
    void OnClickHelp();
    void OnClickLog();
    // The cheat field's text, spaces removed as they are before every draw.
    void SetInputCheat(std::string strInput_);
    // The run button: hands the field's text to the installed cheat handler.
    void OnClickRunCheat();

    // Frame-rate bookkeeping of one drawn frame: `deltaTime` game seconds at `timeScale`.
    void CheckFPS(float deltaTime, float timeScale);
    // "{0},{1},fps:{2}/{3}" then "{0}\n{1},{2},userID:{3}": empty, server, fps, target frame rate;
    // that text, the platform "aos", the version and the user.
    std::string StatusText() const;

    // Draws the overlay with Dear ImGui; only from inside an ImGui frame.
    void OnGUI();

    bool isShown() const { return _bShowDebugGUI; }
    bool isOpen() const { return _bOpenCheat; }
    bool isHelpShown() const { return _bShowCheatHelp; }
    bool isLogShown() const { return _bShowLog; }
    const std::string& result() const { return _strCheatResult; }
    const std::string& inputCheat() const { return _strInputCheat; }
    const std::string& helpText() const { return _strHelpCheat; }
    const std::string& fpsText() const { return _strFPS; }

protected:
    void OnDestroy() override;

private:
    static std::string WithoutSpaces(std::string text);

    std::string _strInputCheat;
    std::string _strCheatResult;
    std::string _strHelpCheat;
    Vec2 _scrollHelper{0, 0};
    bool _bShowCheatHelp = false;
    bool _bShowLog = false;
    std::string _strServer;
    bool _bShowDebugGUI = true;
    bool _bOpenCheat = true;
    std::string _strFPS;
    float accum = 0;
    float frames = 0;
    float timeleft = 0;
    uint64_t guiPass_ = 0;
};

}  // namespace Quorvane
