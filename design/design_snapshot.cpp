#include "design/design_snapshot.h"

#include <algorithm>

#include "design/outline.h"

namespace plk {
namespace {

bool same_segment(const OutlineSegment& a, const OutlineSegment& b) {
    return a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2;
}

bool same_material(const MaterialSpec& a, const MaterialSpec& b) {
    return a.board_length == b.board_length && a.board_width == b.board_width &&
           a.units_per_carton == b.units_per_carton && a.price_per_carton == b.price_per_carton &&
           a.tax_percent == b.tax_percent && a.sample_index == b.sample_index;
}

bool same_style(const LayoutStyle& a, const LayoutStyle& b) {
    return a.stagger_style == b.stagger_style && a.kerf == b.kerf && a.stagger_on == b.stagger_on &&
           a.stagger_divisor == b.stagger_divisor;
}

}  // namespace

bool DesignSnapshot::operator==(const DesignSnapshot& o) const {
    if (segments.size() != o.segments.size()) return false;
    for (std::size_t i = 0; i < segments.size(); ++i)
        if (!same_segment(segments[i], o.segments[i])) return false;
    return grid_pixels == o.grid_pixels && feet_per_grid == o.feet_per_grid && unit_system == o.unit_system &&
           edit_mode == o.edit_mode && outline_centre.x == o.outline_centre.x &&
           outline_centre.y == o.outline_centre.y && same_material(material, o.material) &&
           same_style(style, o.style) && installer == o.installer && drawing_active == o.drawing_active &&
           (drawing_active == 0 || chain_end == o.chain_end);
}

DesignSnapshot take_snapshot(const DesignState& d, CanvasPoint chain_end) {
    DesignSnapshot s;
    const int n = stored_segments(d);
    s.segments.assign(d.segments.begin(), d.segments.begin() + n);
    s.grid_pixels = d.grid_pixels;
    s.feet_per_grid = d.feet_per_grid;
    s.unit_system = d.unit_system;
    s.edit_mode = d.edit_mode;
    s.outline_centre = d.outline_centre;
    s.material = d.material;
    s.style = d.style;
    s.installer = d.installer;
    s.drawing_active = d.drawing_active;
    s.chain_end = chain_end;
    return s;
}

void restore_snapshot(DesignState& d, const DesignSnapshot& s) {
    const std::size_t n = std::min<std::size_t>(s.segments.size(), d.segments.size());
    std::copy(s.segments.begin(), s.segments.begin() + static_cast<std::ptrdiff_t>(n), d.segments.begin());
    d.segment_count = static_cast<std::int32_t>(n);
    d.grid_pixels = s.grid_pixels;
    d.feet_per_grid = s.feet_per_grid;
    d.unit_system = s.unit_system;
    d.edit_mode = s.edit_mode;
    d.outline_centre = s.outline_centre;
    d.material = s.material;
    d.style = s.style;
    d.installer = s.installer;
    d.drawing_active = s.drawing_active;
}

}  // namespace plk
