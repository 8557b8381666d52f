#pragma once
// What both plans refuse before anything is drawn, with the drawing's frame
// and the classic walk's cell sizes the checks work out on the way.
#include "design/design_state.h"
#include "layout/drawing_frame.h"

namespace plk {

struct CheckedLayout {
    DrawingFrame frame;
    double area = 0;  // square feet, as the estimate states it
    // A board's length and width on the drawing, exact and rounded up.
    double board_len = 0, row_len = 0;
    int board_px = 0, row_px = 0;
};

// Throws AppError with a message naming the value when the design cannot be
// laid out: board size or boards per carton not above 0, an outline without
// width, height or enclosed area, too many walls, prices that overflow
// ("Floating point overflow"), or a saw cut in force that is negative or not
// shorter than the board; and, when the layout is `drawn` (the classic walk
// always is), values that would overflow the drawing, or boards that even
// the largest drawing (drawing_frame) shows under kMinBoardPixels. Needs
// segment_count >= 1. Changes nothing.
CheckedLayout checked_layout(const DesignState& d, bool drawn = true);

// checked_layout when the design has an outline; nothing without one.
void check_layout_design(const DesignState& d, bool drawn = true);

}  // namespace plk
