#include "commands/design_commands.h"

#include "commands/wait_cursor.h"
#include "design/outline.h"
#include "editor/dimensions.h"
#include "editor/outline_draw.h"
#include "editor/view.h"
#include "platform/dc.h"

namespace plk {

void set_units(DesignState& d, ViewHost& host, UnitSystem system) {
    d.unit_system = system;
    redraw_with_dimensions(d, host);
}

void redraw_with_dimensions(DesignState& d, ViewHost& host) {
    WaitCursor wait(host);
    repaint_with_dimensions(d, host);
}

void show_design_view(DesignState& d, ViewHost& host) {
    show_grid(d, host);
    if (d.drawing_active != 1) {
        repaint_with_dimensions(d, host);
        return;
    }
    // As the chain was drawn: its walls in black over the canvas, with their
    // lengths.
    Bitmap& panel = host.panel_surface();
    {
        Dc dc(panel);
        dc.bit_blt(0, 0, panel.width(), panel.height(), d.layout_bitmap, host.scroll_x(), host.scroll_y());
    }
    // A chain starts on the empty view, whose prompt stays under it.
    const std::int32_t walls = d.segment_count;
    d.segment_count = 0;
    draw_outline(d, host);
    d.segment_count = walls;
    for (int i = 0; i < stored_segments(d); ++i) {
        const OutlineSegment& g = d.segments[static_cast<std::size_t>(i)];
        const Point b{trunc_px(g.x2), trunc_px(g.y2)};
        draw_rubber_band(d, host, {trunc_px(g.x1), trunc_px(g.y1)}, b, b, true);
    }
    draw_segment_dimensions(d, host);
}

}  // namespace plk
