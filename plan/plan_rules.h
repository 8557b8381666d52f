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
// Pieces of one row that touch end to end form a run between two walls; a
// piece alone in its run may be short. Lengths are worded by `fmt`.
std::vector<std::string> check_rules(const std::vector<Piece>& pieces, const Rules& rules, RowDirection direction,
                                     const LengthFormat& fmt = format_mm);

}  // namespace plk::plan
