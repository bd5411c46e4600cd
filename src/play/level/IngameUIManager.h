#pragma once
// The level's HUD: the level label, the move counter, the power-up gauge, the row of goal displays
// and the option button that leaves the level. It shows what the level definition tells it
// (through the manager's LevelHud link) and flies collected items to their goal's icon.
//
// Held sideways the HUD is a column at the left edge of the safe area, held upright a band across
// its top; Arrange places it for the screen and says what it takes, and the level scene fits the
// board into the rest.
//
// The HUD object is the parent of the level-clear and shuffle toasts. Flights are routines of the
// HUD; each looks its goal display up again when it lands, so a flight still in the air when the
// level is torn down ends quietly.
#include <cstdint>
#include <vector>

#include "board/model/BoardIngredient.h"
#include "engine/GameObject.h"
#include "engine/Graphics.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Ui.h"
#include "framework/ScreenLayout.h"
#include "framework/Singleton.h"

namespace Quorvane {

class ClearCondition;

class IngameUIManager : public AutoSingleton<IngameUIManager> {
public:
    static constexpr const char* templateName = "IngameUI";
    static constexpr float collectFlightSeconds = 1.0f;
    static constexpr float collectEffectSeconds = 1.0f;
    static constexpr float goalDisplayScale = 1.3f;
    static constexpr float goalDisplaySpacing = 84.0f;  // between two goal displays of the column
    // Upright, the whole HUD is drawn smaller (the design area's width spans a phone's), so the
    // band's goals are larger, for their counts to read at arm's length.
    static constexpr float goalDisplayBandScale = 1.6f;
    static constexpr float goalDisplayRowSpacing = 94.0f;  // ... of the band's row
    static constexpr float screenMargin = 16.0f;  // between the HUD and the safe area's edge
    static constexpr Vec2 columnSize{200, 600};   // held sideways
    static constexpr Vec2 bandSize{600, 200};     // held upright

    Handle<Button> btnOption;
    Handle<Image> ImgPowerUpGauge;
    Handle<Text> TxtLevel;
    Handle<Text> TxtMoveCount;
    Handle<GameObject> TrfmClearCondition;
    // The panel and everything on it; the HUD object itself stays at the origin for the toasts.
    Handle<GameObject> TrfmPanel;
    const char* templateClearCondition = "ClearCondition";

    // The manager if one exists, without making one.
    static IngameUIManager* Existing() { return registered().Get(); }

    // The level label: "Lv." and the player's current level.
    void Initialize();
    void SetMoveCount(int32_t value);
    void SetPowerUpGauge(int32_t value, int32_t maxValue);
    // A goal display under TrfmClearCondition for `type` with `count` still missing.
    ClearCondition* MakeClearCondition(BoardIngredient type, int32_t count);
    // Places the panel for the screen (a column or a band, by the orientation) and gives the world
    // rectangle it takes.
    Rect Arrange(const ScreenRects& rects);
    // Tears every goal display down at once.
    void DestroyClearConditions();
    // The display of a goal type, or null.
    ClearCondition* FindClearCondition(BoardIngredient type) const;

    // The flight of a collected item to its goal's icon; without an item the goal's display counts
    // at once.
    static Routine PlayThrowingTheCollectItem(Handle<IngameUIManager> self,
                                              Handle<GameObject> objThrowingItem, BoardIngredient type,
                                              bool isPoolingObj);
    void StartThrowingTheCollectItem(GameObject* objThrowingItem, BoardIngredient type, bool isPoolingObj);
    // The option button (also Escape, the gamepad's Start, a window losing focus): opens the
    // pause popup, which freezes the level. Nothing while the level does not accept input or
    // while the pause is already open.
    void OnClickOption();
    // Gives the level up and leaves for the lobby with OUT (the pause's confirmed exit).
    void LeaveLevel();

    // Registers the HUD's template (unless content has its own).
    static void RegisterTemplate();

protected:
    void Awake() override;

private:
    void LayOutClearConditions();
    void ArrangeChildren(bool band);

    std::vector<Handle<ClearCondition>> clearConditions_;
    bool band_ = false;
};

}  // namespace Quorvane
