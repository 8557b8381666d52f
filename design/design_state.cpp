/*
 * Makes design values comparable by clearing stale segment records, resets a design to a new one's
 * settings, and turns the saved stagger style into its derived pair.
 */
#include "design/design_state.h"

#include <algorithm>

namespace plk {

Design design_value(const Design& d) {
    Design v = d;
    // The clamp keeps the fill start inside the array: a count of 140 clears nothing and a count
    // of -1 clears every record.
    const auto stored = static_cast<std::ptrdiff_t>(std::clamp(d.segment_count, 0, kSegmentStorage));
    std::fill(v.segments.begin() + stored, v.segments.end(), OutlineSegment{});
    return v;
}

void reset_design(DesignState& d) {
    // The segment records are left as they are; a count of 0 makes them no part of the outline.
    d.segment_count = 0;
    d.grid_pixels = 3;
    d.feet_per_grid = 0.083334;
    d.unit_system = kEnglish;
    d.edit_mode = 1;
    d.outline_centre = {kNone, kNone};
    d.material = MaterialSpec{};
    d.style = LayoutStyle{};
    d.grid_ready = 0;
    d.installer = InstallerSettings{};
    d.room = RoomFeatures{};
}

void derive_stagger(LayoutStyle& style) {
    switch (style.stagger_style) {
    case 0: style.stagger_on = 0; style.stagger_divisor = 2; break;
    case 1: style.stagger_on = 1; style.stagger_divisor = 2; break;
    case 2: style.stagger_on = 1; style.stagger_divisor = 3; break;
    default: break;  // an unknown style leaves the pair as it was
    }
}

}  // namespace plk
