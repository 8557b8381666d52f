#pragma once
// Each piece's cut as a fitter says it, for the printed cut list.
#include <string>

#include "plan/plan_types.h"

namespace plk::plan {

// The cuts that make `piece` from a board, joined by ", ":
//   "whole board"                             nothing to cut
//   "cut to 812 mm"                           a square crosscut
//   "rip to 137 mm"                           narrower than the board
//   "notch 158 × 1161 mm at the right end"    across × along, at an end or
//   "notch 40 × 300 mm, 500 mm from the left end"   between them
//   "angle cut 45°, long edge 812 mm"         a slanted end (degrees from a
//                                             square cut), the longest side
//   "drill 36 mm at 412 mm from the left end, 96 mm from the top edge"
//                                             a pipe's hole: along from the
//                                             first end, across from the
//                                             nearer long edge
// The ends are left and right for a piece along x, top and bottom for one
// along y. Lengths are worded by `fmt`.
std::string cut_words(const Piece& piece, const Board& board, const LengthFormat& fmt = format_mm);

}  // namespace plk::plan
