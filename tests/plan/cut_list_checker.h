#pragma once
// Proves a plan from its cut list alone: given the CSV text, the room, the
// board and the rules, it lists every fault it finds. Written apart from the
// planner so that it does not share its mistakes; it works out the floor
// less the gap itself (walls moved in by the gap, inside corners square).
#include <string>
#include <vector>

#include "plan/installer_plan.h"

namespace plk::plan::testing {

struct CutListReport {
    // The plan is wrong: header, fields, sizes, shapes, boards, overlaps,
    // floor points left bare, cut bookkeeping.
    std::vector<std::string> faults;
    // Board laid outside the floor less the gap, or the pieces' area not that
    // floor's area.
    std::vector<std::string> off_floor;
    // Laying rules it breaks, worded; and the same by kind:
    std::vector<std::string> broken;
    std::vector<int> short_pieces;  // pieces shorter than the rule in a run of two or more
    std::vector<int> close_rows;    // r: joints of rows r and r + 1 closer than the rule
    std::vector<int> narrow_rows;   // rows with a rip narrower than the rule
    int pieces = 0;
    int shaped = 0;          // pieces with a shape
    int drilled = 0;         // pieces with a hole
    double area = 0;         // mm^2 the pieces cover
    double floor_area = 0;   // mm^2 of the floor less the gap
};

// `boards` is the Boards figure the plan reports. `length_slack` (mm) is how
// far a piece may fall short of or exceed its board's length and still count
// as that board (a plan laid on drawing pixels is exact to a pixel only).
CutListReport check_cut_list(const std::string& csv, const std::vector<Pt>& outline, const Board& board,
                             const Rules& rules, int boards, double length_slack = 0);

// The same for a room with obstacles, doorways and pipes (outline frame):
// the floor is the outline less the gap, with the doorways' openings, less
// the obstacles grown by the gap. Each pipe's hole (its diameter and the gap
// on each side) must be listed, in the `holes` column, by every piece it
// reaches and by no other. `hole_gap`, when not negative, is the gap round
// the pipes in place of the rules' (a plan that leaves no gap at the walls
// may still drill with one).
CutListReport check_cut_list(const std::string& csv, const std::vector<Pt>& outline, const FloorFeatures& features,
                             const Board& board, const Rules& rules, int boards, double length_slack = 0,
                             double hole_gap = -1);

}  // namespace plk::plan::testing
