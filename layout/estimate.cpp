/*
 * Works out the estimate both plans report. polyarea applies the shoelace formula. outline_area
 * feeds it the outline's vertices in feet, and floor_area adjusts that for obstacles and doorways.
 * check_price_fits refuses prices whose amounts could not be shown for the largest possible board
 * count. make_estimate turns a board count into cartons, money and five summary lines, with the
 * area line first.
 */
#include "layout/estimate.h"

#include <algorithm>
#include <cmath>

#include "design/length_text.h"
#include "design/outline.h"
#include "platform/error.h"
#include "platform/numfmt.h"

namespace plk {

namespace {

// Money amounts are shown to the cent in at most 15 significant digits; a
// larger one (or one that is not a number at all) is an overflow.
constexpr double kMaxMoney = 1e15;

// isfinite rejects NaN and infinities before the strict bound is tested.
bool money_fits(double v) { return std::isfinite(v) && std::fabs(v) < kMaxMoney; }

}  // namespace

double polyarea(int count, const double* xs, const double* ys) {
    double sum = 0;
    for (int i = 0; i < count; ++i) {
        // j wraps to 0, so the last vertex joins the first; the unit square
        // (0,0),(1,0),(1,1),(0,1) sums to 2, giving area 1.
        const int j = (i + 1) % count;
        sum += xs[i] * ys[j] - ys[i] * xs[j];
    }
    // fabs makes clockwise and counter-clockwise vertex orders give the same area.
    return std::fabs(sum * 0.5);
}

double outline_area(const DesignState& d) {
    const OutlineBox b = outline_box(d);
    const int min_x = trunc_px(b.min_x), min_y = trunc_px(b.min_y);
    const int n = stored_segments(d);
    std::vector<double> xs(static_cast<std::size_t>(n)), ys(xs.size());
    for (std::size_t k = 0; k < xs.size(); ++k) {
        xs[k] = pixels_to_feet(d, d.segments[k].x1 - min_x);
        ys[k] = pixels_to_feet(d, d.segments[k].y1 - min_y);
    }
    return polyarea(n, xs.data(), ys.data());
}

double floor_area(const DesignState& d) {
    double area = outline_area(d);
    // Returning early keeps the result exactly outline_area when there is nothing to adjust.
    if (d.room.obstacles.empty() && d.room.doorways.empty()) return area;
    for (const Obstacle& o : d.room.obstacles) {
        std::vector<double> xs, ys;
        for (const RoomPoint& p : o.corners) {
            xs.push_back(pixels_to_feet(d, p.x));
            ys.push_back(pixels_to_feet(d, p.y));
        }
        area -= polyarea(static_cast<int>(xs.size()), xs.data(), ys.data());
    }
    for (const Doorway& w : d.room.doorways)
        area += pixels_to_feet(d, w.width + 2 * w.undercut) * pixels_to_feet(d, w.depth);
    // Clamped so that obstacles covering more than the outline give 0 rather than a negative area.
    return std::max(0.0, area);
}

int carton_count(int boards, int per_carton) {
    if (per_carton <= 0) return 0;
    // For example, 25 boards at 10 per carton gives ceil(2.5) = 3 cartons.
    return static_cast<int>(std::ceil(static_cast<double>(boards) / per_carton));
}

void check_price_fits(const MaterialSpec& m, double max_boards) {
    // Done in doubles so a bound beyond int range is still priced; the sum is checked as well,
    // since the total adds subtotal and tax.
    const double cartons = std::ceil(max_boards / m.units_per_carton);
    const double subtotal = cartons * m.price_per_carton;
    const double tax = subtotal * (m.tax_percent * 0.01);
    if (!money_fits(m.price_per_carton) || !money_fits(m.tax_percent) || !money_fits(subtotal) ||
        !money_fits(tax) || !money_fits(std::fabs(subtotal) + std::fabs(tax)))
        throw AppError("Floating point overflow (the price of up to " + format_general(cartons) +
                       " cartons at " + format_general(m.price_per_carton) + " with " +
                       format_general(m.tax_percent) + "% tax cannot be shown)");
}

std::string area_line(double area_ft2) {
    // 0.09290304 square metres per square foot: 215.3 sq ft shows as 20.00 m2.
    return "Area " + format_fixed(area_ft2, 1) + " sq ft " + format_fixed(area_ft2 * 0.09290304, 2) + " m2";
}

Estimate make_estimate(double area_ft2, int boards, const MaterialSpec& m) {
    Estimate e;
    e.area = area_ft2;
    e.boards = boards;
    e.cartons = carton_count(boards, m.units_per_carton);
    e.subtotal = e.cartons * m.price_per_carton;
    e.tax = e.subtotal * (m.tax_percent * 0.01);
    e.total = e.tax + e.subtotal;
    // drawlayout prints lines from index 1 because it has already shown this first area line.
    e.lines = {area_line(area_ft2), "Boards: " + std::to_string(boards) + " Cartons: " + std::to_string(e.cartons),
               "Subtotal: " + format_money(e.subtotal),
               "Tax: " + format_money(e.tax) + " @ " + format_fixed(m.tax_percent, 3) + "%",
               "Total: " + format_money(e.total)};
    return e;
}

}  // namespace plk
