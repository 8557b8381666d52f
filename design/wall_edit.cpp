/*
 * Models the outline as a chain of walls, each a length in canvas pixels and a direction in
 * degrees, and converts between that chain, corner lists and the design's stored segments.
 * walls_of reads the segments into a chain. The wall table's edits change the chain and carry the
 * doorways' wall numbers along. apply_walls turns a closed chain into corners, and apply_corners
 * checks them, moves them onto the canvas and writes them back as segments.
 */
#include "design/wall_edit.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "design/length_text.h"
#include "design/outline.h"
#include "design/room_features.h"
#include "platform/error.h"
#include "platform/numfmt.h"

namespace plk {
namespace {

// The angle held to 0 <= a < 360.
double normal_angle(double a) {
    // fmod keeps the sign of its argument: -90 gives -90, which the next line turns into 270.
    double r = std::fmod(a, 360.0);
    if (r < 0) r += 360.0;
    // fmod of a tiny negative value plus 360 rounds to 360 itself.
    if (r >= 360.0) r = 0;
    return r;
}

// Sign of the turn a -> b -> c: > 0, < 0, or 0 on one line.
double orientation(CanvasPoint a, CanvasPoint b, CanvasPoint c) {
    // Twice the signed area of the triangle; only its sign and whether it is zero are used.
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

bool on_segment(CanvasPoint a, CanvasPoint b, CanvasPoint p) {
    return std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y &&
           p.y <= std::max(a.y, b.y);
}

// Whether segments ab and cd share a point (crossing or touching).
bool segments_meet(CanvasPoint a, CanvasPoint b, CanvasPoint c, CanvasPoint d) {
    const double o1 = orientation(a, b, c), o2 = orientation(a, b, d);
    const double o3 = orientation(c, d, a), o4 = orientation(c, d, b);
    // Proper crossing: each segment's ends lie strictly on opposite sides of the other.
    if (((o1 > 0 && o2 < 0) || (o1 < 0 && o2 > 0)) && ((o3 > 0 && o4 < 0) || (o3 < 0 && o4 > 0))) return true;
    // The exact-zero cases catch an end lying on the other segment, shared ends and collinear
    // overlap included.
    if (o1 == 0 && on_segment(a, b, c)) return true;
    if (o2 == 0 && on_segment(a, b, d)) return true;
    if (o3 == 0 && on_segment(c, d, a)) return true;
    if (o4 == 0 && on_segment(c, d, b)) return true;
    return false;
}

double distance(CanvasPoint a, CanvasPoint b) { return std::hypot(b.x - a.x, b.y - a.y); }

std::string wall_number(int i) { return std::to_string(i + 1); }

}  // namespace

double mm_to_pixels(const DesignState& d, double mm) {
    // Millimetres to feet, feet to grid squares, grid squares to pixels. Example: with
    // feet_per_grid 1 and grid_pixels 20, kMmPerFoot millimetres give 20 pixels.
    return mm / kMmPerFoot / d.feet_per_grid * static_cast<double>(d.grid_pixels);
}

double pixels_to_mm(const DesignState& d, double pixels) { return pixels_to_feet(d, pixels) * kMmPerFoot; }

CanvasPoint wall_end(CanvasPoint from, double length_px, double angle_deg) {
    const double a = normal_angle(angle_deg);
    // The four axis directions exactly, so typed square rooms close exactly.
    if (a == 0) return {from.x + length_px, from.y};
    if (a == 90) return {from.x, from.y + length_px};
    if (a == 180) return {from.x - length_px, from.y};
    if (a == 270) return {from.x, from.y - length_px};
    const double r = a * std::numbers::pi / 180.0;
    return {from.x + length_px * std::cos(r), from.y + length_px * std::sin(r)};
}

double direction_deg(CanvasPoint a, CanvasPoint b) {
    if (a == b) return 0;
    // The axis directions exactly (atan2 and the degree factor may be off by an ulp).
    if (a.y == b.y) return b.x > a.x ? 0 : 180;
    if (a.x == b.x) return b.y > a.y ? 90 : 270;
    return normal_angle(std::atan2(b.y - a.y, b.x - a.x) * 180.0 / std::numbers::pi);
}

// Normalized on both sides: 350 rounds to 8 x 45 = 360, which the outer call turns into 0.
double snap_to_45(double angle_deg) { return normal_angle(std::round(normal_angle(angle_deg) / 45.0) * 45.0); }

WallChain walls_of(const DesignState& d) {
    WallChain c;
    const int n = stored_segments(d);
    if (n == 0) return c;
    c.start = {d.segments[0].x1, d.segments[0].y1};
    for (int i = 0; i < n; ++i) {
        const OutlineSegment& s = d.segments[static_cast<std::size_t>(i)];
        const CanvasPoint a{s.x1, s.y1}, b{s.x2, s.y2};
        // Each wall is measured from its own segment's start to its end; only the first start is
        // kept, so chain_points lays the walls end to end from there.
        c.walls.push_back({distance(a, b), direction_deg(a, b)});
    }
    c.doorways = d.room.doorways;
    return c;
}

std::vector<CanvasPoint> chain_points(const WallChain& c) {
    std::vector<CanvasPoint> p{c.start};
    // Each end is computed from the one before, so rounding in lengths and angles builds up along
    // the chain; closing_error measures what is left at the end.
    for (const Wall& w : c.walls) p.push_back(wall_end(p.back(), w.length, w.angle));
    return p;
}

double closing_error(const WallChain& c) { return distance(chain_points(c).back(), c.start); }

std::string closing_error_text(const DesignState& d, const WallChain& c) {
    return format_length(d, pixels_to_feet(d, closing_error(c)));
}

void close_with_last_wall(WallChain& c) {
    if (c.walls.size() < 3) throw AppError("An outline needs at least 3 walls.");
    const std::vector<CanvasPoint> p = chain_points(c);
    // p holds walls.size() + 1 points, so p[size - 2] is where the last wall begins; only that
    // wall's length and direction change.
    const CanvasPoint from = p[p.size() - 2];
    c.walls.back() = {distance(from, c.start), direction_deg(from, c.start)};
}

void insert_wall_after(WallChain& c, std::size_t i) {
    if (i >= c.walls.size()) return;
    const double half = c.walls[i].length / 2;
    const auto split = static_cast<std::int32_t>(i + 1);  // the split wall's number
    // Where each doorway of the split wall goes, worked out before anything
    // changes so a refusal leaves the chain as it was.
    std::vector<Doorway> moved = c.doorways;
    // Doorway wall numbers are 1-based (split is i + 1), so doorways on later walls shift up by
    // one.
    for (std::size_t k = 0; k < moved.size(); ++k) {
        Doorway& door = moved[k];
        if (door.wall > split) {
            door.wall += 1;
            continue;
        }
        if (door.wall != split) continue;
        // The tolerance lets a door that starts just short of the split point, by rounding noise,
        // count as on the new wall; the max keeps its offset from going negative.
        if (door.offset >= half - kSamePointTolerance) {
            // Wholly in the second half: it stands on the new wall now.
            door.wall += 1;
            door.offset = std::max(0.0, door.offset - half);
            continue;
        }
        if (door.offset + door.width <= half + kSamePointTolerance) continue;  // wholly in the first half
        // Across the split point: it goes wholly into the half that holds its
        // middle, moved along the wall as little as it takes to fit there.
        if (door.width > half + kSamePointTolerance)
            throw AppError("Wall " + wall_number(static_cast<int>(i)) + " is not split: doorway " +
                           std::to_string(k + 1) +
                           " spans its middle and is wider than half the wall. Move or narrow the doorway first "
                           "(Edit > Doorways & Pipes...).");
        // Example: a wall of 400 halves at 200. A door at offset 150, width 100 has its middle at
        // 200, so it stays, moved back to offset 100; at offset 170 its middle is 220, so it moves
        // to the new wall at offset 0.
        if (door.offset + door.width / 2 <= half + kSamePointTolerance) {
            door.offset = std::max(0.0, half - door.width);
        } else {
            door.wall += 1;
            door.offset = 0;
        }
    }
    // Both halves keep the wall's direction, so the corners stay where they were; the doorways are
    // committed last, after the only throw.
    Wall& w = c.walls[i];
    w.length = half;
    c.walls.insert(c.walls.begin() + static_cast<std::ptrdiff_t>(i) + 1, w);
    c.doorways = std::move(moved);
}

void delete_wall(WallChain& c, std::size_t i) {
    if (i >= c.walls.size()) return;
    const auto gone = static_cast<std::int32_t>(i + 1);
    // Checked before the erase, so a refusal leaves the chain untouched.
    for (std::size_t k = 0; k < c.doorways.size(); ++k)
        if (c.doorways[k].wall == gone)
            throw AppError("Wall " + wall_number(static_cast<int>(i)) + " holds doorway " + std::to_string(k + 1) +
                           ": delete the doorway first (Edit > Doorways & Pipes...) or move it to another wall.");
    c.walls.erase(c.walls.begin() + static_cast<std::ptrdiff_t>(i));
    for (Doorway& door : c.doorways)
        if (door.wall > gone) door.wall -= 1;
}

WallPair find_self_crossing(const std::vector<CanvasPoint>& p) {
    // The points are closed (last equals first), so n is the wall count and wall i runs from p[i]
    // to p[i + 1].
    const int n = static_cast<int>(p.size()) - 1;  // walls
    for (int i = 0; i < n; ++i) {
        // A wall that turns straight back runs over the wall before it.
        const int prev = (i + n - 1) % n;
        const CanvasPoint a = p[static_cast<std::size_t>(prev)], b = p[static_cast<std::size_t>(i)],
                          c = p[static_cast<std::size_t>(i) + 1];
        const double cross = orientation(a, b, c);
        const double dot = (b.x - a.x) * (c.x - b.x) + (b.y - a.y) * (c.y - b.y);
        // A turn back is collinear within a tolerance scaled by both walls' lengths, the scale of
        // the cross product, with a negative dot product. The pair loop below skips neighbouring
        // walls, so only this test catches them overlapping.
        if (n >= 3 && std::fabs(cross) <= 1e-9 * distance(a, b) * distance(b, c) && dot < 0)
            return {std::min(prev, i), std::max(prev, i)};
    }
    for (int i = 0; i < n; ++i) {
        // j starts at i + 2 because neighbouring walls always meet at their shared corner.
        for (int j = i + 2; j < n; ++j) {
            if (i == 0 && j == n - 1) continue;  // they share the start
            if (segments_meet(p[static_cast<std::size_t>(i)], p[static_cast<std::size_t>(i) + 1],
                              p[static_cast<std::size_t>(j)], p[static_cast<std::size_t>(j) + 1]))
                return {i, j};
        }
    }
    return {};
}

WallPair find_chain_crossing(const std::vector<CanvasPoint>& p) {
    const int n = static_cast<int>(p.size()) - 1;  // walls
    // No wrap-around: the first wall has no wall before it, and the first and last walls are
    // compared in the pair loop.
    for (int i = 1; i < n; ++i) {
        const CanvasPoint a = p[static_cast<std::size_t>(i) - 1], b = p[static_cast<std::size_t>(i)],
                          c = p[static_cast<std::size_t>(i) + 1];
        const double dot = (b.x - a.x) * (c.x - b.x) + (b.y - a.y) * (c.y - b.y);
        if (std::fabs(orientation(a, b, c)) <= 1e-9 * distance(a, b) * distance(b, c) && dot < 0) return {i - 1, i};
    }
    for (int i = 0; i < n; ++i) {
        for (int j = i + 2; j < n; ++j) {
            if (segments_meet(p[static_cast<std::size_t>(i)], p[static_cast<std::size_t>(i) + 1],
                              p[static_cast<std::size_t>(j)], p[static_cast<std::size_t>(j) + 1]))
                return {i, j};
        }
    }
    return {};
}

WallPair find_outline_crossing(const DesignState& d) {
    const int n = stored_segments(d);
    std::vector<CanvasPoint> p;
    std::vector<int> wall;  // the segment each kept corner starts
    for (int i = 0; i < n; ++i) {
        const OutlineSegment& s = d.segments[static_cast<std::size_t>(i)];
        const CanvasPoint q{s.x1, s.y1};
        // A start equal to the one before is a wall of no length; it is dropped and the corner
        // kept once.
        if (!p.empty() && p.back() == q) {
            wall.back() = i;  // the wall that leaves the corner is the later one
            continue;
        }
        p.push_back(q);
        wall.push_back(i);
    }
    // Corners at the end that repeat the first would only add walls of no length before the
    // closing one.
    while (p.size() > 1 && p.back() == p.front()) {
        p.pop_back();
        wall.pop_back();
    }
    if (p.size() < 3) return {};
    p.push_back(p.front());
    const WallPair x = find_self_crossing(p);
    if (x.first < 0) return {};
    return {wall[static_cast<std::size_t>(x.first)], wall[static_cast<std::size_t>(x.second)]};
}

void check_outline_not_crossing(const DesignState& d) {
    const WallPair x = find_outline_crossing(d);
    if (x.first >= 0)
        throw AppError("The outline crosses itself at wall " + wall_number(x.first) + " and wall " +
                       wall_number(x.second));
}

void apply_walls(DesignState& d, const WallChain& c) {
    const int n = static_cast<int>(c.walls.size());
    if (n < 3) throw AppError("An outline needs at least 3 walls.");
    if (n > kMaxOutlineSegments)
        throw AppError("The outline holds at most " + std::to_string(kMaxOutlineSegments) + " walls.");
    for (int i = 0; i < n; ++i) {
        const Wall& w = c.walls[static_cast<std::size_t>(i)];
        if (!(w.length > 0) || !std::isfinite(w.length))
            throw AppError("Wall " + wall_number(i) + " needs a length greater than 0.");
        if (!std::isfinite(w.angle)) throw AppError("Wall " + wall_number(i) + " needs a direction in degrees.");
    }
    std::vector<CanvasPoint> p = chain_points(c);
    // The tolerance absorbs rounding from chain_points; anything more would leave a gap between
    // the last wall and the start.
    if (closing_error(c) > kSamePointTolerance) {
        throw AppError("The outline does not close: the last wall ends " + closing_error_text(d, c) +
                       " from the start. Use \"Close with the last wall\" or change the walls.");
    }
    // The final point lies within the tolerance of the start, so it is dropped and apply_corners
    // closes the outline onto the first corner exactly.
    p.pop_back();
    RoomFeatures room = d.room;
    // Obstacles and pipes stay the design's; only the doorways, renumbered by the chain's edits,
    // come from the chain.
    room.doorways = c.doorways;
    apply_corners(d, p, room);
}

CanvasPoint shift_onto_canvas(const DesignState& d, const std::vector<CanvasPoint>& corners) {
    if (corners.empty()) return {};
    double min_x = corners[0].x, max_x = min_x, min_y = corners[0].y, max_y = min_y;
    for (const CanvasPoint& q : corners) {
        min_x = std::min(min_x, q.x);
        max_x = std::max(max_x, q.x);
        min_y = std::min(min_y, q.y);
        max_y = std::max(max_y, q.y);
    }
    // A grid of zero or fewer pixels falls back to steps of one pixel.
    const double step = d.grid_pixels > 0 ? d.grid_pixels : 1;
    auto along = [step](double low, double high, int size) {
        // A moved outline keeps a margin to the edge for its dimensions.
        constexpr double kMargin = 30;
        // Example: low = -45, step 20: (30 + 45) / 20 = 3.75 rounds up to 4 steps, 80 pixels,
        // putting low at 35.
        if (low < 0) return std::ceil((kMargin - low) / step) * step;
        // The far edge yields only while the near one keeps its margin: size 800, high 830, low
        // 100, step 20 wants 60 and has room for 60, so high ends at 770. A negative low returns
        // first.
        if (size > 0 && high > size) {
            const double wanted = std::ceil((high - (size - kMargin)) / step) * step;
            const double room = std::max(0.0, std::floor((low - kMargin) / step) * step);
            return -std::min(wanted, room);
        }
        return 0.0;
    };
    return {along(min_x, max_x, d.grid_bitmap.width()), along(min_y, max_y, d.grid_bitmap.height())};
}

void apply_corners(DesignState& d, std::vector<CanvasPoint> p) {
    const RoomFeatures room = d.room;
    apply_corners(d, std::move(p), room);
}

void apply_corners(DesignState& d, std::vector<CanvasPoint> p, const RoomFeatures& room) {
    const int n = static_cast<int>(p.size());
    if (n < 3) throw AppError("An outline needs at least 3 walls.");
    if (n > kMaxOutlineSegments)
        throw AppError("The outline holds at most " + std::to_string(kMaxOutlineSegments) + " walls.");
    for (const CanvasPoint& q : p) {
        if (!(std::fabs(q.x) <= kMaxCoordinate && std::fabs(q.y) <= kMaxCoordinate))
            throw AppError("The outline reaches too far from the drawing area.");
    }
    p.push_back(p.front());
    for (int i = 0; i < n; ++i) {
        if (p[static_cast<std::size_t>(i)] == p[static_cast<std::size_t>(i) + 1])
            throw AppError("Wall " + wall_number(i) + " needs a length greater than 0.");
    }
    const WallPair x = find_self_crossing(p);
    if (x.first >= 0) {
        throw AppError("Wall " + wall_number(x.first) + " and wall " + wall_number(x.second) +
                       " cross each other: the outline must not cross itself.");
    }
    // An outline that reaches past the canvas's top or left edge (or, where
    // it fits, its right or bottom edge) could not be seen or drawn on: it is
    // moved onto the canvas by whole grid steps, its shape unchanged.
    const CanvasPoint shift = shift_onto_canvas(d, p);
    for (CanvasPoint& q : p) {
        q.x += shift.x;
        q.y += shift.y;
    }
    auto set_walls = [&](Design& to) {
        for (int i = 0; i < n; ++i) {
            OutlineSegment& s = to.segments[static_cast<std::size_t>(i)];
            // Each segment is reset before its ends are set, so no other field of an earlier
            // outline survives in it.
            s = OutlineSegment{};
            s.x1 = p[static_cast<std::size_t>(i)].x;
            s.y1 = p[static_cast<std::size_t>(i)].y;
            s.x2 = p[static_cast<std::size_t>(i) + 1].x;
            s.y2 = p[static_cast<std::size_t>(i) + 1].y;
        }
        to.segment_count = n;
    };
    // The room's obstacles, doorways and pipes must still fit: a design they
    // do not fit could be saved but not opened again.
    RoomFeatures moved = room;
    move_room_features(moved, shift.x, shift.y);
    if (!moved.empty()) {
        // The check runs on a copy holding the new walls, so a failure leaves d unchanged; with no
        // features at all it is skipped.
        Design probe = d;
        set_walls(probe);
        try {
            check_room_features(probe, moved);
        } catch (const AppError& e) {
            throw AppError(std::string("The room's obstacles, doorways and pipes do not fit this outline: ") +
                           e.what());
        }
    }
    set_walls(d);
    d.room = std::move(moved);
    d.drawing_active = 0;
    d.edit_mode = 2;
    // The outline is finished: drawing stops, edit mode becomes 2, and outline_centre comes from
    // close_outline on the new segments.
    d.outline_centre = close_outline(d);
}

}  // namespace plk
