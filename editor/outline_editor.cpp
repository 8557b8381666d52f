/*
 * Turns panel clicks, pointer moves and typed lengths into the chain of walls held in d_.segments
 * and d_.segment_count. A left click, a right click and a confirmed typed length all go through
 * the same steps: room for the wall and the closing one, the crossing check, whether the wall ends
 * on the start, then a trial close, and only then is the wall kept and drawn solid. finish_chain
 * closes the outline and sets edit_mode to 2, after which clicks are ignored. d_.drawing_active is
 * 1 while a chain is drawn; draw_start_ and draw_end_ are the band's ends in canvas pixels.
 */
#include "editor/outline_editor.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "design/length_input.h"
#include "design/outline.h"
#include "platform/error.h"
#include "editor/dimensions.h"
#include "editor/view.h"

namespace plk {

// Panel coordinates plus the scroll positions give canvas coordinates.
Point OutlineEditor::canvas_point(int X, int Y) const { return {X + host_.scroll_x(), Y + host_.scroll_y()}; }

// The wall starts at chain_end, the exact end of the last wall, not at the truncated draw_start_.
bool OutlineEditor::append_segment(Point s) { return append_wall(chain_end(), CanvasPoint{double(s.x), double(s.y)}); }

bool OutlineEditor::append_wall(CanvasPoint from, CanvasPoint to) {
    // Keep room for the segment that closes the outline: a closed outline has
    // at most kMaxOutlineSegments walls.
    if (d_.segment_count < 0 || d_.segment_count >= kMaxOutlineSegments - 1) {
        report_full(true);
        return false;
    }
    OutlineSegment& seg = d_.segments[d_.segment_count];
    // Cleared first: the slot may still hold a wall taken back after a failed close.
    seg = OutlineSegment{};
    seg.x1 = from.x;
    seg.y1 = from.y;
    seg.x2 = to.x;
    seg.y2 = to.y;
    d_.segment_count += 1;
    return true;
}

bool OutlineEditor::ends_on_start(CanvasPoint to) const {
    // Fewer than 2 walls means a wall to the start would be the first or second one, which does
    // not close; a count beyond storage never closes.
    if (d_.segment_count < 2 || d_.segment_count > kSegmentStorage) return false;
    const OutlineSegment& first = d_.segments[0];
    return std::hypot(to.x - first.x1, to.y - first.y1) <= kSamePointTolerance;
}

bool OutlineEditor::wall_fits(CanvasPoint to) {
    const int n = d_.segment_count;
    if (n < 0 || n > kSegmentStorage) return true;
    // The chain's corners with the walls that leave them; a wall of no
    // length is passed over, as the closed outline's check does.
    std::vector<CanvasPoint> corners{n > 0 ? CanvasPoint{d_.segments[0].x1, d_.segments[0].y1} : chain_end()};
    std::vector<int> wall;
    for (int i = 0; i < n; ++i) {
        const OutlineSegment& seg = d_.segments[static_cast<std::size_t>(i)];
        const CanvasPoint end{seg.x2, seg.y2};
        // A wall of no length adds no corner. `wall` maps each edge of `corners` back to its
        // segment, so with segments 0, 1 (no length) and 2, wall is {0, 2} and the message names
        // the segments the user drew.
        if (end == corners.back()) continue;
        corners.push_back(end);
        wall.push_back(i);
    }
    // A new wall of no length adds no edge and cannot cross anything.
    if (to == corners.back()) return true;
    corners.push_back(to);
    wall.push_back(n);
    const WallPair x = find_chain_crossing(corners);
    if (x.first < 0) return true;
    host_.set_status_text("The outline crosses itself at wall " +
                          std::to_string(wall[static_cast<std::size_t>(x.first)] + 1) + " and wall " +
                          std::to_string(wall[static_cast<std::size_t>(x.second)] + 1) +
                          ": that wall is not added.");
    return false;
}

bool OutlineEditor::closes_simply() {
    const int n = d_.segment_count;
    // With no wall there is nothing to close; with n at storage there is no slot n to save, so no
    // trial is made.
    if (n < 1 || n >= kSegmentStorage) return true;
    // Close a copy of the ends close_outline may change, check, put them back.
    const OutlineSegment last = d_.segments[static_cast<std::size_t>(n - 1)];
    const OutlineSegment next = d_.segments[static_cast<std::size_t>(n)];
    close_outline(d_);
    std::string reason;
    try {
        check_outline_not_crossing(d_);
    } catch (const AppError& e) {
        reason = e.what();
    }
    // Restored before the reason is acted on, so a failed close leaves the chain exactly as it
    // was, including the count close_outline may have raised.
    d_.segment_count = n;
    d_.segments[static_cast<std::size_t>(n - 1)] = last;
    d_.segments[static_cast<std::size_t>(n)] = next;
    if (reason.empty()) return true;
    host_.set_status_text(reason + ": it is not closed. Add a corner, or press Escape to start again.");
    return false;
}

void OutlineEditor::report_full(bool full) {
    if (full) {
        // full_reported_ records that this editor put the text up, so clearing it later cannot
        // wipe a message shown by anything else.
        host_.set_status_text(kOutlineFullText);
    } else if (full_reported_) {
        // The advice is about the chain that has just ended.
        host_.set_status_text("");
    }
    full_reported_ = full;
}

void OutlineEditor::finish_chain() {
    report_full(false);
    typed_.clear();
    // The dimensions are drawn before close_outline changes the segments, and its returned centre
    // is kept in the design.
    draw_segment_dimensions(d_, host_);
    draw_overall_dimensions(d_, host_);
    d_.outline_centre = close_outline(d_);
    flash_outline(d_, host_);
    repaint_with_dimensions(d_, host_);
    // edit_mode 2 ends drawing: mouse_down and the typing handlers act only in edit_mode 1.
    d_.edit_mode = 2;
    host_.enable_layout(true);
}

void OutlineEditor::mouse_down(MouseButton button, int X, int Y) {
    if (d_.edit_mode != 1) return;
    const Point p = canvas_point(X, Y);
    if (button == MouseButton::Left) {
        // The first click of a chain goes on to the end of this branch, where it becomes the
        // chain's start.
        if (d_.drawing_active == 0) {
            // A new chain discards the earlier outline.
            d_.segment_count = 0;
            host_.show_dimlabel(true);
            full_reported_ = false;
        } else {
            const int g = d_.grid_pixels;
            // The unsnapped click is compared with the snapped start: with grid 10 and start (100,
            // 100), a click at (108, 95) is in place and ends the chain.
            if (std::abs(p.x - draw_start_.x) <= g && std::abs(p.y - draw_start_.y) <= g) {
                // Click in place: the chain ends without a new segment.
                if (!closes_simply()) return;
                d_.drawing_active = 0;
                host_.show_dimlabel(false);
                finish_chain();
                return;
            }
            const Point s = snap_point(d_, p);
            // A full chain keeps its walls; the status text asks for a click in place to close it.
            if (d_.segment_count >= kMaxOutlineSegments - 1) {
                report_full(true);
                return;
            }
            const CanvasPoint to{double(s.x), double(s.y)};
            // A corner back on the start closes the outline at once.
            const bool closing = ends_on_start(to);
            // A closing wall ends on the first corner, which wall_fits counts as the chain
            // touching itself, so only closes_simply checks it.
            if (!closing && !wall_fits(to)) return;
            append_segment(s);
            if (closing && !closes_simply()) {
                // The wall just appended is taken back, so the chain is unchanged.
                d_.segment_count -= 1;
                return;
            }
            draw_end_ = s;
            draw_rubber_band(d_, host_, draw_start_, s, s, true);
            draw_segment_dimensions(d_, host_);
            if (closing) {
                draw_start_ = s;
                d_.drawing_active = 0;
                host_.show_dimlabel(false);
                finish_chain();
                return;
            }
        }
        // The wall's end, or the first click's point, is the start of the next band.
        const Point s = snap_point(d_, p);
        draw_start_ = s;
        draw_end_ = s;
        d_.drawing_active = 1;
    } else if (button == MouseButton::Right && d_.drawing_active == 1) {
        const Point s = snap_point(d_, p);
        // A full outline is closed as it stands.
        const bool room = d_.segment_count < kMaxOutlineSegments - 1;
        const CanvasPoint to{double(s.x), double(s.y)};
        if (room && !ends_on_start(to) && !wall_fits(to)) return;
        if (room) append_segment(s);
        if (!closes_simply()) {
            if (room) d_.segment_count -= 1;
            return;
        }
        d_.drawing_active = 0;
        host_.show_dimlabel(false);
        draw_end_ = s;
        // Only a wall actually added is drawn solid.
        if (room) draw_rubber_band(d_, host_, draw_start_, s, s, true);
        finish_chain();
    }
}

bool OutlineEditor::mouse_move(int X, int Y) {
    // The cursor choice is taken from the state before anything below changes it.
    const bool cross = d_.drawing_active == 0;
    // The first move builds the grid; show_grid sets grid_ready, so this runs once.
    if (d_.grid_ready == 0) {
        draw_grid(d_);
        set_scroll_ranges(d_, host_);
        show_grid(d_, host_);
    }
    if (d_.edit_mode == 1 && d_.drawing_active == 1) {
        const Point s = snap_point(d_, canvas_point(X, Y));
        // The old band is erased and the new one drawn; draw_end_ then holds what the next move
        // must erase.
        draw_rubber_band(d_, host_, draw_start_, draw_end_, s, false);
        draw_end_ = s;
        show_drawing_size(d_, host_, draw_start_, s);
        // Typed text replaces the live size that show_drawing_size has just put in the label.
        if (typing()) host_.set_dimlabel_text(typed_);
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

// ---- Typed lengths --------------------------------------------------------

CanvasPoint OutlineEditor::chain_end() const {
    // Every wall of a chain starts where the one before it ends.
    if (d_.drawing_active == 1 && d_.segment_count > 0 && d_.segment_count <= kSegmentStorage) {
        const OutlineSegment& s = d_.segments[static_cast<std::size_t>(d_.segment_count - 1)];
        return {s.x2, s.y2};
    }
    // Before the first wall, or with no chain, the chain ends at the band's start.
    return {double(draw_start_.x), double(draw_start_.y)};
}

void OutlineEditor::resume_chain(CanvasPoint end) {
    typed_.clear();
    draw_start_ = Point{trunc_px(end.x), trunc_px(end.y)};
    draw_end_ = draw_start_;
}

bool OutlineEditor::type_text(const std::string& text) {
    // Empty text changes nothing and is reported as not handled.
    if (d_.edit_mode != 1 || d_.drawing_active != 1 || text.empty()) return false;
    typed_ += text;
    host_.set_dimlabel_text(typed_);
    return true;
}

bool OutlineEditor::type_backspace() {
    if (!typing()) return false;
    // typing() has already made sure typed_ is not empty.
    typed_.pop_back();
    if (typing())
        host_.set_dimlabel_text(typed_);
    else
        show_drawing_size(d_, host_, draw_start_, draw_end_);
    return true;
}

bool OutlineEditor::cancel_typing() {
    if (!typing()) return false;
    typed_.clear();
    show_drawing_size(d_, host_, draw_start_, draw_end_);
    return true;
}

double typed_length_pixels(const DesignState& d, const std::string& typed, const std::string& line, ViewHost& host) {
    double mm = 0;
    try {
        // A bare number is read as millimetres in the metric system, otherwise as inches.
        mm = parse_length(typed, d.unit_system == kMetric ? BareLength::Millimetre : BareLength::Inch);
    } catch (const AppError& e) {
        host.set_status_text(e.what());
        // 0 is the failure value: callers test for it, and the reason is already in the status
        // bar.
        return 0;
    }
    const double px = mm_to_pixels(d, mm);
    // The negated test also refuses NaN; a typed "0" gives 0 px and this message.
    if (!(px > 0) || !std::isfinite(px)) {
        host.set_status_text("A " + line + " needs a length greater than 0.");
        return 0;
    }
    return px;
}

bool OutlineEditor::confirm_typed_length(bool lock_45) {
    if (!typing()) return false;
    // Text typed when no chain is drawn is dropped; true tells the caller Enter was used.
    if (d_.edit_mode != 1 || d_.drawing_active != 1) {
        typed_.clear();
        return true;
    }
    const double px = typed_length_pixels(d_, typed_, "wall", host_);
    // The typed text is kept, so it can be corrected and confirmed again.
    if (px == 0) return true;
    if (draw_end_ == draw_start_) {
        host_.set_status_text("Point the mouse the way the wall runs, then press Enter.");
        return true;
    }
    // The same limit as append_wall, checked before any direction is worked out.
    if (d_.segment_count < 0 || d_.segment_count >= kMaxOutlineSegments - 1) {
        host_.set_status_text(kOutlineFullText);
        return true;
    }
    const CanvasPoint from = chain_end();
    double angle = direction_deg({double(draw_start_.x), double(draw_start_.y)}, {double(draw_end_.x), double(draw_end_.y)});
    // The rubber band runs between grid points while a typed wall may end
    // between them: a band within one grid step of level or plumb is taken
    // as level or plumb.
    const int dx = std::abs(draw_end_.x - draw_start_.x), dy = std::abs(draw_end_.y - draw_start_.y);
    const int g = std::max(1, d_.grid_pixels);
    // With grid 10, start (0, 0) and band end (200, 8), dy 8 is within a step and dx is larger, so
    // the wall runs at 0 degrees; an end at (-5, 150) gives 90.
    if (dy <= g && dx > dy) angle = draw_end_.x > draw_start_.x ? 0 : 180;
    if (dx <= g && dy > dx) angle = draw_end_.y > draw_start_.y ? 90 : 270;
    // The 45-degree lock is applied after the level and plumb rounding.
    if (lock_45) angle = snap_to_45(angle);
    const CanvasPoint to = wall_end(from, px, angle);
    const int w = d_.grid_bitmap.width(), h = d_.grid_bitmap.height();
    // The end must lie on the grid bitmap, the canvas the walls are drawn on.
    if (!(to.x >= 0 && to.y >= 0 && to.x < w && to.y < h)) {
        host_.set_status_text("A wall of " + typed_ + " this way would end outside the drawing area.");
        return true;
    }
    // Back at the start: the outline is closed.
    const bool closing = ends_on_start(to);
    if (!closing && !wall_fits(to)) return true;
    append_wall(from, to);
    if (closing && !closes_simply()) {
        d_.segment_count -= 1;
        return true;
    }
    const Point end{trunc_px(to.x), trunc_px(to.y)};
    // The band to draw_end_ is erased and the new wall is drawn solid to its truncated end.
    draw_rubber_band(d_, host_, draw_start_, draw_end_, end, true);
    draw_segment_dimensions(d_, host_);
    typed_.clear();
    // The next band starts at the truncated end, while chain_end keeps the exact one for the next
    // wall.
    draw_start_ = end;
    draw_end_ = end;
    // The band now has no length, so the label shows a zero size until the pointer moves.
    show_drawing_size(d_, host_, draw_start_, draw_end_);

    if (closing) {
        d_.drawing_active = 0;
        host_.show_dimlabel(false);
        finish_chain();
    }
    return true;
}

}  // namespace plk
