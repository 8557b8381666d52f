#pragma once
// Walls as lengths and directions: typed lengths turned into canvas pixels,
// the wall table's model (one wall per row, its length and its direction),
// its edits and the checks before the edits replace the outline.
// Plain C++ on DesignState; errors are AppError with the user's text.
#include <string>
#include <vector>

#include "design/design_state.h"

namespace plk {

// A point on the design canvas, in (fractional) canvas pixels.
struct CanvasPoint {
    double x = 0;
    double y = 0;
    bool operator==(const CanvasPoint&) const = default;
};

// Millimetres to design-canvas pixels and back, by the design's own scale
// (grid_pixels pixels for feet_per_grid feet), so a length typed in either
// unit system lays out and prices as typed.
double mm_to_pixels(const DesignState& d, double mm);
double pixels_to_mm(const DesignState& d, double pixels);

// The end of a wall of `length_px` pixels from `from` at `angle_deg`
// (0 = to the right, 90 = down). Exact for the multiples of 90 degrees.
CanvasPoint wall_end(CanvasPoint from, double length_px, double angle_deg);
// The direction from a to b in degrees, 0 <= angle < 360 (0 for a == b).
double direction_deg(CanvasPoint a, CanvasPoint b);
// The direction rounded to the nearest multiple of 45 degrees.
double snap_to_45(double angle_deg);

// One row of the wall table: length in canvas pixels, direction in degrees.
struct Wall {
    double length = 0;
    double angle = 0;
    bool operator==(const Wall&) const = default;
};

// A closed outline as its start point and its walls in order, with the
// room's doorways, which are tied to wall numbers and follow the walls when
// walls are inserted or deleted.
struct WallChain {
    CanvasPoint start;
    std::vector<Wall> walls;
    std::vector<Doorway> doorways = {};
};

// The outline's walls (every stored segment, each from its own start; the
// chain's start is the first segment's start) and the design's doorways.
WallChain walls_of(const DesignState& d);
// The ends of the walls laid end to end from the start: walls.size() + 1 points.
std::vector<CanvasPoint> chain_points(const WallChain& c);
// How far the last wall ends from the start, in canvas pixels.
double closing_error(const WallChain& c);
// The closing error as a text in the design's units ("0' 0\"" when closed).
std::string closing_error_text(const DesignState& d, const WallChain& c);

// Points closer than this (canvas pixels, about a thousandth of a millimetre
// at the usual scale) are one point: typed lengths carry rounding noise.
constexpr double kSamePointTolerance = 1e-4;

// Makes the last wall run from the end of the wall before it to the start.
// Throws AppError with fewer than 3 walls.
void close_with_last_wall(WallChain& c);
// Inserts a wall after wall i by splitting wall i into two halves of its
// direction, so the outline stays as it was until either is edited. The
// doorways of later walls move to the next number; a doorway of wall i that
// lies wholly in its second half moves onto the new wall, its offset taken
// from the new wall's start. A doorway across the split point moves wholly
// into the half that holds its middle (the first half when the middle is the
// split point), shifted along the wall as little as it takes to fit there.
// Refused with AppError naming the wall and the doorway, the chain as it
// was, when such a doorway is wider than half the wall.
void insert_wall_after(WallChain& c, std::size_t i);
// Removes wall i; the walls after it keep their lengths and directions, their
// doorways move to the number before. Refused with AppError, the chain as it
// was, when a doorway lies on wall i ("Wall 3 holds doorway 1: ...").
void delete_wall(WallChain& c, std::size_t i);

// The first pair of walls (i < j) that cross or touch other than at their
// shared corner, or a wall that turns straight back over the one before it.
// {-1, -1} when the closed outline is simple.
struct WallPair {
    int first = -1;
    int second = -1;
};
WallPair find_self_crossing(const std::vector<CanvasPoint>& closed_points);

// The same for an open chain of walls (points[i] to points[i + 1]): the
// first pair that meets other than at a shared corner, or a wall that turns
// straight back over the one before it. {-1, -1} when none.
WallPair find_chain_crossing(const std::vector<CanvasPoint>& points);

// The same check on a design's closed outline as the layout takes it: the
// corners are the starts of the stored segments, wall i runs from corner i to
// the next (the last back to the first). A wall of no length (a corner given
// twice) is passed over. Walls are numbered from 0, as the segments are.
WallPair find_outline_crossing(const DesignState& d);
// Throws AppError("The outline crosses itself at wall <i> and wall <j>")
// (numbered from 1, as the wall table shows them) when find_outline_crossing
// finds a pair.
void check_outline_not_crossing(const DesignState& d);

// Checks the chain and makes it the design's outline, closed, as a finished
// outline (edit_mode 2) with its centre. Refused with AppError, leaving the
// design as it was, when: fewer than 3 or more than kMaxOutlineSegments
// walls, a length that is not a positive finite number, an end beyond
// kMaxCoordinate, a closing error beyond kSamePointTolerance, walls that
// cross each other, or obstacles, doorways (the chain's) or pipes of the
// design that the new outline would not hold (check_room_features). The
// chain's doorways become the design's.
void apply_walls(DesignState& d, const WallChain& c);
// The same from the corners (first not repeated): the walls run from each
// corner to the next and from the last back to the first. Corners left of or
// above the canvas are first moved onto it (shift_onto_canvas).
void apply_corners(DesignState& d, std::vector<CanvasPoint> corners);
// The same with `room` as the room's obstacles, doorways and pipes: checked
// against the new outline, they become the design's. An outline moved onto
// the canvas takes them along.
void apply_corners(DesignState& d, std::vector<CanvasPoint> corners, const RoomFeatures& room);

// How far to move the corners, by whole grid steps, so that none lies left
// of or above the canvas (they then keep 30 pixels from that edge), and,
// where the outline fits, none right of or below it (grid_bitmap's size; an
// empty canvas has no far edges). (0, 0) when they are on the canvas.
CanvasPoint shift_onto_canvas(const DesignState& d, const std::vector<CanvasPoint>& corners);

}  // namespace plk
