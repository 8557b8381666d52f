#pragma once
// The installer plan: lays a floor in rows that obey the laying rules printed
// on flooring cartons (expansion gap, minimum piece, end-joint offset, rip
// width), reuses every offcut anywhere in the room, and buys as few boards as
// it can. Plain C++; all lengths are millimetres. Put together from the row
// grid (row_grid.h, also balance_rows), the search (plan_search.h) and the
// board assignment (board_assignment.h).
#include <utility>
#include <vector>

#include "plan/plan_types.h"

namespace plk::plan {

namespace detail {
struct RowGrid;
}

// Limits that keep a plan small enough to compute at once.
constexpr int kMaxWalls = 100;
constexpr double kMaxCoordinate = 1e7;  // mm, 10 km
constexpr double kMaxPieces = 200000;

// Throws AppError with the user's text when the room, board or rules cannot be
// planned. Changes nothing.
void check_plan_input(const std::vector<Pt>& outline, const Board& board, const Rules& rules,
                      const LengthFormat& fmt = format_mm);

// The most features a plan takes: obstacle corners in all, doorways, pipes.
constexpr std::size_t kMaxFeatureCorners = 4096;
constexpr std::size_t kMaxFeatureItems = 1024;

// check_plan_input, and the features in the outline's frame: every corner
// and centre in range, sizes positive, no more than the limits above. The
// design checks how they stand against the walls before they get here.
void check_plan_input(const std::vector<Pt>& outline, const FloorFeatures& features, const Board& board,
                      const Rules& rules, const LengthFormat& fmt = format_mm);

// The installer plan. Throws AppError (see check_plan_input). Deterministic:
// the same input gives the same plan.
// Messages and warnings word their lengths with `fmt`.
PlanResult make_plan(const std::vector<Pt>& outline, const Board& board, const Rules& rules,
                     const LengthFormat& fmt = format_mm);

// The plan of a room with obstacles, doorways and pipes (in the outline's
// frame): laid on the floor less the gap around the walls and the obstacles,
// with the doorways' openings, joints kept kPipeJointClearance off the pipes
// where the rules allow, and every piece a pipe's hole (its diameter and the
// gap on each side) reaches given that hole. Without features it is the plan
// above.
PlanResult make_plan(const std::vector<Pt>& outline, const FloorFeatures& features, const Board& board,
                     const Rules& rules, const LengthFormat& fmt = format_mm);

// Gives every piece a pipe's hole reaches that hole: the pipe's diameter and
// `gap` on each side, centred on the pipe. A hole that only grazes a piece
// (by less than the cut list's rounding) is left out of it.
void drill_holes(std::vector<Piece>& pieces, const std::vector<FloorPipe>& pipes, double gap);

// The floor of the outline and features less the gap (see FloorShape), mm^2.
double shrunk_floor_area(const std::vector<Pt>& outline, const FloorFeatures& features, double gap);

// Area of the outline less the gap (see FloorShape), mm^2.
double shrunk_floor_area(const std::vector<Pt>& outline, double gap);

// ceil(shrunk floor area / board area): no plan can buy fewer boards.
int area_bound(const std::vector<Pt>& outline, const Board& board, double gap);

// A lower bound on the boards of any plan that keeps the rules on this grid
// of rows: every whole board counts 1, and a cut piece that reaches a wall
// counts half a board, or a whole one when it is too long to share its board
// with another such piece. Auto takes the better direction.
int rules_bound(const std::vector<Pt>& outline, const Board& board, const Rules& rules);

// A lower bound on the boards of any plan that keeps the rules on this row
// grid, pairing ends with starts as the plan does: the larger of the
// piece-by-piece bound above and the chain bound. The chain bound holds
// when every run that is cut has one whole-board count k and both its ends
// cut: each run then takes k boards, one more for its two cut pieces, and
// one more per chain of runs whose ends and starts share boards (see
// plan_search.cpp). Runs of one piece count only when they take a whole board.
int grid_bound(const detail::RowGrid& grid, const Board& board, const Rules& rules);

// grid_bound and the bounds that count what obstacles and doorways cost a
// floor (see installer_plan.cpp), for a floor with features. A bare room
// keeps grid_bound alone.
int featured_bound(const detail::RowGrid& grid, const Board& board, const Rules& rules);

// False when every plan on this grid has a row narrower than the rip width
// (a part of some run's floor narrower than that between sides along the
// row). A plan that keeps the rip rule on a floor with features is weighed
// only against the grids where it can be kept.
bool keeps_rip(const detail::RowGrid& grid, const Rules& rules);

// --- The pieces of the floor -------------------------------------------------

// The outline less `gap` (see FloorShape: walls moved in, inside corners
// square) on the horizontal line y: its x-intervals, sorted.
std::vector<std::pair<double, double>> floor_on_line(const std::vector<Pt>& outline, double gap, double y);

}  // namespace plk::plan
