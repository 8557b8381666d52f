#pragma once
// The frame of the numbered drawing both plans make: its size, the scale and
// margins the outline is placed with, drawing pixels to and from the plan's
// millimetres, the label look and the footer.
#include <cstdint>

#include "design/design_state.h"
#include "design/length_text.h"
#include "platform/color.h"
#include "platform/dc.h"

namespace plk {

// The smallest drawing: room for the 2400-pixel drawing area and the footer
// below an outline of the greatest height.
constexpr int kMinDrawingWidth = 2400;
constexpr int kMinDrawingHeight = 1700;
// The drawing area the outline is centred in, and its top margin.
constexpr int kDrawingAreaWidth = 2400;
constexpr int kTopMargin = 80;

// Label colour of the drawing (and its footer).
constexpr Color kLabelColor = rgb(255, 10, 10);
// Font of the board labels.
inline const Font kLabelFont{"Arial", 13, 400, false};

// The least a board's length or width, and the outline's width or height,
// may be on the drawing: the classic walk finds walls and cuts by their
// pixels and could not tell a thinner board from them.
constexpr double kMinBoardPixels = 2;
// A floor whose boards the usual drawing shows under kMinBoardPixels (a long
// hall) gets a larger drawing that shows them at kDrawnBoardPixels, since the
// walk loses boards from rows of barely 2 pixels; up to this many pixels a
// side and in all (160 MB at 32 bits a pixel).
constexpr double kDrawnBoardPixels = 3;
constexpr int kMaxDrawingSide = 16000;
constexpr std::int64_t kMaxDrawingPixels = 40'000'000;

// Size of the drawing for this design: the minimum, or the design canvas
// (layout_bitmap) where that is larger, or the larger drawing a floor with
// small boards needs (drawing_frame).
int drawing_width(const DesignState& d);
int drawing_height(const DesignState& d);

// Drawing pixels per foot for an outline of the given size: 2050 / width when
// wider than high, else 1400 / height; then lowered in steps of 50 pixels of
// height until the outline's height fits.
double layout_scale(double width_ft, double height_ft);

// Where a design's outline lies on the drawing. The outline is placed from
// its bounding box truncated to whole design pixels (the "box" below); a
// plan's millimetres count from the exact box's corner, which lies off_x_ft,
// off_y_ft inside it.
struct DrawingFrame {
    double scale = 0;     // drawing pixels per foot; 0 for an outline without width or height
    int left_margin = 0;  // the box's left edge on the drawing
    int top_margin = kTopMargin;
    double width_ft = 0, height_ft = 0;  // the box's size
    double off_x_ft = 0, off_y_ft = 0;
    // The drawing area the outline is centred in: kDrawingAreaWidth, or
    // wider by as much as the scale was raised so that the boards and the
    // outline are at least kMinBoardPixels on the drawing.
    int area_width = kDrawingAreaWidth;
    // The drawing's size (drawing_width, drawing_height).
    int width = kMinDrawingWidth, height = kMinDrawingHeight;
    // False when the raised scale needs a drawing beyond kMaxDrawingSide or
    // kMaxDrawingPixels: the floor cannot be drawn (width and height then say
    // what it would need).
    bool fits = true;

    // Feet from the box's corner to drawing pixels (the classic outline).
    double x_ft(double ft) const { return left_margin + ft * scale; }
    double y_ft(double ft) const { return top_margin + ft * scale; }
    // Plan millimetres to drawing pixels.
    double x_mm(double mm) const { return left_margin + off_x_ft * scale + mm / kMmPerFoot * scale; }
    double y_mm(double mm) const { return top_margin + off_y_ft * scale + mm / kMmPerFoot * scale; }
    // Drawing pixels to plan millimetres.
    double mm_x(double px) const { return ((px - left_margin) / scale - off_x_ft) * kMmPerFoot; }
    double mm_y(double px) const { return ((px - top_margin) / scale - off_y_ft) * kMmPerFoot; }
    // The bottom of the outline when its top lies on the top margin.
    int bottom() const { return static_cast<int>(height_ft * scale) + top_margin; }
};

DrawingFrame drawing_frame(const DesignState& d);

// "FOR NON-COMMERCIAL USE ONLY" centred in the drawing area (area_width
// wide), 75 pixels under the outline's bottom, in the label colour. Leaves
// the font as it was.
void draw_footer(Dc& dc, int outline_bottom, int area_width = kDrawingAreaWidth);

}  // namespace plk
