// The room's obstacles, doorways and pipes: their file section and their
// checks against the outline. Areas go through Clipper on thousandths of a
// canvas pixel.
#include "design/room_features.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <tuple>

#include <clipper.hpp>

#include "design/design_state.h"
#include "design/key_text.h"
#include "design/outline.h"
#include "design/wall_edit.h"
#include "platform/error.h"
#include "platform/numfmt.h"

namespace plk {
namespace {

// The longest size or offset a feature may have: longer than any wall of an
// outline within kMaxCoordinate.
constexpr double kMaxFeatureLength = 3 * kMaxCoordinate;

// Empty pieces are kept: "a;;b" gives three items, a trailing separator gives an empty last item,
// and an empty text gives one empty item.
std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = text.find(separator, start);
        out.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) return out;
        start = at + 1;
    }
}

// The blank-separated words of a text.
std::vector<std::string> words(const std::string& text) {
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && is_blank(text[i])) ++i;
        std::size_t j = i;
        while (j < text.size() && !is_blank(text[j])) ++j;
        if (j > i) out.push_back(text.substr(i, j - i));
        i = j;
    }
    return out;
}

// One line of the section being read, for its messages.
struct SectionLine {
    std::size_t index;  // from 0
    const char* key;
    std::string value;

    AppError bad(const std::string& why) const {
        return AppError("'" + shown_text(value) + "' in line " + std::to_string(index + 1) +
                        " of the design file is not a valid " + key + ": " + why);
    }

    // A value that parses but is infinite or NaN gets the same message as one that does not parse,
    // so every returned number is finite.
    double number(const std::string& text) const {
        double v = 0;
        try {
            v = parse_file_number(text);
        } catch (const AppError&) {
            throw bad("'" + shown_text(text) + "' is not a number");
        }
        if (!std::isfinite(v)) throw bad("'" + shown_text(text) + "' is not a number");
        return v;
    }

    // The limit is inclusive: 1e7 and -1e7 pass, 1.0000001e7 does not.
    double coordinate(const std::string& text) const {
        const double v = number(text);
        if (std::fabs(v) > kMaxCoordinate) throw bad("the coordinate '" + shown_text(text) + "' is too large");
        return v;
    }

    // A size: more than 0 (or 0 and more when `zero_allowed`), within kMaxFeatureLength.
    double size(const std::string& text, const char* what, bool zero_allowed) const {
        // Example: an offset of "0" passes because zero is allowed, a width of "0" fails, and 4e7
        // fails for both, since kMaxFeatureLength is 3e7.
        const double v = number(text);
        if (zero_allowed ? v < 0 : v <= 0)
            throw bad(std::string("the ") + what + " must be " + (zero_allowed ? "0 or more" : "more than 0"));
        if (v > kMaxFeatureLength) throw bad(std::string("the ") + what + " is too large");
        return v;
    }
};

// Example: "0 0;10 0;10 10;" splits into four items, the empty last one is dropped, and three
// corners remain.
Obstacle read_obstacle(const SectionLine& line) {
    Obstacle o;
    std::vector<std::string> items = split(line.value, ';');
    // A ';' after the last corner is allowed.
    if (items.size() > 1 && trimmed(items.back()).empty()) items.pop_back();
    for (const std::string& item : items) {
        const std::vector<std::string> xy = words(item);
        // An empty value arrives as one empty item, which is kept because only a trailing item
        // after others is dropped, so it throws this message rather than the 3-corner one.
        if (xy.size() != 2) throw line.bad("each corner is an x and a y, the corners separated by ';'");
        // The limit is checked before a corner is parsed, so a 33rd corner is refused even when
        // its numbers are bad.
        if (o.corners.size() >= kMaxObstacleCorners)
            throw line.bad("an obstacle has at most " + std::to_string(kMaxObstacleCorners) + " corners");
        o.corners.push_back({line.coordinate(xy[0]), line.coordinate(xy[1])});
    }
    if (o.corners.size() < 3) throw line.bad("an obstacle needs at least 3 corners");
    return o;
}

Doorway read_doorway(const SectionLine& line) {
    const std::vector<std::string> fields = split(line.value, ',');
    if (fields.size() != 5) throw line.bad("a doorway is WALL,OFFSET,WIDTH,DEPTH,UNDERCUT");
    Doorway w;
    const std::string wall = trimmed(fields[0]);
    int n = 0;
    try {
        n = parse_int(wall);
    } catch (const AppError&) {
        throw line.bad("the wall '" + shown_text(wall) + "' is not a whole number");
    }
    // The wall is only held to kMaxOutlineSegments here; check_room_features checks it against the
    // outline's real wall count.
    if (n < 1 || n > kMaxOutlineSegments)
        throw line.bad("the wall is counted from 1 to " + std::to_string(kMaxOutlineSegments));
    w.wall = n;
    // Offset and undercut accept 0; width and depth must be positive.
    w.offset = line.size(trimmed(fields[1]), "offset", true);
    w.width = line.size(trimmed(fields[2]), "width", false);
    w.depth = line.size(trimmed(fields[3]), "depth", false);
    w.undercut = line.size(trimmed(fields[4]), "undercut", true);
    return w;
}

// Example: "10 20 22" is a pipe centred at (10, 20) with diameter 22; the centre is held to
// kMaxCoordinate, the diameter to kMaxFeatureLength.
Pipe read_pipe(const SectionLine& line) {
    const std::vector<std::string> v = words(line.value);
    if (v.size() != 3) throw line.bad("a pipe is X Y DIAMETER");
    return {line.coordinate(v[0]), line.coordinate(v[1]), line.size(v[2], "diameter", false)};
}

// The item is read as an argument before this check, so a malformed item past the limit reports
// its own error rather than the limit.
template <typename T>
void add_item(std::vector<T>& items, T item, std::size_t limit, const char* what, std::size_t index) {
    if (items.size() >= limit)
        throw AppError("Line " + std::to_string(index + 1) + " of the design file: a design holds at most " +
                       std::to_string(limit) + " " + what);
    items.push_back(std::move(item));
}

// A number in the file's number form when that reads back as the same value,
// else in the shortest form that does, so a design reads back exactly as it
// was and passes its checks again (typed lengths need more than 15 digits).
std::string number_text(double v) {
    // NaN and infinities keep the format_file_number text, since the round-trip test is skipped
    // for them.
    std::string t = format_file_number(v);
    if (std::isfinite(v) && parse_file_number(t) != v) {
        char buf[64];
        const auto r = std::to_chars(buf, buf + sizeof buf, v);
        t.assign(buf, r.ptr);
    }
    return t;
}

// ---- Geometry ------------------------------------------------------------

using ClipperLib::cInt;
using ClipperLib::IntPoint;
using ClipperLib::Path;
using ClipperLib::Paths;

// Clipper works on integers: a thousandth of a canvas pixel each.
constexpr double kUnits = 1000;

cInt to_units(double v) { return static_cast<cInt>(std::llround(v * kUnits)); }

Path to_path(const std::vector<RoomPoint>& points) {
    Path out;
    for (const RoomPoint& p : points) out.emplace_back(to_units(p.x), to_units(p.y));
    return out;
}

double area_of(const Paths& paths) {
    double a = 0;
    for (const Path& p : paths) a += ClipperLib::Area(p);  // holes count negative
    return std::fabs(a);
}

// Subject a and clip b are both filled by the non-zero rule. ctDifference gives the part of a
// outside b, and ctIntersection gives the part in both; only the area, in units squared, is
// returned.
double common_area(const Paths& a, const Paths& b, ClipperLib::ClipType type) {
    ClipperLib::Clipper c;
    c.AddPaths(a, ClipperLib::ptSubject, true);
    c.AddPaths(b, ClipperLib::ptClip, true);
    Paths out;
    c.Execute(type, out, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    return area_of(out);
}

// j starts at the last corner, so the closing edge from the last corner to the first is included;
// callers pass at least 3 corners.
double perimeter(const std::vector<RoomPoint>& p) {
    double s = 0;
    for (std::size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) s += std::hypot(p[i].x - p[j].x, p[i].y - p[j].y);
    return s;
}

// Overlaps thinner than this (a strip of half a unit along the polygon's
// edges, in units squared) are rounding, not overlap: two units standing
// against each other, a unit against a wall.
double area_tolerance(const std::vector<RoomPoint>& p) { return 0.5 * perimeter(p) * kUnits + 1; }

// Projects p onto the line through a and b, clamps the parameter to the segment and measures to
// that point; a zero-length segment gives the distance to a. Example: p (5,3), a (0,0) and b
// (10,0) give t = 0.5 and a distance of 3.
double distance_to_segment(RoomPoint p, RoomPoint a, RoomPoint b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    double t = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

double distance_to_ring(RoomPoint p, const std::vector<RoomPoint>& ring) {
    double best = INFINITY;
    for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++)
        best = std::min(best, distance_to_segment(p, ring[j], ring[i]));
    return best;
}

// 1 inside, 0 outside, -1 on the boundary.
int point_in(RoomPoint p, const std::vector<RoomPoint>& ring) {
    // The test is made on rounded units, so a point within half a unit of an edge can count as on
    // it.
    return ClipperLib::PointInPolygon(IntPoint(to_units(p.x), to_units(p.y)), to_path(ring));
}

// The corners without a corner given twice in a row (or the last again as the first).
std::vector<RoomPoint> distinct_corners(std::vector<RoomPoint> p) {
    // std::unique drops only adjacent repeats, and the loop then trims copies of the first corner
    // from the end. Example: 0 0;5 0;5 0;5 5;0 0 leaves (0,0), (5,0) and (5,5).
    p.erase(std::unique(p.begin(), p.end()), p.end());
    while (p.size() > 1 && p.back() == p.front()) p.pop_back();
    return p;
}

// The first corner is appended again so that find_self_crossing also sees the closing edge; a
// first result of 0 or more means a crossing was found.
bool crosses_itself(const std::vector<RoomPoint>& corners) {
    std::vector<CanvasPoint> closed;
    for (const RoomPoint& p : corners) closed.push_back({p.x, p.y});
    closed.push_back(closed.front());
    return find_self_crossing(closed).first >= 0;
}

std::string item_name(const char* what, std::size_t i) { return std::string(what) + " " + std::to_string(i + 1); }

}  // namespace

// Copies only the Design part into a scratch DesignState, so closing it leaves the caller's design
// untouched. Each segment's start becomes a corner. A closing segment appended by close_outline
// adds one more corner than the design has segments.
std::vector<RoomPoint> room_corners(const Design& design) {
    DesignState closed;
    static_cast<Design&>(closed) = design;
    close_outline(closed);
    std::vector<RoomPoint> outline;
    for (int i = 0; i < stored_segments(closed); ++i) {
        const OutlineSegment& s = closed.segments[static_cast<std::size_t>(i)];
        outline.push_back({s.x1, s.y1});
    }
    if (outline.size() < 3) outline.clear();
    return outline;
}

// Wall w runs from corner w - 1 to corner w mod n, so the last wall ends at corner 0. The offset
// and width are laid along the wall's direction without being held to its length;
// check_room_features checks that.
bool doorway_place(const std::vector<RoomPoint>& corners, const Doorway& w, DoorwayPlace& out) {
    const std::size_t n = corners.size();
    if (n < 3 || w.wall < 1 || static_cast<std::size_t>(w.wall) > n) return false;
    const RoomPoint a = corners[static_cast<std::size_t>(w.wall - 1)];
    const RoomPoint b = corners[static_cast<std::size_t>(w.wall) % n];
    const double length = std::hypot(b.x - a.x, b.y - a.y);
    // A wall of zero or NaN length fails this test.
    if (!(length > 0)) return false;
    const double ux = (b.x - a.x) / length, uy = (b.y - a.y) / length;
    out.from = {a.x + ux * w.offset, a.y + uy * w.offset};
    out.to = {a.x + ux * (w.offset + w.width), a.y + uy * (w.offset + w.width)};
    // Twice the signed area by the shoelace sum, closing edge included; only its sign is used.
    // Example: in the square (0,0), (10,0), (10,10), (0,10) the sum is 200. The wall from (0,0) to
    // (10,0) then gets outward (0,-1), up the screen and away from the floor.
    double twice_area = 0;
    for (std::size_t i = 0, j = n - 1; i < n; j = i++)
        twice_area += corners[j].x * corners[i].y - corners[i].x * corners[j].y;
    // With y down, a positive sum is clockwise on the screen: the floor is on
    // the right of each wall, the outside on the left.
    out.outward = twice_area > 0 ? RoomPoint{uy, -ux} : RoomPoint{-uy, ux};
    return true;
}

// Takes the direction from the opening's own ends and extends both ends by the undercut. Example:
// an opening from (2,0) to (10,0) with undercut 1, depth 3 and outward (0,-1) gives (1,0), (11,0),
// (11,-3), (1,-3).
bool doorway_floor(const std::vector<RoomPoint>& corners, const Doorway& w, DoorwayFloor& out) {
    DoorwayPlace at;
    if (!doorway_place(corners, w, at)) return false;
    const double length = std::hypot(at.to.x - at.from.x, at.to.y - at.from.y);
    // An opening of no width has no direction along the wall.
    if (!(length > 0)) return false;
    const double ux = (at.to.x - at.from.x) / length, uy = (at.to.y - at.from.y) / length;
    const RoomPoint a{at.from.x - ux * w.undercut, at.from.y - uy * w.undercut};
    const RoomPoint b{at.to.x + ux * w.undercut, at.to.y + uy * w.undercut};
    const double ox = at.outward.x * w.depth, oy = at.outward.y * w.depth;
    out.place = at;
    out.floor = {a, b, RoomPoint{b.x + ox, b.y + oy}, RoomPoint{a.x + ox, a.y + oy}};
    return true;
}

void move_room_features(RoomFeatures& f, double dx, double dy) {
    for (Obstacle& o : f.obstacles)
        for (RoomPoint& p : o.corners) {
            p.x += dx;
            p.y += dy;
        }
    for (Pipe& p : f.pipes) {
        p.x += dx;
        p.y += dy;
    }
}

// Writes obstacles, then doorways, then pipes, each kind in stored order, so reading the lines
// back gives equal vectors. Corners are joined by ';' with none trailing, and x and y by a blank:
// the forms read_obstacle and read_pipe parse.
std::vector<std::string> room_features_lines(const RoomFeatures& f) {
    if (f.empty()) return {};
    std::vector<std::string> out{kObstaclesTag};
    for (const Obstacle& o : f.obstacles) {
        std::string line = "obstacle=";
        for (std::size_t i = 0; i < o.corners.size(); ++i) {
            if (i > 0) line += ';';
            line += number_text(o.corners[i].x) + " " + number_text(o.corners[i].y);
        }
        out.push_back(line);
    }
    for (const Doorway& w : f.doorways)
        out.push_back("doorway=" + std::to_string(w.wall) + "," + number_text(w.offset) + "," +
                      number_text(w.width) + "," + number_text(w.depth) + "," +
                      number_text(w.undercut));
    for (const Pipe& p : f.pipes)
        out.push_back("pipe=" + number_text(p.x) + " " + number_text(p.y) + " " +
                      number_text(p.diameter));
    out.push_back("[ENDSEC]");
    return out;
}

// Reading stops at the first line that is exactly "[ENDSEC]", with no trimming, or at the end of
// the lines; a missing [ENDSEC] is no error. A line without '=' becomes a key with an empty value.
RoomFeatures read_room_features(const std::vector<std::string>& lines, std::size_t tag_line) {
    RoomFeatures f;
    for (std::size_t i = tag_line + 1; i < lines.size() && lines[i] != "[ENDSEC]"; ++i) {
        const std::string& text = lines[i];
        const std::size_t eq = text.find('=');
        const std::string key = lower_case(trimmed(text.substr(0, eq)));
        const std::string value = eq == std::string::npos ? std::string() : text.substr(eq + 1);
        if (key == "obstacle")
            add_item(f.obstacles, read_obstacle({i, "obstacle", value}), kMaxObstacles, "obstacles", i);
        else if (key == "doorway")
            add_item(f.doorways, read_doorway({i, "doorway", value}), kMaxDoorways, "doorways", i);
        else if (key == "pipe")
            add_item(f.pipes, read_pipe({i, "pipe", value}), kMaxPipes, "pipes", i);
        // Anything else is a later program's key, or a blank line: skipped.
    }
    return f;
}

// Checks run in order: counts, the outline, obstacles (each against the floor and every earlier
// obstacle), doorways, then pipes (each against the floor and every obstacle). The first failure
// throws, so later items are not looked at.
void check_room_features(const Design& design, const RoomFeatures& f) {
    if (f.empty()) return;
    for (const auto& [count, limit, what] :
         {std::tuple{f.obstacles.size(), kMaxObstacles, "obstacles"},
          std::tuple{f.doorways.size(), kMaxDoorways, "doorways"}, std::tuple{f.pipes.size(), kMaxPipes, "pipes"}})
        if (count > limit)
            throw AppError("A design holds at most " + std::to_string(limit) + " " + what + "; this one has " +
                           std::to_string(count));

    const std::vector<RoomPoint> outline = room_corners(design);
    if (outline.size() < 3)
        throw AppError("Obstacles, doorways and pipes need a closed outline of at least 3 walls");
    Paths floor;
    // SimplifyPolygon splits a self-crossing or self-touching outline into simple rings under the
    // non-zero rule, holes included; together they are the floor.
    ClipperLib::SimplifyPolygon(to_path(outline), floor, ClipperLib::pftNonZero);

    std::vector<std::vector<RoomPoint>> obstacles;
    std::vector<Paths> obstacle_paths;
    for (std::size_t i = 0; i < f.obstacles.size(); ++i) {
        const std::string name = item_name("Obstacle", i);
        const std::vector<RoomPoint>& given = f.obstacles[i].corners;
        if (given.size() > kMaxObstacleCorners)
            throw AppError(name + " has more than " + std::to_string(kMaxObstacleCorners) + " corners");
        for (const RoomPoint& p : given)
            if (!std::isfinite(p.x) || !std::isfinite(p.y) || std::fabs(p.x) > kMaxCoordinate ||
                std::fabs(p.y) > kMaxCoordinate)
                throw AppError(name + " has a corner beyond the drawing");
        const std::vector<RoomPoint> corners = distinct_corners(given);
        if (corners.size() < 3) throw AppError(name + " needs at least 3 corners");
        if (crosses_itself(corners)) throw AppError(name + " crosses itself");
        const Paths path{to_path(corners)};
        // Example: a 10 by 10 pixel square has perimeter 40, so its tolerance is 0.5 * 40 * 1000 +
        // 1 = 20001 units squared, against an area of 100,000,000.
        const double tolerance = area_tolerance(corners);
        const double area = area_of(path);
        if (area <= tolerance) throw AppError(name + " has no area");
        const double outside = common_area(path, floor, ClipperLib::ctDifference);
        // When nearly all of the area is outside, the message says so; otherwise the obstacle
        // straddles a wall.
        if (outside > tolerance)
            throw AppError(name + (outside >= area - tolerance ? " lies outside the floor"
                                                                : " crosses a wall: it must lie inside the floor"));
        // Overlap with an earlier obstacle counts only above the larger of the two tolerances, so
        // two units sharing an edge, whose rounded overlap is a thin strip, pass.
        for (std::size_t j = 0; j < obstacles.size(); ++j)
            if (common_area(path, obstacle_paths[j], ClipperLib::ctIntersection) >
                std::max(tolerance, area_tolerance(obstacles[j])))
                throw AppError(name + " overlaps obstacle " + std::to_string(j + 1));
        obstacles.push_back(corners);
        obstacle_paths.push_back(path);
    }

    const std::size_t walls = outline.size();
    for (std::size_t i = 0; i < f.doorways.size(); ++i) {
        const std::string name = item_name("Doorway", i);
        const Doorway& w = f.doorways[i];
        if (w.wall < 1 || static_cast<std::size_t>(w.wall) > walls)
            throw AppError(name + " is on wall " + std::to_string(w.wall) + ", but the outline has " +
                           std::to_string(walls) + " walls");
        // The negated comparisons also refuse NaN, since every comparison with it is false.
        if (!(w.width > 0 && w.width <= kMaxFeatureLength)) throw AppError(name + " needs a width of more than 0");
        if (!(w.depth > 0 && w.depth <= kMaxFeatureLength)) throw AppError(name + " needs a depth of more than 0");
        if (!(w.offset >= 0 && w.offset <= kMaxFeatureLength)) throw AppError(name + " needs an offset of 0 or more");
        if (!(w.undercut >= 0 && w.undercut <= kMaxFeatureLength))
            throw AppError(name + " needs an undercut of 0 or more");
        const RoomPoint a = outline[static_cast<std::size_t>(w.wall - 1)];
        const RoomPoint b = outline[static_cast<std::size_t>(w.wall) % walls];
        const double length = std::hypot(b.x - a.x, b.y - a.y);
        // Example: on a wall of length 100, offset 30 with width 70 fits exactly and width 71
        // fails; only kSamePointTolerance of slack is allowed past the end.
        if (w.offset + w.width > length + kSamePointTolerance)
            throw AppError(name + " is wider than wall " + std::to_string(w.wall) +
                           ": its offset and width run past the wall's end");
    }

    for (std::size_t i = 0; i < f.pipes.size(); ++i) {
        const std::string name = item_name("Pipe", i);
        const Pipe& p = f.pipes[i];
        if (!(p.diameter > 0 && p.diameter <= kMaxFeatureLength))
            throw AppError(name + " needs a diameter of more than 0");
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || std::fabs(p.x) > kMaxCoordinate ||
            std::fabs(p.y) > kMaxCoordinate)
            throw AppError(name + " lies outside the floor");
        const RoomPoint c{p.x, p.y};
        const double r = p.diameter / 2;
        // A self-crossing outline is refused on its own; its inside is what
        // the non-zero rule encloses.
        const IntPoint centre(to_units(c.x), to_units(c.y));
        // The centre counts as inside when it lies strictly within a ring of one orientation and
        // neither inside nor on any ring of the other, the holes. A centre exactly on the outline
        // counts as outside.
        bool inside = false;
        for (const Path& ring : floor)
            if (ClipperLib::Orientation(ring) && ClipperLib::PointInPolygon(centre, ring) == 1) inside = true;
        for (const Path& ring : floor)
            if (!ClipperLib::Orientation(ring) && ClipperLib::PointInPolygon(centre, ring) != 0) inside = false;
        if (!inside) throw AppError(name + " lies outside the floor");
        // Every wall must be at least the radius from the centre, so a pipe may touch a wall but
        // not cross it. Example: diameter 22 centred 10 from a wall gives radius 11 > 10, which is
        // refused.
        if (distance_to_ring(c, outline) < r) throw AppError(name + " crosses a wall: it must lie inside the floor");
        for (std::size_t j = 0; j < obstacles.size(); ++j) {
            // A centre on an obstacle's edge gives -1, so it is also refused as inside.
            if (point_in(c, obstacles[j]) != 0)
                throw AppError(name + " is inside obstacle " + std::to_string(j + 1));
            if (distance_to_ring(c, obstacles[j]) < r)
                throw AppError(name + " overlaps obstacle " + std::to_string(j + 1));
        }
    }
}

// d.room is cleared first, so any throw leaves it empty. The first line containing the tag
// anywhere, not only as the whole line, starts the section; later such lines only add warnings.
// The features are stored only after check_room_features passes.
std::vector<std::string> apply_room_features_lines(Design& d, const std::vector<std::string>& lines) {
    d.room = RoomFeatures{};
    std::vector<std::string> warnings;
    std::size_t tag = lines.size();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].find(kObstaclesTag) == std::string::npos) continue;
        if (tag == lines.size()) {
            tag = i;
            continue;
        }
        warnings.push_back("Warning: line " + std::to_string(i + 1) + " of the design file: a second " +
                           kObstaclesTag + " section is skipped; only the first counts");
    }
    if (tag == lines.size()) return warnings;
    RoomFeatures f = read_room_features(lines, tag);
    check_room_features(d, f);
    d.room = std::move(f);
    return warnings;
}

}  // namespace plk
