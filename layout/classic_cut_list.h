#pragma once
// The classic plan's cut list and rule warnings, from the pieces its walk laid.
#include <string>
#include <vector>

#include "design/design_state.h"
#include "layout/board_walk.h"
#include "plan/plan_types.h"

namespace plk {

// The pieces of the classic drawing as cut-list pieces: numbered in laying
// order; `board` is the number the drawing gives the board ("#n"), and a
// piece cut from a leftover takes the board that left it; rectangles in
// millimetres from the outline's bounding-box top-left, held to that box
// (the classic walk lays whole rows and cuts only along them, so a last row
// reaching over the wall is ripped to the box); offcut tags as on the
// drawing, kept only where a later piece is cut from that offcut.
std::vector<plan::Piece> classic_pieces(const DesignState& d, const DrawingGeometry& g,
                                        const std::vector<WalkPiece>& log);

// What the classic plan breaks of the rules: an expansion gap it does not
// leave, then check_rules of its pieces (rows along x).
std::vector<std::string> classic_warnings(const std::vector<plan::Piece>& pieces, const plan::Rules& rules,
                                          const plan::LengthFormat& fmt);

}  // namespace plk
