#include "editor/feature_draw.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "design/outline.h"
#include "design/room_features.h"
#include "editor/dimensions.h"
#include "helperlib/common.h"
#include "platform/dc.h"

namespace plk {
namespace {

struct Offset {
    double x, y;
    int px(double v) const { return trunc_px(v - x); }
    int py(double v) const { return trunc_px(v - y); }
};

void segment(Dc& dc, const Offset& o, RoomPoint a, RoomPoint b) { line(dc, o.px(a.x), o.py(a.y), o.px(b.x), o.py(b.y)); }

// Labels on a white ground, so that they stay legible over a laid floor.
void prepare_text(Dc& dc, Color c) {
    dc.set_text_color(c);
    dc.set_bk_mode(BkMode::Opaque);
    dc.set_bk_color(kWhite);
    dc.set_text_align(TextAlign::CenterBaseline);
}

// Where a length's text is centred `gap` pixels from `at` in the unit
// direction `n`, clear of the line it labels: its baseline's middle.
Point beside(const Dc& dc, const Offset& o, const std::string& text, RoomPoint at, RoomPoint n, double gap) {
    const double half_w = dc.text_extent(text).x / 2.0, half_h = 6;
    const double out = gap + std::fabs(n.x) * half_w + std::fabs(n.y) * half_h;
    // The reference point is the text's baseline, about half a text height
    // below its middle.
    return {o.px(at.x + n.x * out), o.py(at.y + n.y * out + half_h - 1)};
}

// The features' labels as they are placed: each goes to the first of its
// places whose text is clear of the walls' labels and of the labels placed
// before it. One with no clear place is left out rather than written over
// another text (the tables list every size).
class LabelPlacer {
public:
    LabelPlacer(const DesignState& d, const Dc& dc, const Offset& o)
        : dc_(dc), taken_(segment_label_cells(d, dc, o.x, o.y)) {}

    void add(const std::string& text, Color color, const std::vector<Point>& places) {
        for (const Point& p : places) {
            const PixelRect cell = text_cell(dc_, p.x, p.y, text);
            if (std::any_of(taken_.begin(), taken_.end(), [&](const PixelRect& t) { return overlaps(t, cell); }))
                continue;
            taken_.push_back(cell);
            labels_.push_back({p.x, p.y, text, color});
            return;
        }
    }

    std::vector<FeatureLabel> take() { return std::move(labels_); }

private:
    const Dc& dc_;
    std::vector<PixelRect> taken_;
    std::vector<FeatureLabel> labels_;
};

// Whether p lies inside the closed polygon (even-odd rule).
bool inside(const std::vector<RoomPoint>& ring, RoomPoint p) {
    bool in = false;
    for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
        const RoomPoint a = ring[i], b = ring[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
    }
    return in;
}

void draw_obstacle(Dc& dc, const Offset& o, const Obstacle& ob) {
    const std::size_t n = ob.corners.size();
    if (n < 2) return;
    for (std::size_t i = 0; i < n; ++i) segment(dc, o, ob.corners[i], ob.corners[(i + 1) % n]);
}

// Each side's length beside its middle, outside the obstacle (which side is
// outside follows from the way round its corners run); else inside it, or
// farther out. A side against a wall keeps its length inside.
void label_obstacle(const DesignState& d, const Dc& dc, const Offset& o, const std::vector<RoomPoint>& floor,
                    const Obstacle& ob, LabelPlacer& labels) {
    const std::size_t n = ob.corners.size();
    if (n < 2) return;
    double twice_area = 0;
    for (std::size_t i = 0, j = n - 1; i < n; j = i++)
        twice_area += ob.corners[j].x * ob.corners[i].y - ob.corners[i].x * ob.corners[j].y;
    for (std::size_t i = 0; i < n; ++i) {
        const RoomPoint a = ob.corners[i], b = ob.corners[(i + 1) % n];
        const double length = std::hypot(b.x - a.x, b.y - a.y);
        if (length < 1) continue;
        const double ux = (b.x - a.x) / length, uy = (b.y - a.y) / length;
        RoomPoint out = twice_area > 0 ? RoomPoint{uy, -ux} : RoomPoint{-uy, ux};
        const RoomPoint mid{(a.x + b.x) / 2, (a.y + b.y) / 2};
        const std::string text = drawing_length_text(d, length);
        // A side against a wall is labelled inside the obstacle, clear of
        // the wall's own dimensions, never across the wall.
        if (!floor.empty() && !inside(floor, {mid.x + out.x * 3, mid.y + out.y * 3})) {
            const RoomPoint in{-out.x, -out.y};
            labels.add(text, kObstacleColor,
                       {beside(dc, o, text, mid, in, 6), beside(dc, o, text, mid, in, 22),
                        beside(dc, o, text, mid, in, 38)});
            continue;
        }
        labels.add(text, kObstacleColor,
                   {beside(dc, o, text, mid, out, 6), beside(dc, o, text, mid, {-out.x, -out.y}, 6),
                    beside(dc, o, text, mid, out, 22)});
    }
}

void draw_doorway(Dc& dc, const Offset& o, const std::vector<RoomPoint>& corners, const Doorway& w) {
    DoorwayFloor door;
    if (!doorway_floor(corners, w, door)) return;
    const DoorwayPlace& at = door.place;
    // The floor's rectangle into the opening: the width and the undercut each
    // side, the depth outwards.
    for (std::size_t i = 0; i < door.floor.size(); ++i)
        segment(dc, o, door.floor[i], door.floor[(i + 1) % door.floor.size()]);
    // The opening itself, between the jambs.
    segment(dc, o, at.from, {at.from.x + at.outward.x * w.depth, at.from.y + at.outward.y * w.depth});
    segment(dc, o, at.to, {at.to.x + at.outward.x * w.depth, at.to.y + at.outward.y * w.depth});
}

// The width inside the room beside the opening, clear of the wall's
// dimensions outside; farther in where the wall's own length stands there.
void label_doorway(const DesignState& d, const Dc& dc, const Offset& o, const std::vector<RoomPoint>& corners,
                   const Doorway& w, LabelPlacer& labels) {
    DoorwayFloor door;
    if (!doorway_floor(corners, w, door)) return;
    const DoorwayPlace& at = door.place;
    const RoomPoint mid{(at.from.x + at.to.x) / 2, (at.from.y + at.to.y) / 2};
    const RoomPoint in{-at.outward.x, -at.outward.y};
    const std::string text = drawing_length_text(d, w.width);
    labels.add(text, kDoorwayColor,
               {beside(dc, o, text, mid, in, 6), beside(dc, o, text, mid, in, 22), beside(dc, o, text, mid, in, 38)});
}

// At least a few pixels across, so that a pipe shows at any scale.
double pipe_radius(const Pipe& p) { return std::max(3.0, p.diameter / 2); }

void draw_pipe(Dc& dc, const Offset& o, const Pipe& p) {
    const double r = pipe_radius(p);
    constexpr int kSteps = 24;
    RoomPoint last{p.x + r, p.y};
    for (int k = 1; k <= kSteps; ++k) {
        const double t = 2 * std::numbers::pi * k / kSteps;
        const RoomPoint next{p.x + r * std::cos(t), p.y + r * std::sin(t)};
        segment(dc, o, last, next);
        last = next;
    }
    segment(dc, o, {p.x - r - 3, p.y}, {p.x + r + 3, p.y});
    segment(dc, o, {p.x, p.y - r - 3}, {p.x, p.y + r + 3});
}

// The diameter on the right, or on the left when another pipe stands where
// it would go (a radiator's two pipes side by side); else on the other side,
// above or below.
void label_pipe(const DesignState& d, const Dc& dc, const Offset& o, const std::vector<Pipe>& pipes, std::size_t i,
                LabelPlacer& labels) {
    const Pipe& p = pipes[i];
    const double r = pipe_radius(p);
    const std::string text = drawing_length_text(d, p.diameter);
    const double half = dc.text_extent(text).x / 2.0;
    double side = 1;
    for (std::size_t k = 0; k < pipes.size(); ++k)
        if (k != i && pipes[k].x > p.x && pipes[k].x - p.x < 2 * half + r + 12 && std::fabs(pipes[k].y - p.y) < 24)
            side = -1;
    const int top = o.py(p.y - r - 2);
    labels.add(text, kPipeColor,
               {{o.px(p.x + side * (r + 6 + half)), top},
                {o.px(p.x - side * (r + 6 + half)), top},
                {o.px(p.x), o.py(p.y - r - 6)},
                {o.px(p.x), o.py(p.y + r + 18)}});
}

std::vector<FeatureLabel> place_labels(const DesignState& d, const Dc& dc, const Offset& o,
                                       const std::vector<RoomPoint>& corners) {
    LabelPlacer labels(d, dc, o);
    for (const Obstacle& ob : d.room.obstacles) label_obstacle(d, dc, o, corners, ob, labels);
    for (const Doorway& w : d.room.doorways) label_doorway(d, dc, o, corners, w, labels);
    for (std::size_t i = 0; i < d.room.pipes.size(); ++i) label_pipe(d, dc, o, d.room.pipes, i, labels);
    return labels.take();
}

}  // namespace

std::vector<FeatureLabel> room_feature_labels(const DesignState& d, const Dc& dc, double scroll_x, double scroll_y) {
    if (d.room.empty()) return {};
    return place_labels(d, dc, {scroll_x, scroll_y}, room_corners(d));
}

void draw_room_features(const DesignState& d, ViewHost& host) {
    if (d.room.empty()) return;
    const Offset o{double(host.scroll_x()), double(host.scroll_y())};
    Dc dc(host.panel_surface());
    const std::vector<RoomPoint> corners = room_corners(d);
    dc.select_pen(Pen{kObstacleColor, 2});
    for (const Obstacle& ob : d.room.obstacles) draw_obstacle(dc, o, ob);
    dc.select_pen(Pen{kDoorwayColor, 1});
    for (const Doorway& w : d.room.doorways) draw_doorway(dc, o, corners, w);
    dc.select_pen(Pen{kPipeColor, 1});
    for (const Pipe& p : d.room.pipes) draw_pipe(dc, o, p);
    // The labels over all the lines, so that no feature's line strikes another's text.
    for (const FeatureLabel& l : place_labels(d, dc, o, corners)) {
        prepare_text(dc, l.color);
        dc.text_out(l.x, l.y, l.text);
    }
    host.panel_changed();
}

void draw_pending_obstacle(const DesignState&, ViewHost& host, const std::vector<RoomPoint>& corners, RoomPoint to,
                           bool band) {
    if (corners.empty()) return;
    const Offset o{double(host.scroll_x()), double(host.scroll_y())};
    Dc dc(host.panel_surface());
    dc.select_pen(Pen{kObstacleColor, 1});
    for (std::size_t i = 1; i < corners.size(); ++i) segment(dc, o, corners[i - 1], corners[i]);
    for (const RoomPoint& p : corners) dc.rectangle_outline(o.px(p.x) - 2, o.py(p.y) - 2, o.px(p.x) + 3, o.py(p.y) + 3);
    if (band) segment(dc, o, corners.back(), to);
    host.panel_changed();
}

}  // namespace plk
