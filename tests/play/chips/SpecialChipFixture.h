#pragma once
// A board with the special chips' own templates (their firing behaviour in place of the board's
// stand-ins), the power-up points they report, and the repeating sounds they start and stop.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../../board/BoardFixture.h"
#include "board/elements/Cell.h"
#include "board/elements/chips/Chip.h"
#include "framework/SoundManager.h"
#include "play/chips/ChipSupport.h"
#include "play/chips/SpecialChipTemplates.h"

namespace Quorvane::BoardTesting {

class SpecialChipTest : public BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        SpecialChipTemplates::Register();
        PowerUpReport::listener = [this](int32_t points) { powerUpPoints.push_back(points); };
        loopListener_ = SoundManager::AddListener([this](SoundEvent event) {
            if (event.kind == SoundEvent::E_Kind::LOOP) loops.push_back("start " + event.name);
            if (event.kind == SoundEvent::E_Kind::STOP_LOOP) loops.push_back("stop " + event.name);
        });
    }
    void TearDown() override {
        SoundManager::RemoveListener(loopListener_);
        PowerUpReport::listener = nullptr;
        BoardTest::TearDown();
    }

public:
    int Count(const std::string& sound) const {
        return static_cast<int>(std::count(effects.begin(), effects.end(), sound));
    }
    // The cell's chip has been burst: it is popping, or already gone.
    bool Burst(int x, int y) {
        Chip* chip = ChipAt(x, y);
        return !chip || chip->isPopping;
    }

    std::vector<int32_t> powerUpPoints;
    std::vector<std::string> loops;  // "start name" / "stop name", in order

private:
    uint64_t loopListener_ = 0;
};

}  // namespace Quorvane::BoardTesting
