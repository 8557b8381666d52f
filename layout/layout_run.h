#pragma once
// The layout run: the outline scaled in pure red onto a drawing of its own,
// the board walk over it, the footer, the optional picture of that drawing,
// and the five summary lines (area, boards and cartons, subtotal, tax, total).
#include <functional>
#include <string>
#include <vector>

#include "design/design_state.h"
#include "layout/board_walk.h"
#include "platform/error.h"

namespace plk {

// Hooks into the window; every one is optional (the headless command and the
// tests leave most of them empty).
struct LayoutRunHooks {
    std::function<void(const std::string&)> memo_add;  // Memo1: one summary line
    std::function<void(bool)> show_memo;
    std::function<void(int)> set_progress;  // progress1 position, 0..100
    std::function<void(bool)> show_progress;
    std::function<void()> pump_messages;
    std::function<void(bool)> set_wait_cursor;

    // Every board label drawn by the walk is appended here when set.
    std::vector<LabelRecord>* label_log = nullptr;
    // Every piece laid by the walk is appended here when set (the classic cut list).
    std::vector<WalkPiece>* piece_log = nullptr;
    // Use the plain crossing rule instead of the look-up table (tests).
    bool plain_rule = false;
};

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

// The picture of the drawing could not be written. The run was finished
// first: the summary lines are out and the design is as after any run.
class PictureWriteError : public AppError {
public:
    using AppError::AppError;
};

// The smallest drawing the layout is made on: room for the 2400-pixel
// drawing area and the footer below an outline of the greatest height.
constexpr int kMinDrawingWidth = 2400;
constexpr int kMinDrawingHeight = 1700;
// Size of the drawing for this design: the minimum, or the design canvas
// (layout_bitmap) where that is larger.
int drawing_width(const DesignState& d);
int drawing_height(const DesignState& d);

// Area enclosed by the points (feet), square feet: |sum(x[i]y[i+1] - y[i]x[i+1])| / 2.
double polyarea(int count, const double* xs, const double* ys);

// Canvas pixels per foot for an outline of the given size: 2050 / width when
// wider than high, else 1400 / height; then lowered in steps of 50 pixels of
// height until the outline's height fits.
double layout_scale(double width_ft, double height_ft);

// Whole cartons for n boards: ceil(n / per_carton).
int carton_count(int boards, int per_carton);

// Throws AppError with a message naming the value when the design cannot be
// laid out: board size or boards per carton not above 0, an outline without
// width, height or enclosed area, too many walls, values that would overflow
// the drawing, boards under 2 pixels on the drawing, or prices that overflow
// ("Floating point overflow"). Changes nothing.
void check_layout_design(const DesignState& d);

// The layout run on a drawing of its own (drawing_width x drawing_height),
// returned in the summary; writes it as a GIF to export_path unless that is
// empty. Does nothing when segment_count < 1. Refuses (AppError, nothing
// changed) what check_layout_design refuses. A picture that cannot be written
// is reported (PictureWriteError) once the run is finished.
LayoutSummary drawlayout(DesignState& d, const LayoutRunHooks& hooks = {}, const std::string& export_path = {});

// The same run drawn into `drawing`, which is first made the drawing's size
// (cleared white); summary.drawing stays empty.
LayoutSummary drawlayout(DesignState& d, Bitmap& drawing, const LayoutRunHooks& hooks, const std::string& export_path);

}  // namespace plk
