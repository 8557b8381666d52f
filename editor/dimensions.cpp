#include "editor/dimensions.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "design/outline.h"
#include "design/length_text.h"
#include "editor/outline_draw.h"
#include "helperlib/common.h"
#include "platform/dc.h"
#include "platform/numfmt.h"

namespace plk {

namespace {

void prepare_text(Dc& dc, Color c) {
    dc.set_text_color(c);
    dc.set_bk_mode(BkMode::Transparent);
    dc.set_text_align(TextAlign::CenterBaseline);
}

// A slash tick centred on (x, y).
void tick(Dc& dc, int x, int y) { line(dc, x + 3, y - 3, x - 3, y + 3); }

std::string length_text(const DesignState& d, double pixels) { return drawing_length_text(d, pixels); }
// A text drawn centred on x with its baseline on y.
struct Label {
    int x = 0, y = 0;
    std::string text;
};

PixelRect label_cell(const Dc& dc, const Label& l) { return text_cell(dc, l.x, l.y, l.text); }

// One segment's dimension line (when it is horizontal or vertical) and its
// length label (when it has a length), in panel pixels.
struct SegmentMarks {
    bool has_line = false;
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool has_label = false;
    Label label;
};

// Orientation picks the outer side of every segment: 2 when the first
// segment runs left, or runs right (or straight) and upwards.
int outline_orientation(const DesignState& d) {
    const OutlineSegment& first = d.segments[0];
    return (first.x2 < first.x1 || (first.x2 >= first.x1 && first.y1 > first.y2)) ? 2 : 1;
}

SegmentMarks segment_marks(const DesignState& d, const Dc& dc, const OutlineSegment& s, int o, double sx,
                           double sy) {
    SegmentMarks m;
    const int X1 = trunc_px(s.x1), Y1 = trunc_px(s.y1), X2 = trunc_px(s.x2), Y2 = trunc_px(s.y2);
    const double L = std::min(s.x1, s.x2) - sx;
    const double R = std::max(s.x1, s.x2) - sx;
    const double T = std::min(s.y1, s.y2) - sy;
    const double B = std::max(s.y1, s.y2) - sy;
    const bool horizontal = R != L && B == T;
    const bool vertical = R == L && B != T;

    bool above = false;
    if (horizontal) {
        above = (o == 1 && X1 < X2) || (o == 2 && X1 > X2);
        const int yd = above ? trunc_px(T - 10) : trunc_px(B + 10);
        m = {true, trunc_px(L), yd, trunc_px(R), yd, false, {}};
    } else if (vertical) {
        const bool left = (o == 1 && Y2 < Y1) || (o == 2 && Y2 > Y1);
        const int xd = left ? trunc_px(L - 10) : trunc_px(R + 10);
        m = {true, xd, trunc_px(T), xd, trunc_px(B), false, {}};
    }

    if (X1 != X2) {
        // The label's text is the wall's exact length, as typed or listed in
        // the wall table.
        const double D = horizontal ? R - L : cdistance(trunc_px(L), trunc_px(T), trunc_px(R), trunc_px(B));
        int x = trunc_px(L + D * 0.5);
        int y;
        std::string text = segment_length_text(d, s);
        if (horizontal) {
            // Above, the text stands clear over its line (at T - 10).
            y = above ? trunc_px(T - 14) : trunc_px(B + 25);
        } else {
            y = trunc_px(midpoint(T, B));
            const bool to_left = Y1 < Y2 || (Y1 == Y2 && o == 1);
            x += to_left ? -30 : 30;
            // The slanted wall must not strike its own text: the text keeps 4
            // pixels from where the wall crosses the text's rows.
            const Point e = dc.text_extent(text);
            const double ax = s.x1 - sx, ay = s.y1 - sy, bx = s.x2 - sx, by = s.y2 - sy;
            auto wall_x = [&](double row) { return ax + std::clamp((row - ay) / (by - ay), 0.0, 1.0) * (bx - ax); };
            const double x_top = wall_x(y - (e.y - e.y / 5)), x_bottom = wall_x(y + e.y / 5);
            if (to_left)
                x = std::min(x, trunc_px(std::min(x_top, x_bottom)) - 4 - (e.x + 1) / 2 - 1);
            else
                x = std::max(x, trunc_px(std::max(x_top, x_bottom)) + 4 + e.x / 2 + 1);
        }
        m.has_label = true;
        m.label = {x, y, std::move(text)};
    } else if (Y1 != Y2) {
        const int y = trunc_px(T + (B - T) * 0.5);
        // The text goes opposite the line for orientation 1, beside it for 2.
        const bool text_right = o == 1 ? Y2 < Y1 : !(Y2 > Y1);
        int x = text_right ? trunc_px(R + 20) : trunc_px(L - 20);
        std::string text = segment_length_text(d, s);
        const int width = dc.text_extent(text).x;
        if (vertical && (text_right == (m.x1 > trunc_px(R)))) {
            // Beside its own line, the text moves out so the line does not
            // strike it through.
            const int half = width / 2 + 4;
            x = text_right ? m.x1 + half : m.x1 - half;
        } else {
            // Away from its line, a wide text keeps 4 pixels from the wall.
            x = text_right ? std::max(x, trunc_px(R) + 4 + width / 2 + 1)
                           : std::min(x, trunc_px(L) - 4 - (width + 1) / 2 - 1);
        }
        m.has_label = true;
        m.label = {x, y, std::move(text)};
    }
    return m;
}

}  // namespace

bool overlaps(const PixelRect& a, const PixelRect& b) {
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

// The glyphs' descent is a fifth of the cell, as the text renderer splits it.
PixelRect text_cell(const Dc& dc, int x, int y, const std::string& text) {
    const Point e = dc.text_extent(text);
    const int descent = e.y / 5;
    return {x - e.x / 2 - 1, y - (e.y - descent), x + (e.x + 1) / 2 + 1, y + descent};
}

std::vector<PixelRect> segment_label_cells(const DesignState& d, const Dc& dc, double sx, double sy) {
    std::vector<PixelRect> cells;
    const int n = stored_segments(d);
    if (n < 1) return cells;
    const int o = outline_orientation(d);
    for (int i = 0; i < n; ++i) {
        const SegmentMarks m = segment_marks(d, dc, d.segments[i], o, sx, sy);
        if (m.has_label) cells.push_back(label_cell(dc, m.label));
    }
    return cells;
}

namespace {

// Pixels an overall dimension line covers: the 2-pixel line from a to b
// along one axis at `at` (with room for rounding), and the ticks at both ends.
std::vector<PixelRect> overall_line_footprint(bool horizontal, int at, int a, int b) {
    constexpr int kTick = 9;
    if (horizontal)
        return {{a - kTick, at - 2, b + kTick, at + 1}, {a - kTick, at - kTick, a + kTick, at + kTick},
                {b - kTick, at - kTick, b + kTick, at + kTick}};
    return {{at - 2, a - kTick, at + 1, b + kTick}, {at - kTick, a - kTick, at + kTick, a + kTick},
            {at - kTick, b - kTick, at + kTick, b + kTick}};
}

// The position of an overall dimension line that strikes no label: starting
// at `start`, it moves away from the outline (by `step` -1 or +1) past every
// label it would cross. Each label can push it once, so this ends.
int clear_of_labels(bool horizontal, int start, int step, int a, int b, const std::vector<PixelRect>& cells) {
    int at = start;
    for (std::size_t round = 0; round <= cells.size(); ++round) {
        bool moved = false;
        for (const PixelRect& c : cells) {
            for (const PixelRect& f : overall_line_footprint(horizontal, at, a, b)) {
                if (!overlaps(c, f)) continue;
                const int edge = horizontal ? (step < 0 ? c.top : c.bottom) : (step < 0 ? c.left : c.right);
                at = edge + step * 10;
                moved = true;
                break;
            }
        }
        if (!moved) break;
    }
    return at;
}

}  // namespace

// Metric drawings keep to millimetres throughout (no mix of "1140mm" and
// "4.877m"), English ones to feet and inches.
std::string drawing_length_text(const DesignState& d, double pixels) {
    const double feet = pixels_to_feet(d, pixels);
    if (d.unit_system == kMetric) return format_fixed(feet * 12 * 25.4, 0) + "mm";
    return format_length(d, feet);
}

void draw_overall_dimensions(DesignState& d, ViewHost& host) {
    const int n = stored_segments(d);
    if (n < 1) return;
    // The box starts empty rather than at fixed limits, so outlines that lie
    // beyond 10000 pixels or at negative coordinates (possible in a design
    // file) still get a box around them.
    const OutlineBox box = outline_box(d);
    double min_x = box.min_x, max_x = box.max_x, min_y = box.min_y, max_y = box.max_y;
    min_x -= host.scroll_x();
    max_x -= host.scroll_x();
    min_y -= host.scroll_y();
    max_y -= host.scroll_y();

    Dc dc(host.panel_surface());
    prepare_text(dc, kOverallDimensionColor);
    const double canvas_left = -host.scroll_x(), canvas_top = -host.scroll_y();
    const std::string width_text = max_x - min_x > 0 ? length_text(d, max_x - min_x) : std::string();
    const std::string height_text = max_y - min_y > 0 ? length_text(d, max_y - min_y) : std::string();
    const Point we = dc.text_extent(width_text), he = dc.text_extent(height_text);
    // Each text stands outside its line: the width 30 pixels over it, the
    // height 40 pixels left of it and never closer than 10.
    auto height_text_x = [&](int xh, bool right) {
        return right ? std::max(xh + 40, xh + 10 + he.x / 2) : std::min(xh - 40, xh - 10 - he.x / 2);
    };

    // The lines keep clear of the segment labels, so no label is struck
    // through: 20 pixels out from the outline, or farther out past the labels.
    // A line that would so leave the canvas's top or left edge, or whose text
    // would fall mostly off it, goes to the other side of the outline with
    // its text.
    const std::vector<PixelRect> cells = segment_label_cells(d, dc, host.scroll_x(), host.scroll_y());
    const int left = trunc_px(min_x), right = trunc_px(max_x), top = trunc_px(min_y), bottom = trunc_px(max_y);
    int yw = clear_of_labels(true, trunc_px(min_y - 20), -1, left, right, cells);
    const bool width_below = yw - 1 < canvas_top || (!width_text.empty() && yw - 30 - we.y / 2.0 < canvas_top);
    if (width_below) yw = clear_of_labels(true, trunc_px(max_y + 20), 1, left, right, cells);
    int xh = clear_of_labels(false, trunc_px(min_x - 20), -1, top, bottom, cells);
    const bool height_right = xh - 1 < canvas_left || (!height_text.empty() && height_text_x(xh, false) < canvas_left);
    if (height_right) xh = clear_of_labels(false, trunc_px(max_x + 20), 1, top, bottom, cells);

    dc.select_pen(Pen{kOverallDimensionColor, 2});
    line(dc, left, yw, right, yw);
    line(dc, trunc_px(min_x + 8), yw - 8, trunc_px(min_x - 8), yw + 8);
    line(dc, trunc_px(max_x + 8), yw - 8, trunc_px(max_x - 8), yw + 8);
    line(dc, xh, top, xh, bottom);
    line(dc, xh + 8, trunc_px(min_y - 8), xh - 8, trunc_px(min_y + 8));
    line(dc, xh + 8, trunc_px(max_y - 8), xh - 8, trunc_px(max_y + 8));

    if (!width_text.empty())
        dc.text_out(trunc_px(min_x + (max_x - min_x) * 0.5), width_below ? yw + 30 + we.y / 2 : yw - 30, width_text);
    if (!height_text.empty())
        dc.text_out(height_text_x(xh, height_right), trunc_px(min_y + (max_y - min_y) * 0.5), height_text);
    host.panel_changed();
}

void draw_segment_dimensions(DesignState& d, ViewHost& host) {
    const int n = stored_segments(d);
    if (n < 1) return;
    const double sx = host.scroll_x();
    const double sy = host.scroll_y();

    Dc dc(host.panel_surface());
    dc.select_pen(Pen{kSegmentDimensionColor, 1});
    prepare_text(dc, kSegmentDimensionColor);
    const int o = outline_orientation(d);
    for (int i = 0; i < n; ++i) {
        const SegmentMarks m = segment_marks(d, dc, d.segments[i], o, sx, sy);
        if (m.has_line) {
            line(dc, m.x1, m.y1, m.x2, m.y2);
            tick(dc, m.x1, m.y1);
            tick(dc, m.x2, m.y2);
        }
        if (m.has_label) dc.text_out(m.label.x, m.label.y, m.label.text);
    }
    host.panel_changed();
}

std::string segment_length_text(const DesignState& d, const OutlineSegment& s) {
    return length_text(d, std::hypot(s.x2 - s.x1, s.y2 - s.y1));
}

std::string drawing_size_text(DesignState& d, Point draw_start, Point p) {
    const Point a = snap_point(d, draw_start);
    const Point b = snap_point(d, p);
    const int w = std::abs(b.x - a.x);
    const int h = std::abs(b.y - a.y);
    return length_text(d, w) + " x " + length_text(d, h);
}

void show_drawing_size(DesignState& d, ViewHost& host, Point draw_start, Point p) {
    host.set_dimlabel_text(drawing_size_text(d, draw_start, p));
}

}  // namespace plk
