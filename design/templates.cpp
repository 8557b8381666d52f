#include "design/templates.h"

#include <cmath>
#include <string>

#include "design/length_text.h"
#include "design/outline.h"
#include "platform/error.h"

namespace plk {
namespace {

void need_positive(double v, const char* name) {
    if (!(v > 0) || !std::isfinite(v)) throw AppError(std::string("Side ") + name + " needs a length greater than 0.");
}

}  // namespace

int sides_used(RoomShape shape) { return shape == RoomShape::Rectangle ? 2 : 4; }

std::vector<CanvasPoint> template_corners_mm(RoomShape shape, const RoomSides& s) {
    need_positive(s.a, "A");
    need_positive(s.b, "B");
    if (sides_used(shape) == 4) {
        need_positive(s.c, "C");
        need_positive(s.d, "D");
    }
    const double a = s.a, b = s.b, c = s.c, d = s.d;
    switch (shape) {
        case RoomShape::Rectangle:
            return {{0, 0}, {a, 0}, {a, b}, {0, b}};
        case RoomShape::L:
            if (!(c < a) || !(d < b)) throw AppError("The corner cut from an L (C x D) must be smaller than the room (A x B).");
            return {{0, 0}, {a - c, 0}, {a - c, d}, {a, d}, {a, b}, {0, b}};
        case RoomShape::U: {
            if (!(c < a) || !(d < b)) throw AppError("The opening of a U (C x D) must be smaller than the room (A x B).");
            const double l = (a - c) / 2;
            return {{0, 0}, {l, 0}, {l, d}, {l + c, d}, {l + c, 0}, {a, 0}, {a, b}, {0, b}};
        }
        case RoomShape::T: {
            if (!(c < a)) throw AppError("The stem of a T (C) must be narrower than its bar (A).");
            const double l = (a - c) / 2;
            return {{0, 0}, {a, 0}, {a, b}, {l + c, b}, {l + c, b + d}, {l, b + d}, {l, b}, {0, b}};
        }
    }
    return {};
}

void apply_template(DesignState& d, RoomShape shape, const RoomSides& mm) {
    const std::vector<CanvasPoint> corners = template_corners_mm(shape, mm);
    std::vector<CanvasPoint> px;
    double right = 0, bottom = 0;
    for (const CanvasPoint& c : corners) {
        px.push_back({kTemplateLeft + mm_to_pixels(d, c.x), kTemplateTop + mm_to_pixels(d, c.y)});
        right = std::max(right, px.back().x);
        bottom = std::max(bottom, px.back().y);
    }
    // The canvas must hold the room and, right of and below it, the segment
    // dimension texts.
    const double margin = 60;
    if (!d.grid_bitmap.empty() && (right + margin > d.grid_bitmap.width() || bottom + margin > d.grid_bitmap.height())) {
        throw AppError("This room is too large for the drawing area: it may be at most " +
                       format_length(d, pixels_to_feet(d, d.grid_bitmap.width() - kTemplateLeft - margin)) +
                       " wide and " +
                       format_length(d, pixels_to_feet(d, d.grid_bitmap.height() - kTemplateTop - margin)) +
                       " deep.");
    }
    apply_corners(d, px);
}

}  // namespace plk
