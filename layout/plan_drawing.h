#pragma once
// The installer plan's numbered drawing, in the classic drawing's style.
#include <vector>

#include "design/design_state.h"
#include "layout/board_walk.h"
#include "layout/drawing_frame.h"
#include "plan/installer_plan.h"
#include "platform/bitmap.h"

namespace plk {

// The rings as one boundary for an even-odd inside test: each ring after the
// first joined to the first's start by a bridge that runs there and back.
std::vector<Point> joined_rings(const std::vector<std::vector<Point>>& rings);

// Draws a hole drilled for a pipe (centre and diameter in outline_mm's
// millimetres) on `dc` in its pen: a circle of 24 sides, at least a pixel
// across. Both plans' drawings show their holes this way.
void draw_hole(Dc& dc, const DrawingFrame& f, const plan::Hole& h);

// Draws the pieces on `drawing` (made drawing_width x drawing_height, white):
// the boards in the board pen clipped to the outline, the holes drilled for
// pipes, the walls pure red over them, the labels ("#n" for a whole board,
// "#n Len: ... (tags)" for a cut piece) and the footer. Labels are logged
// when `log` is set.
void draw_plan(const DesignState& d, const std::vector<plan::Piece>& pieces, const plan::Board& board,
               Bitmap& drawing, std::vector<LabelRecord>* log = nullptr);

}  // namespace plk
