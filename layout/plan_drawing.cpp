#include "layout/plan_drawing.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "design/length_text.h"
#include "helperlib/common.h"
#include "layout/drawing_frame.h"
#include "layout/layout_check.h"
#include "layout/plan_inputs.h"
#include "plan/piece_shape.h"
#include "platform/dc.h"
#include "platform/region.h"

namespace plk {

namespace {

// Sides of the polygon a drilled hole is drawn as.
constexpr int kHoleSides = 24;

bool whole_board(const plan::Piece& p, const plan::Board& board) {
    return std::fabs(p.length - board.length) < 0.05 && std::fabs(p.width - board.width) < 0.05;
}

std::string piece_label(const DesignState& d, const plan::Piece& p, const plan::Board& board) {
    std::string text = "#" + std::to_string(p.number);
    if (whole_board(p, board)) return text;
    text += " Len: " + format_length(d, p.length / kMmPerFoot);
    // The tags link a piece to the offcut it comes from and the one it leaves.
    std::string tags;
    if (p.from != "new") tags = p.from;
    if (!p.offcut.empty()) tags += (tags.empty() ? "" : ", ") + p.offcut;
    if (!tags.empty()) text += " (" + tags + ")";
    return text;
}

}  // namespace

std::vector<Point> joined_rings(const std::vector<std::vector<Point>>& rings) {
    if (rings.empty()) return {};
    // The first ring, then each other one reached from its start by a bridge
    // along y = p0.y and down x = q0.x, and back the same way. Horizontal
    // edges count no crossing, and a vertical one gone over twice counts two:
    // the bridges leave the inside as it was.
    const Point p0 = rings[0].front();
    std::vector<Point> out = rings[0];
    out.push_back(p0);
    for (std::size_t i = 1; i < rings.size(); ++i) {
        const Point q0 = rings[i].front();
        const Point corner{q0.x, p0.y};
        out.push_back(corner);
        out.insert(out.end(), rings[i].begin(), rings[i].end());
        out.push_back(q0);
        out.push_back(corner);
        out.push_back(p0);
    }
    return out;
}

void draw_hole(Dc& dc, const DrawingFrame& f, const plan::Hole& h) {
    const double cx = f.x_mm(h.x), cy = f.y_mm(h.y);
    const double r = std::max(1.0, h.d / 2 / kMmPerFoot * f.scale);
    Point prev{static_cast<int>(cx + r), static_cast<int>(cy)};
    for (int k = 1; k <= kHoleSides; ++k) {
        const double a = 2 * std::numbers::pi * k / kHoleSides;
        const Point next{static_cast<int>(cx + r * std::cos(a)), static_cast<int>(cy + r * std::sin(a))};
        line(dc, prev.x, prev.y, next.x, next.y);
        prev = next;
    }
}

void draw_plan(const DesignState& d, const std::vector<plan::Piece>& pieces, const plan::Board& board,
               Bitmap& drawing, std::vector<LabelRecord>* log) {
    // A floor beyond the drawing's limits is refused before its drawing is made.
    const DrawingFrame f = d.segment_count >= 1 ? checked_layout(d).frame : drawing_frame(d);
    drawing = Bitmap(f.width, f.height, 32);
    drawing.fill(kWhite);
    auto px = [&f](const plan::Pt& p) { return Point{static_cast<int>(f.x_mm(p.x)), static_cast<int>(f.y_mm(p.y))}; };

    // The walls: the outline's, or for a room with obstacles or doorways the
    // floor's rings (the doorways' openings and the obstacles' sides).
    std::vector<std::vector<Point>> walls(1);
    for (const plan::Pt& p : outline_mm(d)) walls[0].push_back(px(p));
    const plan::FloorFeatures features = features_mm(d);
    const bool featured = !features.obstacles.empty() || !features.doorways.empty();
    if (featured && walls[0].size() >= 3) {
        std::vector<std::vector<Point>> rings;
        const plan::FloorShape floor(outline_mm(d), 0, features.obstacles, features.doorways);
        for (const plan::Polygon& r : floor.rings()) {
            std::vector<Point> ring;
            for (const plan::Pt& q : r) ring.push_back(px(q));
            if (ring.size() >= 3) rings.push_back(std::move(ring));
        }
        if (!rings.empty()) walls = std::move(rings);
    }

    Dc dc(drawing);
    // The boards, clipped to the floor so slanted cuts show at the wall.
    const Region clip(walls.size() == 1 ? walls[0] : joined_rings(walls));
    dc.set_clip(&clip);
    dc.select_pen(Pen{getdwgpencolor(), 1});
    for (const plan::Piece& p : pieces) {
        if (p.shape.empty()) {
            Box(dc, static_cast<int>(f.x_mm(p.x0)), static_cast<int>(f.y_mm(p.y0)), static_cast<int>(f.x_mm(p.x1)),
                static_cast<int>(f.y_mm(p.y1)));
            continue;
        }
        // A notched or angle-cut piece is drawn as the cut list gives it.
        for (std::size_t i = 0; i < p.shape.size(); ++i) {
            const Point a = px(p.shape[i]);
            const Point b = px(p.shape[(i + 1) % p.shape.size()]);
            line(dc, a.x, a.y, b.x, b.y);
        }
    }
    dc.set_clip(nullptr);
    // The holes drilled for pipes, as the cut list gives them.
    for (const plan::Piece& p : pieces)
        for (const plan::Hole& h : p.holes) draw_hole(dc, f, h);

    // The walls over them, pure red as in the classic drawing.
    dc.select_pen(Pen{kPureRed, 1});
    for (const std::vector<Point>& ring : walls)
        for (std::size_t i = 0; i < ring.size(); ++i) {
            const Point& a = ring[i];
            const Point& b = ring[(i + 1) % ring.size()];
            line(dc, a.x, a.y, b.x, b.y);
        }

    dc.set_text_color(kLabelColor);
    dc.set_text_align(TextAlign::CenterBaseline);
    dc.set_bk_mode(BkMode::Transparent);
    dc.select_font(kLabelFont);
    for (const plan::Piece& p : pieces) {
        int x = static_cast<int>(midpoint(f.x_mm(p.x0), f.x_mm(p.x1)));
        int y = static_cast<int>(midpoint(f.y_mm(p.y0), f.y_mm(p.y1)));
        if (featured && !p.shape.empty()) {
            // Round an obstacle the middle of a notched piece's box may lie off it.
            const plan::Pt at = label_point(p.shape);
            x = static_cast<int>(f.x_mm(at.x));
            y = static_cast<int>(f.y_mm(at.y));
        }
        const std::string text = piece_label(d, p, board);
        dc.text_out(x, y, text);
        if (log) log->push_back({x, y, text});
    }

    draw_footer(dc, f.bottom(), f.area_width);
}

}  // namespace plk
