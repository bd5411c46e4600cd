#pragma once
// The goal icons every screen shares, found by the ingredient a goal asks for.
#include <string>
#include <vector>

#include "board/model/BoardIngredient.h"
#include "framework/Singleton.h"

namespace Quorvane {

// One goal icon: its name, and the picture of the art set that shows it.
struct GoalIcon {
    std::string name;
    std::string sprite;
};

class CommonResource : public SingletonForSceneObject<CommonResource> {
public:
    std::vector<GoalIcon> spriteClearConditions;

    // Fills the icons of the art set.
    void QuorvaneAwake() override;

    // The icon of a goal of that kind, or null when there is none.
    const GoalIcon* GetClearCondtiions(BoardIngredient type) const;
    static std::string ConvertTypeToName(BoardIngredient type);
};

}  // namespace Quorvane
