#pragma once
// Room templates: a rectangle, an L, a U and a T, and three furnished rooms
// (a rectangle with a column, an L kitchen, a room with a door), from up to
// four sides typed in millimetres, placed as a finished outline where a drawn
// one would be. Plain C++ on DesignState; errors are AppError with the user's
// text.
#include <array>
#include <vector>

#include "design/design_state.h"
#include "design/wall_edit.h"

namespace plk {

enum class RoomShape { Rectangle, L, U, T, Column, Kitchen, Door };

// The sides of a template in millimetres. Rectangle: a = width, b = depth.
// L: the a x b box without its top right corner of c x d. U: the a x b box
// with an opening of c x d in the middle of its top side. T: a bar a wide and
// b deep with a stem c wide and d long in the middle below it.
// Column: the a x b rectangle with a square column of c a side whose corner
// stands d from the left and the top wall. Kitchen: the a x b rectangle with
// an L-shaped kitchen block c deep along the whole top wall and down the left
// wall to d from the top. Door: the a x b rectangle with a doorway c wide in
// the bottom wall, d from the left wall (the doorway's depth and undercut
// are FeatureDefaults').
struct RoomSides {
    double a = 0;
    double b = 0;
    double c = 0;
    double d = 0;
};

// How many of a, b, c, d the shape uses (2 or 4).
int sides_used(RoomShape shape);

// The obstacles and doorways of a furnished template in millimetres from its
// top-left corner (none for the bare shapes). Throws AppError as
// template_corners_mm does, and when the column, the block or the door does
// not fit the room.
RoomFeatures template_features_mm(RoomShape shape, const RoomSides& mm);

// Where a template's top-left corner goes on the canvas: room on the left and
// above for the overall dimensions and their texts.
constexpr double kTemplateLeft = 120;
constexpr double kTemplateTop = 90;

// The corners of the shape in millimetres from its top-left corner, in
// drawing order (clockwise on the screen), first corner not repeated.
// Throws AppError when a side is not a positive finite number or the cut-out
// does not fit (c must be less than a, d less than b; for a T any d > 0).
std::vector<CanvasPoint> template_corners_mm(RoomShape shape, const RoomSides& mm);

// Replaces the outline with the template's walls at (kTemplateLeft,
// kTemplateTop), closed and finished as a drawn outline is, and the room's
// obstacles, doorways and pipes with the template's. Refused with
// AppError, leaving the design as it was, when the sides are wrong or the
// room does not fit on the canvas (grid_bitmap) with its dimensions.
void apply_template(DesignState& d, RoomShape shape, const RoomSides& mm);

}  // namespace plk
