#pragma once
// The row grid of one orientation: the shrunk floor cut into row strips, each
// strip cut into runs between walls, and for every run the ways its length
// splits into a start piece, whole boards and an end piece. Rows run along x;
// the caller swaps x and y beforehand for rows along y.
//
// Which grid: the row edges may fall anywhere modulo the board width. The
// candidates are the balanced grid (first and last row equal and at least the
// rip width) and grids whose edges fall on the walls that run along the rows,
// or just far enough from them to leave a part at least the rip width wide.
// A quick estimate ranks them; the caller plans the best few in full.
#include <algorithm>
#include <utility>
#include <vector>

#include "plan/piece_shape.h"
#include "plan/plan_types.h"

namespace plk::plan {

// Widths of the first and last row for a floor `height` deep: both at least
// min_rip and as equal as possible (first, last). A floor no deeper than a
// board gives one row (first == last == height).
std::pair<double, double> balance_rows(double height, double board_width, double min_rip);

namespace detail {

// Lengths closer than this count as equal.
inline constexpr double kEps = 1e-6;
// No cut piece is shorter than this, whatever the rules: a 0 mm piece is none.
inline constexpr double kMinCut = 1.0;

inline double clampd(double v, double lo, double hi) { return std::max(lo, std::min(hi, v)); }

// One way of filling a run: start piece a, k whole boards, end piece
// b = rem - a, with a in [lo, hi].
struct RunOption {
    int k = 0;
    double rem = 0;
    double lo = 0, hi = 0;
};

using Interval = std::pair<double, double>;

struct Run {
    int row = 0;  // 0-based strip
    double s = 0, e = 0;
    bool single = false;  // one piece from wall to wall
    std::vector<RunOption> opts;
    std::vector<int> hard;  // runs of touching rows that overlap this one
    std::vector<int> soft;  // runs two rows away that overlap this one
    Polygon floor;          // the floor the run covers; every line across it meets it once
    std::vector<Interval> full;  // x-ranges where that floor fills the whole strip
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

// A candidate grid: its row edges from the floor's first to its last line.
struct GridEdges {
    std::vector<double> edges;
};

// The quick estimate of a grid, before any run is planned.
struct GridEstimate {
    int narrow_rows = 0;    // rows with a part narrower than the rip width
    int boards = 0;         // board lengths the rows take, rounded
    int notches = 0;        // places where a row is not all floor across
    double edge_rows = 0;   // the narrower of the first and last row
    double pieces = 0;      // pieces at least: the board lengths, and a piece per row
};

// The balanced grid: first and last row balanced (balance_rows), whole
// boards between. Empty when there is no floor.
GridEdges balanced_grid(const FloorShape& floor, const Board& board, const Rules& rules);

// The balanced grid first, then the other candidates, each once.
std::vector<GridEdges> grid_candidates(const FloorShape& floor, const Board& board, const Rules& rules);

// The quick estimates of many grids of one floor.
class GridEstimator {
public:
    GridEstimator(const FloorShape& floor, const Board& board, const Rules& rules);
    GridEstimate estimate(const GridEdges& grid) const;

    // One trapezoid of the floor between two neighbouring corner x's: its
    // top and bottom walls as y at both ends, and whether each runs along
    // the rows.
    struct Cell {
        double xa = 0, xb = 0;
        double t0 = 0, t1 = 0, b0 = 0, b1 = 0;
        bool top_flat = false, bottom_flat = false;
    };

private:
    std::vector<Cell> cells_;
    Board board_;
    Rules rules_;
};

// How near a pipe (mm from its side) the grid keeps joints where a run can
// be laid otherwise: the drill hole then lies whole in one piece.
inline constexpr double kPipeJointClearance = 50;

// The grid of `floor` along these edges for this board and these rules. A
// strip whose floor folds back on itself along the rows is cut in two where
// a wall corner lies, so that every piece's floor is one polygon. No runs
// when nothing of the floor is left. A run over a pipe of `pipes` is given
// only the start pieces that keep its joints kPipeJointClearance clear of the
// pipe, where it has any.
RowGrid build_row_grid(const FloorShape& floor, const GridEdges& grid, const Board& board, const Rules& rules,
                       const std::vector<FloorPipe>& pipes = {});

}  // namespace detail
}  // namespace plk::plan
