/*
 * Turns clicks and typed lengths into the room's obstacles, doorways and pipes, but only once the
 * outline is closed. Obstacle corners collect in pending_. pointer_ follows the snapped pointer so
 * the side being drawn can be painted over each repaint, and finish_obstacle or cancel_obstacle
 * empties pending_. Each new feature is added to a copy of d_.room, which adopt validates before
 * it replaces the design's, so a rejected feature leaves the design unchanged. typed_ holds a side
 * length being typed, which confirm_typed_length turns into the next corner.
 */
#include "editor/feature_editor.h"

#include <algorithm>
#include <cmath>

#include "design/wall_edit.h"
#include "editor/dimensions.h"
#include "editor/feature_draw.h"
#include "editor/outline_draw.h"
#include "editor/view.h"
#include "platform/error.h"

namespace plk {
namespace {

// How near a wall (canvas pixels) a click places a doorway on it.
constexpr double kWallReach = 10;

double distance(RoomPoint a, RoomPoint b) { return std::hypot(b.x - a.x, b.y - a.y); }

}  // namespace

// Panel pixels shifted by the scroll offsets into canvas pixels, not snapped, so doorways and
// pipes land exactly where clicked.
RoomPoint FeatureEditor::canvas_point(int X, int Y) const {
    return {double(X + host_.scroll_x()), double(Y + host_.scroll_y())};
}

// The same shift followed by snap_point; obstacle corners use it so they sit on snapped points
// like walls do.
RoomPoint FeatureEditor::snapped(int X, int Y) {
    const Point s = snap_point(d_, {X + host_.scroll_x(), Y + host_.scroll_y()});
    return {double(s.x), double(s.y)};
}

// A tool change drops any obstacle in progress; cancel_obstacle clears typed_ as well, so both
// paths leave no typed length behind.
void FeatureEditor::set_tool(DrawTool tool) {
    if (tool == tool_) return;
    tool_ = tool;
    if (cancel_obstacle()) return;
    typed_.clear();
}

// Features need edit_mode 2, no chain being drawn and a non-empty room_corners; otherwise the
// status text says why and the caller ignores the click.
bool FeatureEditor::room_closed() {
    if (d_.edit_mode == 2 && d_.drawing_active == 0 && !room_corners(d_).empty()) return true;
    host_.set_status_text("Draw or open a room first: obstacles, doorways and pipes go in a closed outline.");
    return false;
}

// A full repaint wipes the pending obstacle, so it is drawn again on top afterwards.
void FeatureEditor::repaint() {
    repaint_with_dimensions(d_, host_);
    redraw_pending();
}

void FeatureEditor::redraw_pending() {
    if (pending_.empty()) return;
    draw_pending_obstacle(d_, host_, pending_, pointer_, true);
}

// check_room_features throws AppError for a set it rejects; its message goes to the status text
// and d_.room is assigned only when no exception came.
bool FeatureEditor::adopt(const RoomFeatures& f, const std::string& what) {
    try {
        check_room_features(d_, f);
    } catch (const AppError& e) {
        host_.set_status_text(std::string(e.what()) + ": the " + what + " is not added.");
        return false;
    }
    d_.room = f;
    return true;
}

// Returns false only for the Outline tool, leaving the click to the caller; every other click, the
// middle button included, is taken here even when it does nothing.
bool FeatureEditor::mouse_down(MouseButton button, int X, int Y) {
    if (tool_ == DrawTool::Outline) return false;
    if (button == MouseButton::Middle) return true;
    if (!room_closed()) return true;
    switch (tool_) {
        case DrawTool::Obstacle: {
            const RoomPoint p = snapped(X, Y);
            if (button == MouseButton::Right) {
                // The right button ends the obstacle, with this corner when it is a new one.
                if (pending_.empty()) return true;
                // The click's point joins only if it differs from both the last and the first
                // corner and the corner limit is not reached; finish_obstacle then rejects fewer
                // than 3 corners.
                if (distance(p, pending_.back()) > kSamePointTolerance &&
                    distance(p, pending_.front()) > kSamePointTolerance && pending_.size() < kMaxObstacleCorners)
                    pending_.push_back(p);
                finish_obstacle();
                return true;
            }
            add_corner(p);
            return true;
        }
        case DrawTool::Doorway:
            if (button == MouseButton::Left) place_doorway(canvas_point(X, Y));
            return true;
        case DrawTool::Pipe:
            if (button == MouseButton::Left) place_pipe(canvas_point(X, Y));
            return true;
        case DrawTool::Outline:
            break;
    }
    return false;
}

// A click within kSamePointTolerance of the first corner closes the obstacle only once it has 3
// corners; one on the last corner is ignored, so no side has zero length.
void FeatureEditor::add_corner(RoomPoint p) {
    typed_.clear();
    if (!pending_.empty()) {
        // Back on the first corner: the obstacle is closed.
        if (pending_.size() >= 3 && distance(p, pending_.front()) <= kSamePointTolerance) {
            finish_obstacle();
            return;
        }
        if (distance(p, pending_.back()) <= kSamePointTolerance) return;
        if (pending_.size() >= kMaxObstacleCorners) {
            host_.set_status_text("An obstacle has at most " + std::to_string(kMaxObstacleCorners) +
                                  " corners: click its first corner or the right button to end it.");
            return;
        }
    } else {
        // The label at the top shows the side being drawn, as for walls.
        host_.show_dimlabel(true);
        host_.set_status_text("Click the obstacle's corners (or type a side's length and press Enter); click the "
                              "first corner again or the right button to end it; Escape drops it.");
    }
    pending_.push_back(p);
    pointer_ = p;
    repaint();
}

// Swapping empties pending_ before any check, so the obstacle stops being drawn whether it is
// added or rejected.
void FeatureEditor::finish_obstacle() {
    std::vector<RoomPoint> corners;
    corners.swap(pending_);
    typed_.clear();
    host_.show_dimlabel(false);
    if (corners.size() < 3) {
        host_.set_status_text("An obstacle needs at least 3 corners: it is not added.");
    } else if (d_.room.obstacles.size() >= kMaxObstacles) {
        host_.set_status_text("A design holds at most " + std::to_string(kMaxObstacles) +
                              " obstacles: the obstacle is not added.");
    } else {
        RoomFeatures f = d_.room;
        f.obstacles.push_back({corners});
        if (adopt(f, "obstacle"))
            host_.set_status_text("Obstacle " + std::to_string(f.obstacles.size()) +
                                  " added; Edit > Obstacles... lists its sizes.");
    }
    repaint();
}

// Each wall is tested by projecting the click onto it. t is the projection's fraction along the
// wall, clamped to the wall's ends. Example: a wall from (0,0) to (100,0) and a click at (40,5)
// give t 0.4, a distance of 5 and along 40.
void FeatureEditor::place_doorway(RoomPoint p) {
    const std::vector<RoomPoint> corners = room_corners(d_);
    const std::size_t n = corners.size();
    // The nearest wall, and how far along it the click falls.
    std::size_t best = n;
    // best stays n unless some wall lies within kWallReach; because the test is <=, a later wall
    // at the same distance wins.
    double best_distance = kWallReach, along = 0, best_length = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const RoomPoint a = corners[i], b = corners[(i + 1) % n];
        const double length = distance(a, b);
        if (!(length > 0)) continue;
        const double t = std::clamp(((p.x - a.x) * (b.x - a.x) + (p.y - a.y) * (b.y - a.y)) / (length * length), 0.0, 1.0);
        const double dist = distance(p, {a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)});
        if (dist <= best_distance) {
            best = i;
            best_distance = dist;
            along = t * length;
            best_length = length;
        }
    }
    if (best == n) {
        host_.set_status_text("Click on a wall to place a doorway there.");
        return;
    }
    if (d_.room.doorways.size() >= kMaxDoorways) {
        host_.set_status_text("A design holds at most " + std::to_string(kMaxDoorways) +
                              " doorways: the doorway is not added.");
        return;
    }
    Doorway w;
    // Walls are numbered from 1 here, while the index i counts from 0.
    w.wall = static_cast<std::int32_t>(best + 1);
    // Centred on the click, held within the wall; a wall narrower than the
    // door is opened over its whole length.
    w.width = std::min(mm_to_pixels(d_, defaults.door_width), best_length);
    // Example: a wall 100 long with an 80-wide door gives offsets 0 to 20. A click at along 10
    // gives -30, which clamps to 0, and one at 95 gives 55, which clamps to 20.
    w.offset = std::clamp(along - w.width / 2, 0.0, best_length - w.width);
    w.depth = mm_to_pixels(d_, defaults.door_depth);
    w.undercut = mm_to_pixels(d_, defaults.door_undercut);
    RoomFeatures f = d_.room;
    f.doorways.push_back(w);
    if (adopt(f, "doorway")) {
        host_.set_status_text("Doorway " + std::to_string(f.doorways.size()) + " on wall " + std::to_string(w.wall) +
                              ", " + drawing_length_text(d_, w.width) +
                              " wide; Edit > Doorways & Pipes... changes its sizes.");
        repaint();
    }
}

// The pipe is centred on the unsnapped click, with the default diameter.
void FeatureEditor::place_pipe(RoomPoint p) {
    if (d_.room.pipes.size() >= kMaxPipes) {
        host_.set_status_text("A design holds at most " + std::to_string(kMaxPipes) + " pipes: the pipe is not added.");
        return;
    }
    RoomFeatures f = d_.room;
    f.pipes.push_back({p.x, p.y, mm_to_pixels(d_, defaults.pipe_diameter)});
    if (adopt(f, "pipe")) {
        host_.set_status_text("Pipe " + std::to_string(f.pipes.size()) + ", " +
                              drawing_length_text(d_, f.pipes.back().diameter) +
                              " across; Edit > Doorways & Pipes... changes its place and size.");
        repaint();
    }
}

// Only while an obstacle is being drawn. The dimlabel shows the typed text if there is any, else
// the length from the last corner to the pointer.
void FeatureEditor::mouse_move(int X, int Y) {
    if (tool_ != DrawTool::Obstacle || pending_.empty()) return;
    const RoomPoint p = snapped(X, Y);
    if (p == pointer_) return;
    pointer_ = p;
    repaint_view(d_, host_);
    redraw_pending();
    if (typing())
        host_.set_dimlabel_text(typed_);
    else
        host_.set_dimlabel_text(drawing_length_text(d_, distance(pending_.back(), pointer_)));
}

// Returns whether an obstacle was in progress, so Escape can fall through to other handlers when
// none was.
bool FeatureEditor::cancel_obstacle() {
    typed_.clear();
    if (pending_.empty()) return false;
    pending_.clear();
    host_.show_dimlabel(false);
    repaint_view(d_, host_);
    return true;
}

// Typing starts only during an obstacle; empty text is refused so typing() stays false.
bool FeatureEditor::type_text(const std::string& text) {
    if (tool_ != DrawTool::Obstacle || pending_.empty() || text.empty()) return false;
    typed_ += text;
    host_.show_dimlabel(true);
    host_.set_dimlabel_text(typed_);
    return true;
}

bool FeatureEditor::type_backspace() {
    if (!typing()) return false;
    typed_.pop_back();
    host_.set_dimlabel_text(typed_);
    return true;
}

bool FeatureEditor::cancel_typing() {
    if (!typing()) return false;
    typed_.clear();
    host_.set_dimlabel_text("");
    return true;
}

// A result of 0 from typed_length_pixels means no usable length; typed_ is kept so it can be
// corrected.
bool FeatureEditor::confirm_typed_length(bool lock_45) {
    if (!typing()) return false;
    if (pending_.empty()) {
        typed_.clear();
        return true;
    }
    const double px = typed_length_pixels(d_, typed_, "side", host_);
    if (px == 0) return true;
    const RoomPoint from = pending_.back();
    if (distance(from, pointer_) < 1) {
        host_.set_status_text("Point the mouse the way the side runs, then press Enter.");
        return true;
    }
    double angle = direction_deg({from.x, from.y}, {pointer_.x, pointer_.y});
    // The pointer snaps to grid points while a typed corner may lie between
    // them: within one grid step of level or plumb counts as level or plumb.
    const double dx = std::fabs(pointer_.x - from.x), dy = std::fabs(pointer_.y - from.y);
    // g is at least 1. Example: from (0,0) with the pointer at (50,8) and a grid of 10 pixels, dy
    // 8 is within g and below dx, so the side runs at 0 degrees.
    const double g = std::max(1, d_.grid_pixels);
    if (dy <= g && dx > dy) angle = pointer_.x > from.x ? 0 : 180;
    if (dx <= g && dy > dx) angle = pointer_.y > from.y ? 90 : 270;
    if (lock_45) angle = snap_to_45(angle);
    const CanvasPoint to = wall_end({from.x, from.y}, px, angle);
    const int w = d_.grid_bitmap.width(), h = d_.grid_bitmap.height();
    // The new corner must fall inside the grid bitmap; otherwise nothing changes, and typed_ stays
    // for another direction.
    if (!(to.x >= 0 && to.y >= 0 && to.x < w && to.y < h)) {
        host_.set_status_text("A side of " + typed_ + " this way would end outside the drawing area.");
        return true;
    }
    typed_.clear();
    add_corner({to.x, to.y});
    return true;
}

}  // namespace plk
