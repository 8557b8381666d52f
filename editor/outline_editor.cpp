#include "editor/outline_editor.h"

#include <cstdlib>

#include "design/outline.h"
#include "editor/dimensions.h"
#include "editor/view.h"

namespace plk {

Point OutlineEditor::canvas_point(int X, int Y) const { return {X + host_.scroll_x(), Y + host_.scroll_y()}; }

bool OutlineEditor::append_segment(Point s) {
    // Keep room for the segment that closes the outline: a closed outline has
    // at most kMaxOutlineSegments walls.
    if (d_.segment_count < 0 || d_.segment_count >= kMaxOutlineSegments - 1) {
        report_full(true);
        return false;
    }
    OutlineSegment& seg = d_.segments[d_.segment_count];
    seg = OutlineSegment{};
    seg.x1 = draw_start_.x;
    seg.y1 = draw_start_.y;
    seg.x2 = s.x;
    seg.y2 = s.y;
    d_.segment_count += 1;
    return true;
}

void OutlineEditor::report_full(bool full) {
    if (full) {
        host_.set_status_text(kOutlineFullText);
    } else if (full_reported_) {
        // The advice is about the chain that has just ended.
        host_.set_status_text("");
    }
    full_reported_ = full;
}

void OutlineEditor::finish_chain() {
    report_full(false);
    draw_segment_dimensions(d_, host_);
    draw_overall_dimensions(d_, host_);
    d_.outline_centre = close_outline(d_);
    flash_outline(d_, host_);
    repaint_with_dimensions(d_, host_);
    d_.edit_mode = 2;
    host_.enable_layout(true);
}

void OutlineEditor::mouse_down(MouseButton button, int X, int Y) {
    if (d_.edit_mode != 1) return;
    const Point p = canvas_point(X, Y);
    if (button == MouseButton::Left) {
        if (d_.drawing_active == 0) {
            // A new chain discards the earlier outline.
            d_.segment_count = 0;
            host_.show_dimlabel(true);
            full_reported_ = false;
        } else {
            const int g = d_.grid_pixels;
            if (std::abs(p.x - draw_start_.x) <= g && std::abs(p.y - draw_start_.y) <= g) {
                // Click in place: the chain ends without a new segment.
                d_.drawing_active = 0;
                host_.show_dimlabel(false);
                finish_chain();
                return;
            }
            const Point s = snap_point(d_, p);
            if (d_.segment_count >= kMaxOutlineSegments - 1) {
                report_full(true);
                return;
            }
            draw_end_ = s;
            draw_rubber_band(d_, host_, draw_start_, s, s, true);
            append_segment(s);
            draw_segment_dimensions(d_, host_);
        }
        const Point s = snap_point(d_, p);
        draw_start_ = s;
        draw_end_ = s;
        d_.drawing_active = 1;
    } else if (button == MouseButton::Right && d_.drawing_active == 1) {
        d_.drawing_active = 0;
        host_.show_dimlabel(false);
        const Point s = snap_point(d_, p);
        draw_end_ = s;
        // A full outline is closed as it stands.
        if (d_.segment_count < kMaxOutlineSegments - 1) {
            draw_rubber_band(d_, host_, draw_start_, s, s, true);
            append_segment(s);
        }
        finish_chain();
    }
}

bool OutlineEditor::mouse_move(int X, int Y) {
    const bool cross = d_.drawing_active == 0;
    if (d_.grid_ready == 0) {
        draw_grid(d_);
        set_scroll_ranges(d_, host_);
        show_grid(d_, host_);
    }
    if (d_.edit_mode == 1 && d_.drawing_active == 1) {
        const Point s = snap_point(d_, canvas_point(X, Y));
        draw_rubber_band(d_, host_, draw_start_, draw_end_, s, false);
        draw_end_ = s;
        show_drawing_size(d_, host_, draw_start_, s);
    }
    return cross;
}

bool OutlineEditor::cancel_chain() {
    if (d_.edit_mode != 1 || d_.drawing_active != 1) return false;
    d_.drawing_active = 0;
    d_.segment_count = 0;
    host_.show_dimlabel(false);
    report_full(false);
    draw_start_ = draw_end_ = Point{};
    // The canvas holds none of the chain: the repaint takes its segments and
    // band off the panel and brings the drawing prompt back.
    repaint_view(d_, host_);
    return true;
}

void OutlineEditor::redraw_band() {
    if (d_.edit_mode != 1 || d_.drawing_active != 1) return;
    // A band from the start to the start draws nothing, so this XORs in
    // exactly start..end.
    draw_rubber_band(d_, host_, draw_start_, draw_start_, draw_end_, false);
}

}  // namespace plk
