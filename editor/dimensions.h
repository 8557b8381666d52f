#pragma once
// Dimension labels: the overall and per-segment dimension drawings and the
// live size text of the line being drawn.
#include <string>
#include <vector>

#include "design/design_state.h"
#include "editor/view_host.h"
#include "platform/dc.h"

namespace plk {

// Colours of the two dimension drawings.
constexpr Color kOverallDimensionColor = rgb(255, 10, 10);
constexpr Color kSegmentDimensionColor = rgb(0, 10, 10);

// Dimension overlays drawn straight onto the panel: the box around the whole
// outline with its width and height, and each segment's length beside it.
void draw_overall_dimensions(DesignState& d, ViewHost& host);
void draw_segment_dimensions(DesignState& d, ViewHost& host);

// A rectangle of panel pixels, both edges included.
struct PixelRect {
    int left, top, right, bottom;
};
bool overlaps(const PixelRect& a, const PixelRect& b);
// The cell a text drawn centred on x with its baseline on y takes: the
// font's ascent above the baseline and its descent below.
PixelRect text_cell(const Dc& dc, int x, int y, const std::string& text);
// The cells the walls' length labels take on the panel scrolled to (sx, sy),
// where draw_segment_dimensions puts them.
std::vector<PixelRect> segment_label_cells(const DesignState& d, const Dc& dc, double sx, double sy);

// A length on the drawing, `pixels` long: whole millimetres in Metric ("1140mm"),
// feet and inches in English.
std::string drawing_length_text(const DesignState& d, double pixels);

// The text beside a wall: its exact length in the design's units, the same
// figure the wall table and a typed length give (slanted walls included).
std::string segment_length_text(const DesignState& d, const OutlineSegment& s);

// The text shown in dimlabel while a chain is drawn: the width and height of
// the line from draw_start to p (both snapped), joined by " x ".
std::string drawing_size_text(DesignState& d, Point draw_start, Point p);
// Puts drawing_size_text into dimlabel.
void show_drawing_size(DesignState& d, ViewHost& host, Point draw_start, Point p);

}  // namespace plk
