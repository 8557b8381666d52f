#pragma once
// Proves a plan from its cut list alone: given the CSV text, the room, the
// board and the rules, it lists every fault it finds. Written apart from the
// planner so that it does not share its mistakes.
#include <string>
#include <vector>

#include "plan/installer_plan.h"

namespace plk::plan::testing {

struct CutListReport {
    std::vector<std::string> faults;  // the plan is wrong: boards, overlap, cover, cut bookkeeping
    std::vector<std::string> broken;  // laying rules it breaks
    int pieces = 0;
};

// `boards` is the Boards figure the plan reports. `length_slack` (mm) is how
// far a piece may fall short of or exceed its board's length and still count
// as that board (a plan laid on drawing pixels is exact to a pixel only).
CutListReport check_cut_list(const std::string& csv, const std::vector<Pt>& outline, const Board& board,
                             const Rules& rules, int boards, double length_slack = 0);

}  // namespace plk::plan::testing
