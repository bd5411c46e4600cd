#pragma once
// The small static helpers the board uses everywhere: the position and direction tables (which
// live beside BoardPosition, Side and DropDirection and are repeated here under their board names),
// picture switches, the wait for a still board and the number format of the HUD.
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "board/model/BoardIngredient.h"
#include "board/model/BoardPosition.h"
#include "board/model/DropDirection.h"
#include "board/model/Side.h"
#include "engine/Math.h"
#include "engine/Routine.h"

namespace Quorvane {

class GameObject;

struct Utils {
    static constexpr std::array<Side, 8> allSides = Quorvane::allSides;
    static constexpr std::array<Side, 4> straightSides = Quorvane::straightSides;

    static constexpr const char* strPercent = "%";
    static constexpr const char* strSlash = "/";
    static constexpr const char* pathTaskIcon = "UI/TaskIcon/";
    static constexpr const char* pathClearCondition = "UI/ClearCondition/";
    static constexpr Vec3 vectorZero{0, 0, 0};
    static constexpr Vec3 vectorOne{1, 1, 1};
    static constexpr Vec3 vectorUp{0, 1, 0};
    static constexpr Vec3 vectorDown{0, -1, 0};
    static constexpr Vec3 vectorLeft{-1, 0, 0};
    static constexpr Vec3 vectorRight{1, 0, 0};
    static constexpr Color colorClear{1, 1, 1, 0};
    static constexpr Color colorWhite{1, 1, 1, 1};

    // Document row to board row (and back).
    static constexpr int32_t ChangeCoordinateSystem(int32_t y) { return Quorvane::ChangeCoordinateSystem(y); }

    static constexpr int32_t SideOffsetX(Side side) { return Quorvane::SideOffsetX(side); }
    static constexpr int32_t SideOffsetY(Side side) { return Quorvane::SideOffsetY(side); }
    static constexpr Side MirrorSide(Side side) { return Quorvane::MirrorSide(side); }
    static constexpr Side DirectionByVector(int32_t x, int32_t y) {
        return Quorvane::DirectionByVector(x, y);
    }

    static constexpr bool IsAdjoiningCellOnStraight(BoardPosition a, BoardPosition b) {
        return Quorvane::IsAdjoiningCellOnStraight(a, b);
    }
    static constexpr bool IsAdjoiningCellOnAllAround(BoardPosition a, BoardPosition b) {
        return Quorvane::IsAdjoiningCellOnAllAround(a, b);
    }
    static constexpr bool IsTheSameCell(BoardPosition a, BoardPosition b) {
        return Quorvane::IsTheSameCell(a, b);
    }
    static constexpr bool IsAvailableBoardPos(BoardPosition pos_) {
        return Quorvane::IsAvailableBoardPos(pos_);
    }
    static constexpr bool IsColorChip(BoardIngredient type) { return Quorvane::IsColorChip(type); }

    // Unit vectors of a drop direction, as scene vectors.
    static constexpr Vec3 GetNormalizedStartPositionOfDirection(DropDirection direction) {
        const DirectionVector v = Quorvane::GetNormalizedStartPositionOfDirection(direction);
        return {v.x, v.y, 0};
    }
    static constexpr Vec3 GetNormalizedEndPositionOfDirection(DropDirection direction) {
        const DirectionVector v = Quorvane::GetNormalizedEndPositionOfDirection(direction);
        return {v.x, v.y, 0};
    }
    static constexpr float GetRotationOfDirection(DropDirection direction) {
        return Quorvane::GetRotationOfDirection(direction);
    }

    // Show or hide every picture under an object (nothing for null).
    static void EnableAllSpriteRenderer(GameObject* obj);
    static void DisableAllSpriteRenderer(GameObject* obj);

    // Ends once `Action` has held on consecutive frames for more than `delay` seconds of real
    // time; a frame on which it fails starts the count again.
    //   co_await Utils::WaitFor(IsStable, 0.3f);
    static StableFor WaitFor(std::function<bool()> Action, float delay) {
        return StableFor(std::move(Action), delay);
    }

    // 1234567 -> "1,234,567" (the "{0:#,0}" pattern: thousands separators, no decimals).
    static std::string GetCurrencyNumberString(int32_t value);
};

}  // namespace Quorvane
