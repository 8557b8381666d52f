#pragma once
// The classic run: the outline scaled in pure red onto a drawing of its own,
// the board walk over it, the footer, the optional picture of that drawing,
// and the estimate's five summary lines.
#include <string>
#include <vector>

#include "design/design_state.h"
#include "layout/board_walk.h"
#include "layout/drawing_frame.h"
#include "layout/layout_check.h"
#include "layout/run_hooks.h"

namespace plk {

// What one run worked out, with the drawing's geometry.
struct LayoutSummary : DrawingGeometry {
    bool ran = false;  // false: no outline, nothing happened
    double area = 0;   // square feet
    int boards = 0;
    int cartons = 0;
    double subtotal = 0;
    double tax = 0;
    double total = 0;
    std::vector<std::string> lines;  // the five summary lines
    int leftovers = 0;
    std::vector<Point> outline;  // the outline's vertices on the drawing
    Bitmap drawing;              // the numbered drawing, when the run made its own
};

// The layout run on a drawing of its own (drawing_width x drawing_height),
// returned in the summary; writes it as a GIF to export_path unless that is
// empty. Does nothing when segment_count < 1. Refuses (AppError, nothing
// changed) what check_layout_design refuses. A picture that cannot be written
// is reported (PictureWriteError) once the run is finished.
LayoutSummary drawlayout(DesignState& d, const LayoutRunHooks& hooks = {}, const std::string& export_path = {});

// The same run drawn into `drawing`, which is first made the drawing's size
// (cleared white); summary.drawing stays empty.
LayoutSummary drawlayout(DesignState& d, Bitmap& drawing, const LayoutRunHooks& hooks, const std::string& export_path);

// The walk alone, for its pieces. The walk finds the walls by their pixels
// and marks each one it has cut at, and a board's edge or label drawn over a
// wall hides it from a later scan; so it still runs on a bitmap, but one just
// large enough for the outline, with no footer, no picture and no hooks.
// The pieces, geometry and count are those of drawlayout; so are the
// refusals. The design is not changed.
struct ClassicWalk {
    bool ran = false;  // false: no outline
    DrawingGeometry geometry;
    int boards = 0;
    std::vector<WalkPiece> pieces;
};
ClassicWalk classic_walk(const DesignState& d);

}  // namespace plk
