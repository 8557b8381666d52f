/*
 * Builds room templates from typed sides in millimetres and places them on the canvas.
 * template_corners_mm checks the sides and returns the outline's corners. template_features_mm
 * runs it first, so a bad side is reported before any feature check, then adds the column, kitchen
 * block or doorway. apply_template scales both to canvas pixels at (kTemplateLeft, kTemplateTop),
 * checks the canvas size and passes them to apply_corners, which checks the rest and replaces the
 * outline; each refusal throws before the design changes.
 */
#include "design/templates.h"

#include <cmath>
#include <string>

#include "design/length_text.h"
#include "design/outline.h"
#include "platform/error.h"

namespace plk {
namespace {

void need_positive(double v, const char* name) {
    // The negated test also refuses NaN, which fails every comparison; isfinite refuses infinity.
    if (!(v > 0) || !std::isfinite(v)) throw AppError(std::string("Side ") + name + " needs a length greater than 0.");
}

}  // namespace

// Every other shape, the furnished ones included, takes all four sides, so their c and d are
// checked too.
int sides_used(RoomShape shape) { return shape == RoomShape::Rectangle ? 2 : 4; }

namespace {

// The rooms with a column, a kitchen block or a door stand on a plain rectangle.
bool furnished(RoomShape shape) {
    return shape == RoomShape::Column || shape == RoomShape::Kitchen || shape == RoomShape::Door;
}

}  // namespace

RoomFeatures template_features_mm(RoomShape shape, const RoomSides& s) {
    template_corners_mm(shape, s);  // the sides' own checks
    const double a = s.a, b = s.b, c = s.c, d = s.d;
    RoomFeatures f;
    switch (shape) {
        case RoomShape::Column:
            if (!(d + c < a) || !(d + c < b))
                throw AppError("The column (C a side, D from the walls) must stand inside the room (A x B).");
            // Example: a = 4000, b = 3000, c = 500, d = 1000 gives a square from (1000, 1000) to
            // (1500, 1500), inside both sides.
            f.obstacles.push_back({{{d, d}, {d + c, d}, {d + c, d + c}, {d, d + c}}});
            break;
        case RoomShape::Kitchen:
            if (!(c < b) || !(c < a) || !(d > c) || !(d < b))
                throw AppError("The kitchen block (C deep, down to D from the top) must be narrower than the room "
                               "(A x B), and D longer than C and shorter than B.");
            // A strip c deep across the whole top wall, then one c wide down the left wall to
            // depth d; d > c keeps that leg from vanishing.
            f.obstacles.push_back({{{0, 0}, {a, 0}, {a, c}, {c, c}, {c, d}, {0, d}}});
            break;
        case RoomShape::Door: {
            if (!(c + d <= a)) throw AppError("The door (C wide, D from the left wall) must fit in the wall (A).");
            // Wall 3, in the 1-based numbering the wall edits use, is the rectangle's bottom wall
            // from (a, b) to (0, b). Example: a = 4000, c = 900, d = 500 gives offset 2600, a door
            // from x = 1400 to x = 500.
            const FeatureDefaults sizes;
            // The bottom wall runs from the right to the left: the offset is
            // taken from its first point, the bottom right corner.
            f.doorways.push_back({3, a - d - c, c, sizes.door_depth, sizes.door_undercut});
            break;
        }
        default:
            break;
    }
    return f;
}

std::vector<CanvasPoint> template_corners_mm(RoomShape shape, const RoomSides& s) {
    need_positive(s.a, "A");
    need_positive(s.b, "B");
    if (sides_used(shape) == 4) {
        need_positive(s.c, "C");
        need_positive(s.d, "D");
    }
    const double a = s.a, b = s.b, c = s.c, d = s.d;
    if (furnished(shape)) return {{0, 0}, {a, 0}, {a, b}, {0, b}};
    switch (shape) {
        case RoomShape::Rectangle:
            return {{0, 0}, {a, 0}, {a, b}, {0, b}};
        case RoomShape::L:
            if (!(c < a) || !(d < b)) throw AppError("The corner cut from an L (C x D) must be smaller than the room (A x B).");
            return {{0, 0}, {a - c, 0}, {a - c, d}, {a, d}, {a, b}, {0, b}};
        case RoomShape::U: {
            if (!(c < a) || !(d < b)) throw AppError("The opening of a U (C x D) must be smaller than the room (A x B).");
            // Centred: a = 5000, c = 2000 gives l = 1500, an opening from x = 1500 to 3500
            // reaching down to y = d.
            const double l = (a - c) / 2;
            return {{0, 0}, {l, 0}, {l, d}, {l + c, d}, {l + c, 0}, {a, 0}, {a, b}, {0, b}};
        }
        case RoomShape::T: {
            if (!(c < a)) throw AppError("The stem of a T (C) must be narrower than its bar (A).");
            const double l = (a - c) / 2;
            // The stem hangs below the bar, so the shape reaches b + d deep and d needs no upper
            // bound.
            return {{0, 0}, {a, 0}, {a, b}, {l + c, b}, {l + c, b + d}, {l, b + d}, {l, b}, {0, b}};
        }
        default:
            break;
    }
    return {};
}

void apply_template(DesignState& d, RoomShape shape, const RoomSides& mm) {
    const std::vector<CanvasPoint> corners = template_corners_mm(shape, mm);
    std::vector<CanvasPoint> px;
    double right = 0, bottom = 0;
    for (const CanvasPoint& c : corners) {
        // Corners are non-negative millimetres, so only the right and bottom extents can overrun
        // the canvas.
        px.push_back({kTemplateLeft + mm_to_pixels(d, c.x), kTemplateTop + mm_to_pixels(d, c.y)});
        right = std::max(right, px.back().x);
        bottom = std::max(bottom, px.back().y);
    }
    // The canvas must hold the room and, right of and below it, the segment
    // dimension texts.
    const double margin = 60;
    // Skipped when there is no canvas bitmap; the message gives the largest width and depth that
    // still leave the margin, in the design's units.
    if (!d.grid_bitmap.empty() && (right + margin > d.grid_bitmap.width() || bottom + margin > d.grid_bitmap.height())) {
        throw AppError("This room is too large for the drawing area: it may be at most " +
                       format_length(d, pixels_to_feet(d, d.grid_bitmap.width() - kTemplateLeft - margin)) +
                       " wide and " +
                       format_length(d, pixels_to_feet(d, d.grid_bitmap.height() - kTemplateTop - margin)) +
                       " deep.");
    }
    // The template's obstacles and doorway, from millimetres to the canvas.
    RoomFeatures room = template_features_mm(shape, mm);
    for (Obstacle& o : room.obstacles)
        for (RoomPoint& p : o.corners) p = {kTemplateLeft + mm_to_pixels(d, p.x), kTemplateTop + mm_to_pixels(d, p.y)};
    for (Doorway& w : room.doorways) {
        // Doorway sizes run along their wall, so they are scaled but, unlike obstacle corners, not
        // offset.
        w.offset = mm_to_pixels(d, w.offset);
        w.width = mm_to_pixels(d, w.width);
        w.depth = mm_to_pixels(d, w.depth);
        w.undercut = mm_to_pixels(d, w.undercut);
    }
    apply_corners(d, px, room);
}

}  // namespace plk
