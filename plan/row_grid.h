#pragma once
// The row grid of one orientation: the shrunk floor cut into row strips (the
// first and last balanced so neither is narrower than the rip width), each
// strip cut into runs between walls, and for every run the ways its length
// splits into a start piece, whole boards and an end piece. Rows run along x;
// the caller swaps x and y beforehand for rows along y.
#include <algorithm>
#include <utility>
#include <vector>

#include "plan/floor_geometry.h"
#include "plan/plan_types.h"

namespace plk::plan {

// Widths of the first and last row for a floor `height` deep: both at least
// min_rip and as equal as possible (first, last). A floor no deeper than a
// board gives one row (first == last == height).
std::pair<double, double> balance_rows(double height, double board_width, double min_rip);

namespace detail {

// Lengths closer than this count as equal.
inline constexpr double kEps = 1e-6;

inline double clampd(double v, double lo, double hi) { return std::max(lo, std::min(hi, v)); }

// One way of filling a run: start piece a, k whole boards, end piece
// b = rem - a, with a in [lo, hi].
struct RunOption {
    int k = 0;
    double rem = 0;
    double lo = 0, hi = 0;
};

struct Run {
    int row = 0;  // 0-based strip
    double s = 0, e = 0;
    bool single = false;  // one piece from wall to wall
    std::vector<RunOption> opts;
    std::vector<int> hard;  // runs of touching rows that overlap this one
    std::vector<int> soft;  // runs two rows away that overlap this one
};

struct Strip {
    double y0 = 0, y1 = 0;
};

struct RowGrid {
    std::vector<Strip> strips;
    std::vector<Run> runs;
};

// What a run is laid with: one of its options and its start piece's length.
// An end piece of length <= kEps means none.
struct Choice {
    int opt = 0;
    double a = 0;
};

// The grid of `floor` for this board and these rules; no runs when nothing
// of the floor is left.
RowGrid build_row_grid(const ShrunkFloor& floor, const Board& board, const Rules& rules);

}  // namespace detail
}  // namespace plk::plan
