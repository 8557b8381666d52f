#pragma once
// Checks any laid plan (installer or classic) against the laying rules and
// words what it breaks for the user.
#include <string>
#include <vector>

#include "plan/plan_types.h"

namespace plk::plan {

// The rule warnings of a plan whose rows run along `direction` (X or Y):
//   "6 pieces shorter than 300 mm (#4, #11, ...)"
//   "joints closer than 300 mm between rows 3 and 4"
//   "first row narrower than 50 mm" / "last row narrower than 50 mm"
//   "row 7 narrower than 50 mm at a wall step" /
//   "rows 7 and 12 narrower than 50 mm at wall steps"
// Pieces of one row that meet end to end form a run between two walls; a
// piece alone in its run may be short. Lengths are judged as the cut list
// prints them (to 0.1 mm) and worded by `fmt`.
std::vector<std::string> check_rules(const std::vector<Piece>& pieces, const Rules& rules, RowDirection direction,
                                     const LengthFormat& fmt = format_mm);

// The rows (ascending) with a part narrower than the minimum rip: wherever
// both sides of a piece run along its row, the piece is a rip that wide
// there. A piece without a shape is a rip of its width.
std::vector<int> narrow_rows(const std::vector<Piece>& pieces, const Rules& rules, RowDirection direction);

}  // namespace plk::plan
