// One full frame of a level drawn by the software renderer at 1136 × 640: the backdrop,
// the board frame, a 12 × 9 board of cell tiles and chips, obstacles on some cells, a few
// translucent turning effects and the HUD texts — about 300 draw commands; the chips are of all
// six colours with a special chip on every 23rd cell. The figure to watch is median_ms, the
// median time of one frame from Begin to End.
#ifdef QUORVANE_HAVE_SDL
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "backends/sdl/OffscreenRenderer.h"

namespace {
using namespace Quorvane;

struct Frame {
    std::vector<std::string> names;  // the commands point into these
    std::vector<DrawCommand> commands;
};

Frame BuildLevelFrame() {
    Frame f;
    f.names.reserve(512);
    auto picture = [&](const std::string& name, Vec2 center, Vec2 size, float rotation = 0,
                       Color color = Color::White()) {
        f.names.push_back(name);
        DrawCommand c;
        c.kind = DrawCommand::Kind::Picture;
        c.center = center;
        c.size = size;
        c.rotation = rotation;
        c.color = color;
        f.commands.push_back(c);
    };
    auto text = [&](const std::string& s, Vec2 center, float size) {
        f.names.push_back(s);
        DrawCommand c;
        c.kind = DrawCommand::Kind::Text;
        c.center = center;
        c.size = {1, 1};
        c.fontSize = size;
        f.commands.push_back(c);
    };
    constexpr int kColumns = 12, kRows = 9;
    constexpr float kCell = 56;
    const Vec2 origin{568 - kCell * (kColumns - 1) / 2.0f, 320 - kCell * (kRows - 1) / 2.0f};
    auto at = [&](int x, int y) { return Vec2{origin.x + x * kCell, origin.y + y * kCell}; };
    const char* chips[] = {"ChipRed", "ChipYellow", "ChipGreen", "ChipCyan", "ChipBlue", "ChipPurple"};
    const char* specials[] = {"HorizontalBomb", "VerticalBomb", "RoundBomb", "RainbowBall", "ToyBall"};
    const char* obstacles[] = {"Box1", "Box3", "Box5", "GrassTile1", "SpringJail2"};

    picture("game_background", {568, 320}, {1136, 640});
    picture("board_background", {568, 320}, {704, 536});
    for (int y = 0; y < kRows; ++y)
        for (int x = 0; x < kColumns; ++x)
            picture((x + y) % 2 ? "cell_dark" : "Cell", at(x, y), {kCell, kCell});
    for (int y = 0; y < kRows; ++y)
        for (int x = 0; x < kColumns; ++x) {
            const int i = y * kColumns + x;
            picture(i % 23 == 5 ? specials[i % 5] : chips[(x * 7 + y * 3) % 6], at(x, y), {kCell, kCell});
        }
    for (int i = 0; i < 30; ++i)
        picture(obstacles[i % 5], at((i * 5) % kColumns, (i * 7) % kRows), {kCell, kCell});
    for (int i = 0; i < 16; ++i)
        picture(i % 2 ? "eff_boxpop" : "eff_burst_star_ingame", at((i * 3) % kColumns, (i * 2) % kRows),
                {kCell * 1.3f, kCell * 1.3f}, static_cast<float>(i * 23), {1, 1, 1, 0.6f});
    picture("eff_3x3", at(4, 4), {168, 168}, 15, {1, 1, 1, 0.7f});
    picture("eff_4x1", at(6, 2), {224, 56}, 0, {1, 1, 1, 0.8f});
    picture("eff_1x4", at(9, 5), {56, 224}, 0, {1, 1, 1, 0.8f});
    picture("eff_hint_outline", at(2, 3), {kCell, kCell});
    picture("eff_hint_outline", at(3, 3), {kCell, kCell});
    picture("ChipSelector", at(7, 7), {kCell, kCell});
    for (int i = 0; i < 4; ++i) picture("ui_goal_frame", {80, 560 - i * 84.0f}, {72, 72});
    picture("ui_coin", {1060, 600}, {48, 48});
    text("이동 23", {1050, 520}, 28);
    text("Moves", {1050, 490}, 20);
    text("12 / 40", {80, 600}, 22);
    text("레벨 7", {568, 620}, 24);

    std::size_t n = 0;
    for (DrawCommand& c : f.commands) {
        const std::string* name = &f.names[n++];
        (c.kind == DrawCommand::Kind::Text ? c.text : c.picture) = name;
    }
    return f;
}

void BM_RenderLevelFrameSoftware(benchmark::State& state) {
    OffscreenRenderer frame({1136, 640}, 1.0f, std::filesystem::path(QUORVANE_SOURCE_DATA) / "art");
    if (!frame.ok()) {
        state.SkipWithError("no software renderer");
        return;
    }
    const Frame level = BuildLevelFrame();
    auto draw = [&] {
        frame.Begin({0.1f, 0.1f, 0.12f, 1});
        for (const DrawCommand& c : level.commands) frame.Draw(c);
        frame.End();
    };
    draw();  // rasterise the pictures and texts once, as the first frame of a level does
    std::vector<double> ms;
    ms.reserve(4096);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        draw();
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms.empty() ? 0 : ms[ms.size() / 2];
    state.counters["commands"] = static_cast<double>(level.commands.size());
    state.SetLabel("12x9 level frame, 6 colours, 1136x640");
}
BENCHMARK(BM_RenderLevelFrameSoftware)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
#endif
