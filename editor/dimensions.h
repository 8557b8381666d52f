#pragma once
// Dimension labels: the overall and per-segment dimension drawings and the
// live size text of the line being drawn.
#include <string>

#include "design/design_state.h"
#include "editor/view_host.h"

namespace plk {

// Colours of the two dimension drawings.
constexpr Color kOverallDimensionColor = rgb(255, 10, 10);
constexpr Color kSegmentDimensionColor = rgb(0, 10, 10);

// Dimension overlays drawn straight onto the panel: the box around the whole
// outline with its width and height, and each segment's length beside it.
void draw_overall_dimensions(DesignState& d, ViewHost& host);
void draw_segment_dimensions(DesignState& d, ViewHost& host);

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
