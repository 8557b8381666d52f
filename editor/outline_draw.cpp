/*
 * Draws the outline layer on the panel and snaps points to the grid. Each drawing function opens a
 * Dc on the host's panel surface, draws canvas points minus the scroll positions, and ends with
 * panel_changed. Segments come from DesignState, so a repaint, a rubber-band move and the flash
 * after closing all draw the same stored walls.
 */
#include "editor/outline_draw.h"

#include "design/outline.h"
#include "helperlib/common.h"
#include "platform/dc.h"

namespace plk {

namespace {

// Every segment in order, moved by the scroll positions, in the dc's pen.
void draw_segments(const DesignState& d, ViewHost& host, Dc& dc) {
    const int sx = host.scroll_x();
    const int sy = host.scroll_y();
    for (int i = 0; i < stored_segments(d); ++i) {
        const OutlineSegment& s = d.segments[i];
        // Segment ends are doubles, since typed walls may end between grid points; they become
        // whole pixels before the scroll offset is taken off.
        line(dc, trunc_px(s.x1) - sx, trunc_px(s.y1) - sy, trunc_px(s.x2) - sx, trunc_px(s.y2) - sy);
    }
}

}  // namespace

Point snap_point(DesignState& d, Point p) {
    // A zero grid step would divide by zero inside the snapping.
    if (d.grid_pixels < 1 || d.grid_bitmap.empty()) return p;
    Dc dc(d.grid_bitmap);
    return adjustcoordstogrid(p.x, p.y, dc, d.grid_pixels);
}

void draw_outline(DesignState& d, ViewHost& host) {
    Dc dc(host.panel_surface());
    if (d.segment_count > 1) {
        dc.select_pen(Pen{kOutlineColor, 1});
        draw_segments(d, host, dc);
    } else if (d.segment_count <= 0) {
        dc.select_font(Font{"Comic Sans MS", 30, 700});
        dc.set_text_color(kPromptColor);
        dc.set_bk_mode(BkMode::Transparent);
        dc.set_text_align(TextAlign::CenterBaseline);
        dc.text_out(host.panel_surface().width() / 2, 40, kDrawPrompt);
    }
    host.panel_changed();
}

void draw_rubber_band(DesignState&, ViewHost& host, Point a, Point old_end, Point new_end, bool final) {
    const int sx = host.scroll_x();
    const int sy = host.scroll_y();
    Dc dc(host.panel_surface());
    const Pen old_pen = dc.select_pen(Pen{kWhite, 1});
    // XOR drawing a line twice restores the pixels under it, so the first line removes the band
    // drawn last time and the second shows the new one.
    dc.set_mix(MixMode::XorPen);
    line(dc, a.x - sx, a.y - sy, old_end.x - sx, old_end.y - sy);
    line(dc, a.x - sx, a.y - sy, new_end.x - sx, new_end.y - sy);
    dc.select_pen(old_pen);
    // A final band is drawn again solid in copy mode, so the wall stays when the next band is
    // XORed over it.
    if (final) {
        dc.set_mix(MixMode::CopyPen);
        const Pen prev = dc.select_pen(Pen{kBlack, 1});
        line(dc, a.x - sx, a.y - sy, new_end.x - sx, new_end.y - sy);
        dc.select_pen(prev);
    }
    dc.set_mix(MixMode::CopyPen);
    host.panel_changed();
}

void flash_outline(DesignState& d, ViewHost& host) {
    Dc dc(host.panel_surface());
    dc.select_pen(Pen{kCloseFlashColor, 2});
    draw_segments(d, host, dc);
    host.panel_changed();
}

}  // namespace plk
