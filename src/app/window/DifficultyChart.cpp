// Built into the window library (app/WindowLibrary.h), which has cairo.
#include "app/headless/DifficultyChart.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <map>

namespace Quorvane::App {
namespace {

// Paints one PNG that compares two bots level by level: win rates as lines over each level's
// planned band, and below them the spread of moves left on wins. DrawDifficultyChart owns the
// cairo surface and context and lends them to a Chart for a single Draw. The Chart's constructor
// first fixes the column width and the scale for moves, which both panels and their axes then
// share. Later shapes cover earlier ones, so the order of the drawing calls matters; y grows
// downwards.
struct Rgb {
    double r, g, b;
};

// The bots as the README names them, and the bands in the curve's words.
constexpr Rgb kGreedy{0.89, 0.47, 0.12};
constexpr Rgb kSmart{0.16, 0.36, 0.74};
constexpr Rgb kInk{0.18, 0.16, 0.14};
constexpr Rgb kGrid{0.84, 0.83, 0.80};
const std::map<std::string, Rgb>& BandColours() {
    static const std::map<std::string, Rgb> colours{
        {"intro", {0.55, 0.80, 0.50}}, {"relief", {0.78, 0.88, 0.45}}, {"steady", {0.55, 0.72, 0.90}},
        {"hard", {0.95, 0.62, 0.55}},  {"late", {0.76, 0.64, 0.88}},
    };
    return colours;
}
// A band without an entry is drawn light grey; Legend goes through its own fixed names, so such a
// band gets no entry there.
Rgb BandColour(const std::string& band) {
    const auto it = BandColours().find(band);
    return it == BandColours().end() ? Rgb{0.8, 0.8, 0.8} : it->second;
}

// kRight is a margin measured from the right edge, while the others are positions from the left or
// top edge. The axis figures are written in the space left of kLeft.
constexpr double kLeft = 96, kRight = 36;
constexpr double kRateTop = 96, kRateBottom = 560;
constexpr double kMovesTop = 660, kMovesBottom = 900;

void SetColour(cairo_t* cr, Rgb c, double alpha = 1) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
}

// Text with its anchor: ax 0 left, 0.5 centre, 1 right; ay likewise from the top.
void Label(cairo_t* cr, const std::string& text, double x, double y, double size, double ax, double ay,
           bool bold = false) {
    cairo_select_font_face(cr, "Sans", CAIRO_FONT_SLANT_NORMAL, bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text.c_str(), &extents);
    // cairo places text by its baseline, and y_bearing is negative for text above it. With a
    // bearing of -10, a height of 10 and ay 0.5 the baseline lands at y + 5, which centres the
    // text on y.
    cairo_move_to(cr, x - extents.x_advance * ax, y - extents.y_bearing - extents.height * ay);
    cairo_show_text(cr, text.c_str());
}

void Line(cairo_t* cr, double x1, double y1, double x2, double y2) {
    cairo_move_to(cr, x1, y1);
    cairo_line_to(cr, x2, y2);
    cairo_stroke(cr);
}

class Chart {
public:
    Chart(cairo_t* cr, const std::vector<LevelFigures>& levels) : cr_(cr), levels_(levels) {
        // With no levels the divisor is 1, so the width stays finite.
        column_ = (kChartWidth - kLeft - kRight) / static_cast<double>(std::max<std::size_t>(levels.size(), 1));
        for (const LevelFigures& level : levels)
            for (const BotSummary* bot : {&level.greedy, &level.smart})
                if (bot->anyWin) mostMoves_ = std::max(mostMoves_, bot->movesLeftOnWins.p90);
        // Rounds up to a multiple of 5: 12 gives 16 / 5 * 5 = 15, and 15 stays 15. Without a
        // single win the result is 5, which keeps MovesY from dividing by zero.
        mostMoves_ = std::max(5, (mostMoves_ + 4) / 5 * 5);
    }

    void Draw(const ReportPlan& plan) {
        SetColour(cr_, {1, 1, 1});
        cairo_paint(cr_);
        SetColour(cr_, kInk);
        // The last seed is inclusive: 100 runs from seed 1 end at seed 100.
        const uint64_t last = plan.firstSeed + static_cast<uint64_t>(plan.runs) - 1;
        Label(cr_, "Difficulty by level: " + std::to_string(levels_.size()) + " levels, " +
                       std::to_string(plan.runs) + " games a bot on each (seeds " + std::to_string(plan.firstSeed) +
                       "\u2013" + std::to_string(last) + ")",
              kLeft, 28, 24, 0, 0.5, true);
        RatePanel();
        MovesPanel();
        Legend();
    }

private:
    // The middle of a level's column, so the first level sits half a column right of kLeft.
    double X(std::size_t index) const { return kLeft + (static_cast<double>(index) + 0.5) * column_; }
    // Turned over because y grows downwards: 0 gives 560, 50 gives 328 and 100 gives 96.
    static double RateY(double percent) { return kRateBottom - (kRateBottom - kRateTop) * percent / 100; }
    double MovesY(double moves) const { return kMovesBottom - (kMovesBottom - kMovesTop) * moves / mostMoves_; }

    void LevelAxis(double bottom) {
        SetColour(cr_, kInk);
        for (std::size_t i = 0; i < levels_.size(); ++i)
            Label(cr_, std::to_string(levels_[i].level), X(i), bottom + 8, 13, 0.5, 0);
    }

    void RatePanel() {
        SetColour(cr_, kInk);
        Label(cr_, "Games won, per cent, over each level's planned band", kLeft, kRateTop - 22, 17, 0, 0.5, true);
        // The planned band of each level, behind everything.
        for (std::size_t i = 0; i < levels_.size(); ++i) {
            SetColour(cr_, BandColour(levels_[i].band), 0.55);
            // The higher percentage has the smaller y, so high gives the top edge.
            const double top = RateY(levels_[i].high), bottom = RateY(levels_[i].low);
            // One pixel off each side leaves a gap of two between neighbouring bands.
            cairo_rectangle(cr_, X(i) - column_ / 2 + 1, top, column_ - 2, bottom - top);
            cairo_fill(cr_);
        }
        cairo_set_line_width(cr_, 1);
        // The grid comes after the bands so that they don't tint it, and before the curves so that
        // it doesn't cut through them.
        for (int percent = 0; percent <= 100; percent += 25) {
            SetColour(cr_, kGrid);
            Line(cr_, kLeft, RateY(percent), kChartWidth - kRight, RateY(percent));
            SetColour(cr_, kInk);
            Label(cr_, std::to_string(percent) + " %", kLeft - 10, RateY(percent), 14, 1, 0.5);
        }
        Series(kGreedy, [](const LevelFigures& l) -> const BotSummary& { return l.greedy; });
        Series(kSmart, [](const LevelFigures& l) -> const BotSummary& { return l.smart; });
        LevelAxis(kRateBottom);
    }

    // Pick chooses which bot's summary to plot, so both curves share this code. winRate is a
    // fraction and is scaled to per cent for RateY.
    template <class Pick>
    void Series(Rgb colour, Pick pick) {
        SetColour(cr_, colour);
        cairo_set_line_width(cr_, 2.5);
        for (std::size_t i = 0; i < levels_.size(); ++i) {
            const double y = RateY(pick(levels_[i]).winRate * 100);
            if (i == 0)
                cairo_move_to(cr_, X(i), y);
            else
                cairo_line_to(cr_, X(i), y);
        }
        cairo_stroke(cr_);
        // The dots wait until the line is stroked, and each is filled on its own; otherwise cairo
        // would join the arcs into one path. With a single level there is no line segment, and the
        // dot alone shows the result.
        for (std::size_t i = 0; i < levels_.size(); ++i) {
            cairo_arc(cr_, X(i), RateY(pick(levels_[i]).winRate * 100), 5, 0, 2 * M_PI);
            cairo_fill(cr_);
        }
    }

    void MovesPanel() {
        SetColour(cr_, kInk);
        Label(cr_, "Moves left on wins: 10th to 90th percentile, the tick at the median", kLeft, kMovesTop - 22,
              17, 0, 0.5, true);
        cairo_set_line_width(cr_, 1);
        // Above 20 the lines are 10 apart, so a scale ending at 25 has lines at 0, 10 and 20 and
        // none at its top edge.
        const int step = mostMoves_ > 20 ? 10 : 5;
        for (int moves = 0; moves <= mostMoves_; moves += step) {
            SetColour(cr_, kGrid);
            Line(cr_, kLeft, MovesY(moves), kChartWidth - kRight, MovesY(moves));
            SetColour(cr_, kInk);
            Label(cr_, std::to_string(moves), kLeft - 10, MovesY(moves), 14, 1, 0.5);
        }
        // Bars are 0.26 of a column wide and centred 0.16 either side of the middle, which leaves
        // 0.06 of a column between the two bots.
        const double half = column_ * 0.16;
        for (std::size_t i = 0; i < levels_.size(); ++i) {
            Range(levels_[i].greedy, X(i) - half, kGreedy);
            Range(levels_[i].smart, X(i) + half, kSmart);
        }
        LevelAxis(kMovesBottom);
    }

    void Range(const BotSummary& bot, double x, Rgb colour) {
        // Without a win there are no moves left to summarise, so the bot's place stays empty.
        if (!bot.anyWin) return;
        const Distribution& left = bot.movesLeftOnWins;
        const double width = column_ * 0.26;
        SetColour(cr_, colour, 0.45);
        const double top = MovesY(left.p90), bottom = MovesY(left.p10);
        // When p10 and p90 coincide the bar would have no height; two pixels keep it visible.
        cairo_rectangle(cr_, x - width / 2, top, width, std::max(bottom - top, 2.0));
        cairo_fill(cr_);
        SetColour(cr_, colour);
        cairo_set_line_width(cr_, 3);
        Line(cr_, x - width / 2 - 2, MovesY(left.p50), x + width / 2 + 2, MovesY(left.p50));
    }

    void Legend() {
        double x = kLeft;
        const double y = kChartHeight - 40;
        // Each entry moves x past its own text, so the entries must be called from left to right.
        auto entry = [&](const std::string& text, Rgb colour, bool dot, double alpha) {
            SetColour(cr_, colour, alpha);
            if (dot) {
                cairo_arc(cr_, x + 9, y, 7, 0, 2 * M_PI);
            } else {
                cairo_rectangle(cr_, x, y - 9, 18, 18);
            }
            cairo_fill(cr_);
            SetColour(cr_, kInk);
            Label(cr_, text, x + 26, y, 15, 0, 0.5);
            cairo_text_extents_t extents;
            // Measures with the font that Label has just selected, so this has to follow that
            // call.
            cairo_text_extents(cr_, text.c_str(), &extents);
            x += 26 + extents.x_advance + 34;
        };
        entry("greedy bot", kGreedy, true, 1);
        entry("smart bot", kSmart, true, 1);
        for (const char* band : {"intro", "steady", "hard", "relief", "late"}) {
            // A band is listed only if some level uses it, and its limits are those of the first
            // such level, with fractions cut off: 62.5 shows as 62.
            for (const LevelFigures& level : levels_)
                if (level.band == band) {
                    entry(std::string("band \u201c") + band + "\u201d " + std::to_string(static_cast<int>(level.low)) +
                              "\u2013" + std::to_string(static_cast<int>(level.high)) + " %",
                          BandColour(band), false, 0.55);
                    break;
                }
        }
    }

    cairo_t* cr_;
    // Held by reference: the caller's vector must outlive the Chart.
    const std::vector<LevelFigures>& levels_;
    double column_ = 0;
    int mostMoves_ = 0;
};

}  // namespace

bool DrawDifficultyChart(const std::vector<LevelFigures>& levels, const ReportPlan& plan,
                         const std::filesystem::path& file, std::string& error) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kChartWidth, kChartHeight);
    cairo_t* cr = cairo_create(surface);
    Chart(cr, levels).Draw(plan);
    // A cairo context keeps its first error, including one from creating the surface, and ignores
    // later drawing, so one check here covers everything above. It must be read before the context
    // is destroyed.
    cairo_status_t status = cairo_status(cr);
    cairo_destroy(cr);
    if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_write_to_png(surface, file.c_str());
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) {
        error = cairo_status_to_string(status);
        return false;
    }
    return true;
}

}  // namespace Quorvane::App
