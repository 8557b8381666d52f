#pragma once
// The outline as stored in the design: how many segments may be read, its
// bounding box, the conversion of its coordinates to pixels, and closing it.
#include "design/design_state.h"

namespace plk {

// The largest coordinate (design-canvas pixels, either sign) of an outline
// that is read from a file or laid out. Beyond it a coordinate is no floor
// plan and would overflow the pixel arithmetic once scroll offsets are added.
constexpr double kMaxCoordinate = 1e7;

// Segments that may be read: segment_count held to 0..kSegmentStorage, since
// a loaded or corrupt design is not trusted to keep within the storage.
int stored_segments(const DesignState& d);

// A canvas value as a pixel position: truncated towards zero, NaN gives 0 and
// values beyond +-1e9 are held there, so the conversion never overflows an int
// and sums with scroll offsets and label offsets still fit.
int trunc_px(double v);

// The box around every end of the stored segments, design-canvas pixels.
// Starts empty (min = +inf, max = -inf), so it encloses outlines at any
// position; NaN ends are skipped.
struct OutlineBox {
    double min_x, min_y, max_x, max_y;
};
OutlineBox outline_box(const DesignState& d);

// Whether closing the outline appends a segment rather than moving the last
// end: at least 3 segments and the smallest Manhattan distance between the
// (truncated) ends of the first and last segments is more than 30. Shared by
// close_outline and the design reader's size limit.
bool closing_appends_segment(const DesignState& d);

// Joins the outline's end to its start (moving the last end when the smallest
// Manhattan distance between the first and last segments' ends is <= 30,
// else appending a closing segment) and returns the whole-pixel centre of the
// bounding box; (50000, 50000) with fewer than 3 segments. Never grows the
// outline beyond kMaxOutlineSegments: when no room is left the last end is
// moved instead. The blue flash is drawn by the caller.
Point close_outline(DesignState& d);

}  // namespace plk
