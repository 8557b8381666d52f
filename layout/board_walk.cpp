#include "layout/board_walk.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "design/installer_settings.h"
#include "design/length_text.h"
#include "design/stagger.h"
#include "helperlib/common.h"
#include "layout/plan_inputs.h"

namespace plk {

namespace {

// The x up to which an edge counts as crossed in row y (x <= threshold), or
// false when the edge does not span the row. The product is taken in 64 bits
// so large coordinates cannot overflow; the division truncates towards zero.
bool edge_threshold(const Point& a, const Point& b, int y, long long& threshold) {
    if (a.y == b.y) return false;
    if (!(y > std::min(a.y, b.y) && y <= std::max(a.y, b.y))) return false;
    const long long xi = a.x + (static_cast<long long>(y) - a.y) * (static_cast<long long>(b.x) - a.x) /
                                   (static_cast<long long>(b.y) - a.y);
    threshold = std::min<long long>(std::max(a.x, b.x), xi);
    return true;
}

// True when another of the parts has a vertical edge at x: the two meet
// there, where the cell is cut across.
bool split_at(const std::vector<plan::Polygon>& parts, std::size_t self, double x) {
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i == self) continue;
        const plan::Polygon& o = parts[i];
        for (std::size_t j = 0; j < o.size(); ++j)
            if (o[j].x == x && o[(j + 1) % o.size()].x == x && o[j].y != o[(j + 1) % o.size()].y) return true;
    }
    return false;
}

// Even-odd inside test of a point against a polygon.
bool in_polygon(const plan::Polygon& poly, double x, double y) {
    bool in = false;
    for (std::size_t j = 0, n = poly.size(); j < n; ++j) {
        const plan::Pt& a = poly[j];
        const plan::Pt& b = poly[(j + 1) % n];
        if ((a.y > y) != (b.y > y) && x < a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y)) in = !in;
    }
    return in;
}

// Labels are formatted into a text of at most 255 characters.
std::string clip255(std::string s) {
    if (s.size() > 255) s.resize(255);
    return s;
}

}  // namespace

plan::Pt label_point(const plan::Polygon& shape) {
    if (shape.empty()) return {};
    double y0 = shape[0].y, y1 = y0, x0 = shape[0].x, x1 = x0;
    for (const plan::Pt& q : shape) {
        x0 = std::min(x0, q.x);
        x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y);
        y1 = std::max(y1, q.y);
    }
    // Eight heights, each half-way between two of the eighths, so none runs
    // along an edge; the widest stretch wins, the one nearest the middle on ties.
    plan::Pt best{(x0 + x1) / 2, (y0 + y1) / 2};
    double widest = -1;
    std::vector<double> xs;
    for (const int i : {3, 4, 2, 5, 1, 6, 0, 7}) {
        const double y = y0 + (y1 - y0) * (i + 0.5) / 8;
        xs.clear();
        for (std::size_t j = 0; j < shape.size(); ++j) {
            const plan::Pt& a = shape[j];
            const plan::Pt& b = shape[(j + 1) % shape.size()];
            if ((a.y <= y) == (b.y <= y)) continue;
            xs.push_back(a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y));
        }
        std::sort(xs.begin(), xs.end());
        for (std::size_t j = 0; j + 1 < xs.size(); j += 2)
            if (xs[j + 1] - xs[j] > widest + 1e-6) {
                widest = xs[j + 1] - xs[j];
                best = {(xs[j] + xs[j + 1]) / 2, y};
            }
    }
    return best;
}

bool insidepoly(const Point* points, int n, int x, int y) {
    int crossings = 0;
    for (int k = 1; k <= n; ++k) {
        long long t = 0;
        if (edge_threshold(points[k - 1], points[k % n], y, t) && x <= t) ++crossings;
    }
    return (crossings & 1) != 0;
}

bool insidepoly5(const Point* points, int n, int x, int y) {
    // All five are evaluated, as the walk's loose test is defined.
    const bool c = insidepoly(points, n, x, y);
    const bool a = insidepoly(points, n, x - 1, y - 1);
    const bool b = insidepoly(points, n, x + 1, y - 1);
    const bool e = insidepoly(points, n, x - 1, y + 1);
    const bool f = insidepoly(points, n, x + 1, y + 1);
    return c || a || b || e || f;
}

InsideMask::InsideMask(const Point* points, int n) : points_(points, points + std::max(n, 0)) {
    if (n <= 0) return;
    long long xmin = points[0].x, xmax = points[0].x, ymin = points[0].y, ymax = points[0].y;
    for (int i = 1; i < n; ++i) {
        xmin = std::min<long long>(xmin, points[i].x);
        xmax = std::max<long long>(xmax, points[i].x);
        ymin = std::min<long long>(ymin, points[i].y);
        ymax = std::max<long long>(ymax, points[i].y);
    }
    // The plain rule is false left of xmin (every spanning edge is crossed, and
    // a closed outline spans each row an even number of times), right of xmax
    // and outside rows ymin+1..ymax; the loose test widens that by one pixel.
    const long long w = xmax - xmin + 3;
    const long long h = ymax - ymin + 3;
    if (w * h > 64LL * 1024 * 1024) {
        fallback_ = true;  // a table that size is not worth it; ask the rule
        return;
    }
    x0_ = static_cast<int>(xmin - 1);
    y0_ = static_cast<int>(ymin - 1);
    w_ = static_cast<int>(w);
    h_ = static_cast<int>(h);

    // base[y][x] = insidepoly for the table's pixels, row by row: an edge is
    // crossed for every x up to its threshold, so the parity at x is the XOR of
    // the toggles at thresholds >= x.
    std::vector<std::uint8_t> base(static_cast<std::size_t>(w_) * static_cast<std::size_t>(h_), 0);
    std::vector<std::uint8_t> toggle(static_cast<std::size_t>(w_) + 1);
    for (int cy = 0; cy < h_; ++cy) {
        const int y = y0_ + cy;
        std::fill(toggle.begin(), toggle.end(), 0);
        bool any = false;
        for (int k = 1; k <= n; ++k) {
            long long t = 0;
            if (!edge_threshold(points[k - 1], points[k % n], y, t)) continue;
            if (t < x0_) continue;
            const long long cx = std::min<long long>(t - x0_, w_ - 1);
            toggle[static_cast<std::size_t>(cx)] ^= 1;
            any = true;
        }
        if (!any) continue;
        std::uint8_t* row = base.data() + static_cast<std::size_t>(cy) * static_cast<std::size_t>(w_);
        std::uint8_t parity = 0;
        for (int cx = w_ - 1; cx >= 0; --cx) {
            parity ^= toggle[static_cast<std::size_t>(cx)];
            row[cx] = parity;
        }
    }

    auto at = [&](int cx, int cy) -> std::uint8_t {
        if (cx < 0 || cy < 0 || cx >= w_ || cy >= h_) return 0;
        return base[static_cast<std::size_t>(cy) * static_cast<std::size_t>(w_) + static_cast<std::size_t>(cx)];
    };
    mask_.assign(base.size(), 0);
    for (int cy = 0; cy < h_; ++cy) {
        for (int cx = 0; cx < w_; ++cx) {
            mask_[static_cast<std::size_t>(cy) * static_cast<std::size_t>(w_) + static_cast<std::size_t>(cx)] =
                at(cx, cy) | at(cx - 1, cy - 1) | at(cx + 1, cy - 1) | at(cx - 1, cy + 1) | at(cx + 1, cy + 1);
        }
    }
}

bool nearlength(int a, int b) {
    return static_cast<long long>(a) >= static_cast<long long>(b) - 2 &&
           static_cast<long long>(a) <= static_cast<long long>(b) + 2;
}

void LeftoverTable::clear() {
    items_.clear();
    items_.reserve(kLeftoverTableSize);
    by_dir_[0].clear();
    by_dir_[1].clear();
}

int LeftoverTable::add(double length, std::int32_t direction) {
    const int index = count();
    items_.push_back({length, direction});
    if (direction == kLeft || direction == kRight) by_dir_[direction - 1].insert({length, index});
    return index;
}

int LeftoverTable::take(double needed, std::int32_t direction) {
    if (direction != kLeft && direction != kRight) return kNone;
    auto& set = by_dir_[direction - 1];
    // NaN never fits, as no comparison with it holds.
    if (std::isnan(needed)) return kNone;
    auto it = set.lower_bound({needed, -1});
    if (it == set.end()) return kNone;
    const int index = it->second;
    set.erase(it);
    // A taken record keeps its slot with length 0 (and can still match a
    // need of 0, as a record in use).
    items_[static_cast<std::size_t>(index)].length = 0;
    set.insert({0.0, index});
    return index;
}

BoardWalk::BoardWalk(const DesignState& d, Dc& dc, const WalkInput& in)
    : d_(d), dc_(dc), in_(in), mask_(in.points, in.n) {
    kerf_allowance_ = saw_cut_feet(saw_cut_mm(d));
    leftovers_.clear();
}

bool BoardWalk::inside5(int x, int y) const {
    return plain_ ? insidepoly5(in_.points, in_.n, x, y) : mask_.inside5(x, y);
}

int BoardWalk::takeleftover(double needed, std::int32_t direction) { return leftovers_.take(needed, direction); }

int BoardWalk::add_leftover(double length, std::int32_t direction) {
    const int k = leftovers_.add(length, direction);
    return k;
}

void BoardWalk::label(int x, int y, const std::string& text) {
    if (ghost_) {
        ghost_label(x, y, text);
        return;
    }
    dc_.text_out(x, y, text);
    if (log_) log_->push_back({x, y, text});
}

void BoardWalk::ghost_label(int x, int y, const std::string& text) {
    Bitmap& canvas = dc_.target();
    // The glyphs lie within the text's box; a font height round it is room
    // for any overhang.
    const Point ext = dc_.text_extent(text);
    const long long h = ext.y;
    const int x0 = static_cast<int>(std::max<long long>(0, x - ext.x / 2 - h));
    const int x1 = static_cast<int>(std::min<long long>(canvas.width(), x + ext.x / 2 + h + 1));
    const int y0 = static_cast<int>(std::max<long long>(0, y - 2 * h));
    const int y1 = static_cast<int>(std::min<long long>(canvas.height(), y + 2 * h));
    if (x0 >= x1 || y0 >= y1) return;
    std::vector<Color> before;
    before.reserve(static_cast<std::size_t>(x1 - x0) * static_cast<std::size_t>(y1 - y0));
    for (int yy = y0; yy < y1; ++yy)
        for (int xx = x0; xx < x1; ++xx) before.push_back(canvas.pixel32(xx, yy));
    dc_.text_out(x, y, text);
    std::size_t k = 0;
    for (int yy = y0; yy < y1; ++yy)
        for (int xx = x0; xx < x1; ++xx, ++k)
            if (before[k] != kPureRed) canvas.set_pixel32(xx, yy, before[k]);
}

bool BoardWalk::defer_split_cell() {
    if (!split_cells_ || !in_.walls_within || !cell_parts_) return false;
    if (cell_parts_(row_, cell_).size() < 2) return false;
    const std::pair<int, int> at{row_, cell_};
    if (split_cells_->empty() || split_cells_->back() != at) split_cells_->push_back(at);
    return true;
}

void BoardWalk::show_part(int row, const plan::Polygon& part, const std::string& text) {
    if (part.empty()) return;
    // Its edges along the row's top and bottom on the walk's row lines, where
    // nothing is drawn yet: the scan draws a cell's lines only as far as the
    // first wall, so a piece beyond it would run into the rows either side.
    Bitmap& canvas = dc_.target();
    const int top = in_.row_top(row), bottom = in_.row_top(row + 1);
    for (std::size_t j = 0; j < part.size(); ++j) {
        const plan::Pt& p = part[j];
        const plan::Pt& q = part[(j + 1) % part.size()];
        if (p.y != q.y) continue;
        const double y = frame_.y_mm(p.y);
        for (const int edge : {top, bottom}) {
            if (std::fabs(y - edge) > 1.5) continue;
            const double a = std::min(frame_.x_mm(p.x), frame_.x_mm(q.x));
            const double b = std::max(frame_.x_mm(p.x), frame_.x_mm(q.x));
            if (!(a >= 0 && b < canvas.width())) continue;
            for (int x = static_cast<int>(a); x <= static_cast<int>(b); ++x)
                if (canvas.contains(x, edge) && canvas.pixel32(x, edge) == kWhite)
                    canvas.set_pixel32(x, edge, in_.board_pen);
        }
    }
    const Font old_font = dc_.select_font(kLabelFont);
    dc_.set_text_color(kLabelColor);
    dc_.set_text_align(TextAlign::CenterBaseline);
    dc_.set_bk_mode(BkMode::Transparent);
    const plan::Pt at = label_point(part);
    label(static_cast<int>(frame_.x_mm(at.x)), static_cast<int>(frame_.y_mm(at.y)), clip255(text));
    dc_.select_font(old_font);
}

void BoardWalk::log_piece(WalkPiece p) {
    if (!pieces_) return;
    p.row = row_;
    p.cell = cell_;
    pieces_->push_back(p);
}

void BoardWalk::advance_progress(int n) {
    // floor(n * step) added to a bar whose range is 0..100.
    const double add = std::floor(static_cast<double>(n) * in_.progress_step);
    double pos = static_cast<double>(progress_) + (std::isfinite(add) ? add : 100.0);
    pos = std::clamp(pos, 0.0, 100.0);
    const int next = static_cast<int>(pos);
    if (next != progress_) {
        progress_ = next;
        if (progress_cb_) progress_cb_(progress_);
    }
}

void BoardWalk::full_cell(int left, int top, int right, int bottom, int& n) {
    full_cell(left, top, right, bottom, n, (right - left) / in_.scale);
}

void BoardWalk::full_cell(int left, int top, int right, int bottom, int& n, double length) {
    Box(dc_, left, top, right, bottom);
    const int i = takeleftover(length, kLeft);
    std::string text;
    char buf[300];
    if (i != kNone) {
        std::snprintf(buf, sizeof buf, "(lo)Len: %s (%s)", format_length(d_, length).c_str(),
                      leftover_tag(i).c_str());
        text = buf;
        log_piece({left, top, right, bottom, length, 0, i, -1});
    } else {
        ++n;
        if (right - left > in_.board_px / 2) {
            std::snprintf(buf, sizeof buf, "#%d", n);
            log_piece({left, top, right, bottom, length, n, -1, -1});
        } else {
            // A starter piece of at most half a board leaves half a board
            // (also after a one-third starter).
            const int k = add_leftover(d_.material.board_length / 24 - kerf_allowance_, kRight);
            std::snprintf(buf, sizeof buf, "#%d (%s)", n, leftover_tag(k).c_str());
            log_piece({left, top, right, bottom, length, n, -1, k});
        }
        text = buf;
    }
    label(static_cast<int>(midpoint(left, right)), static_cast<int>(midpoint(top, bottom)), clip255(text));
}

bool BoardWalk::floor_between_corners(int left, int top, int right, int bottom) const {
    // Only a wall that crosses the cell (or the pixel around it, which the
    // loose inside test reaches) can let floor in between outside corners.
    const double x0 = left - 1.0, y0 = top - 1.0, x1 = right + 1.0, y1 = bottom + 1.0;
    bool crossed = false;
    for (int k = 0; k < in_.n && !crossed; ++k) {
        const Point a = in_.points[k], b = in_.points[(k + 1) % in_.n];
        if (std::max(a.x, b.x) < x0 || std::min(a.x, b.x) > x1 || std::max(a.y, b.y) < y0 ||
            std::min(a.y, b.y) > y1)
            continue;
        // The wall's line separates the box's corners unless all lie on one side.
        const double dx = static_cast<double>(b.x) - a.x, dy = static_cast<double>(b.y) - a.y;
        int pos = 0, neg = 0;
        for (const double cx : {x0, x1})
            for (const double cy : {y0, y1}) {
                const double side = dx * (cy - a.y) - dy * (cx - a.x);
                pos += side >= 0;
                neg += side <= 0;
            }
        crossed = pos > 0 && neg > 0;
    }
    if (!crossed) return false;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            if (inside5(x, y)) return true;
    return false;
}

bool BoardWalk::floor_within(int left, int top, int right, int bottom) const {
    // The plain rule gives pixel (x, y) the floor between x - 1 and x and
    // between y - 1 and y, so the rectangle's own pixels are those right of
    // its left edge and below its top. Row by row, the rule's answer flips
    // just right of each edge's threshold: odd parity at x means inside.
    std::vector<long long> thresholds;
    for (int y = top + 1; y <= bottom; ++y) {
        thresholds.clear();
        for (int k = 1; k <= in_.n; ++k) {
            long long t = 0;
            if (edge_threshold(in_.points[k - 1], in_.points[k % in_.n], y, t)) thresholds.push_back(t);
        }
        std::sort(thresholds.begin(), thresholds.end());
        const long long x0 = static_cast<long long>(left) + 1, x1 = right;
        if (x0 > x1) return false;
        // Edges crossed at x0: thresholds >= x0.
        std::size_t i = static_cast<std::size_t>(std::lower_bound(thresholds.begin(), thresholds.end(), x0) -
                                                 thresholds.begin());
        std::size_t crossed = thresholds.size() - i;
        if (crossed % 2 == 1) return true;
        // Moving right past a threshold t (to x = t + 1, still within x1)
        // leaves that edge uncrossed.
        while (i < thresholds.size() && thresholds[i] < x1) {
            const long long t = thresholds[i];
            for (; i < thresholds.size() && thresholds[i] == t; ++i) --crossed;
            if (crossed % 2 == 1) return true;
        }
    }
    return false;
}

void BoardWalk::label_on_floor(int x, int y, const std::string& text) {
    const std::vector<plan::Polygon> parts = cell_parts_ ? cell_parts_(row_, cell_) : std::vector<plan::Polygon>{};
    // The point and the pixels two either side of it on one part's floor.
    auto on_part = [&](const plan::Polygon& part) {
        for (const auto& [dx, dy] : {std::pair{0, 0}, {-2, 0}, {2, 0}, {0, -2}, {0, 2}})
            if (!in_polygon(part, frame_.mm_x(x + dx), frame_.mm_y(y + dy))) return false;
        return true;
    };
    if (parts.empty() || std::any_of(parts.begin(), parts.end(), on_part)) {
        label(x, y, text);
        return;
    }
    // The point lies off the floor (on an obstacle beside the cut): the
    // label goes on the cell's largest part, in its widest floor half-way down.
    const plan::Polygon* best = &parts[0];
    for (const plan::Polygon& p : parts)
        if (plan::polygon_area(p) > plan::polygon_area(*best)) best = &p;
    const plan::Pt at = label_point(*best);
    label(static_cast<int>(frame_.x_mm(at.x)), static_cast<int>(frame_.y_mm(at.y)), text);
}

bool BoardWalk::wall_within(int left, int top, int right, int bottom) const {
    const Bitmap& canvas = dc_.target();
    for (int y = top + 1; y < bottom; ++y)
        for (int x = left + 1; x < right; ++x)
            if (canvas.contains(x, y) && canvas.pixel32(x, y) == kPureRed) return true;
    return false;
}

void BoardWalk::draw_cell_parts(int board, int left, int top, int right, int bottom) {
    if (!cell_parts_) return;
    const std::vector<plan::Polygon> parts = cell_parts_(row_, cell_);
    const bool split = defer_split_cell();
    Bitmap& canvas = dc_.target();
    // A pixel of a cut, in the board pen; the walls stay as they are, since
    // later scans look for them.
    auto mark = [&](int x, int y) {
        if (canvas.contains(x, y) && canvas.pixel32(x, y) != kPureRed) canvas.set_pixel32(x, y, in_.board_pen);
    };
    auto near = [](double v, int edge) { return std::fabs(v - edge) <= 1.5; };
    auto span = [](double a, double b, int lo, int hi, int& from, int& to) {
        from = std::max(lo, static_cast<int>(std::min(a, b)));
        to = std::min(hi, static_cast<int>(std::max(a, b)));
    };
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const plan::Polygon& part = parts[i];
        double x0 = 1e300, x1 = -1e300, y0 = 1e300, y1 = -1e300, mm0 = 1e300, mm1 = -1e300;
        for (std::size_t j = 0; j < part.size(); ++j) {
            const plan::Pt& p = part[j];
            const plan::Pt& q = part[(j + 1) % part.size()];
            const double ax = frame_.x_mm(p.x), ay = frame_.y_mm(p.y), bx = frame_.x_mm(q.x), by = frame_.y_mm(q.y);
            x0 = std::min(x0, ax);
            x1 = std::max(x1, ax);
            y0 = std::min(y0, ay);
            y1 = std::max(y1, ay);
            mm0 = std::min(mm0, p.x);
            mm1 = std::max(mm1, p.x);
            // The cuts are the part's edges along the cell's joints and the
            // row's edges; its other edges are walls, drawn already.
            int from = 0, to = 0;
            for (const int edge : {top, bottom}) {
                if (!near(ay, edge) || !near(by, edge)) continue;
                span(ax, bx, left, right, from, to);
                for (int x = from; x <= to; ++x) mark(x, edge);
            }
            for (const int edge : {left, right}) {
                if (!near(ax, edge) || !near(bx, edge)) continue;
                span(ay, by, top, bottom, from, to);
                for (int y = from; y <= to; ++y) mark(edge, y);
            }
            // A cell parted round an obstacle inside it is cut across where
            // two of its parts meet.
            if (in_.walls_within && p.x == q.x && split_at(parts, i, p.x)) {
                span(ay, by, top, bottom, from, to);
                for (int y = from; y <= to; ++y) mark(static_cast<int>(ax), y);
            }
        }
        if (i > 0) continue;  // one label a cell, as a cut cell has
        // The board's number, with the piece's length unless it is the whole board.
        const double length = (mm1 - mm0) / kMmPerFoot;
        char buf[300];
        if (std::fabs(length - d_.material.board_length / 12) * in_.scale < 1)
            std::snprintf(buf, sizeof buf, "#%d", board);
        else
            std::snprintf(buf, sizeof buf, "#%d Len: %s", board, format_length(d_, length).c_str());
        double lx = midpoint(x0, x1), ly = midpoint(y0, y1);
        if (in_.walls_within) {
            // Around an obstacle the middle of the part's box may lie off it.
            const plan::Pt at = label_point(part);
            lx = frame_.x_mm(at.x);
            ly = frame_.y_mm(at.y);
        }
        ghost_ = split;
        label(static_cast<int>(lx), static_cast<int>(ly), clip255(buf));
        ghost_ = false;
    }
}

int BoardWalk::cutpiece(int left, int top, int right, int bottom, int direction, int n, bool ul, bool bl,
                        bool ur, bool br) {
    int d = direction;
    if (d == kRight && !ul && !bl) d = kLeft;
    if (d == kLeft && !ur && !br) d = kRight;
    if (d == kLeft && ul && bl && ur && !br) d = kRight;
    const int start = d == kLeft ? right : left;
    const int other = d == kLeft ? left : right;
    const int step = d == kLeft ? -1 : 1;

    int top_hit_y = bottom, top_hit_x = left;
    int bottom_hit_y = top, bottom_hit_x = right;
    int cut = d == kLeft ? kNone : 0;

    Bitmap& canvas = dc_.target();
    for (int y = top; y <= bottom; ++y) {
        for (int x = start;; x += step) {
            if (!inside5(x, y)) break;
            const bool on = canvas.contains(x, y);
            const Color c = on ? canvas.pixel32(x, y) : kInvalidColor;
            if (c == kPureRed) {
                // A wall: paint it so the next scan does not find it again.
                canvas.set_pixel32(x, y, kBlack);
                if (y <= top_hit_y) {
                    top_hit_y = y;
                    top_hit_x = x;
                }
                if (y >= bottom_hit_y) {
                    bottom_hit_y = y;
                    bottom_hit_x = x;
                }
                cut = d == kRight ? std::max(cut, x) : std::min(cut, x);
            } else if (d == kRight) {
                if (x == left && on) canvas.set_pixel32(x, y, kBlack);
                if (x == right) {
                    cut = right;
                    if (on) canvas.set_pixel32(x, y, kBlack);
                }
            } else if (x == left) {
                cut = left;
                if (on) canvas.set_pixel32(x, y, kBlack);
            }
            if (x == other) break;
        }
    }

    if (d == kRight) {
        if (ul) top_hit_y = top;
        if (bl) bottom_hit_y = bottom;
    } else {
        if (ur) top_hit_y = top;
        if (br) bottom_hit_y = bottom;
    }
    if (cut == kNone) return kCutNoBoard;
    if (cut <= 0) {
        // The scan met no wall and never reached the far edge: the cell is
        // a whole board if floor lies in it beyond the loose test's fringe.
        if (!floor_within(left, top, right, bottom) || !cell_has_floor()) return kCutNoBoard;
        log_piece({left, top, right, bottom, (right - left) / in_.scale, n + 1, -1, -1});
        draw_cell_parts(n + 1, left, top, right, bottom);
        return kCutBoard;
    }

    const int lx = static_cast<int>(midpoint(start, cut));
    const int ly = static_cast<int>(midpoint(top_hit_y, bottom_hit_y));
    const int piece_px = d == kRight ? cut - left : right - cut;
    // The wall lies on the cell's own edge, or the scan ran along the loose
    // test's fringe of a wall just outside the cell: there is nothing to cut.
    if (piece_px <= 0 || !floor_within(std::min(start, cut), top, std::max(start, cut), bottom))
        return kCutNoBoard;
    const double piece = piece_px / in_.scale;
    const std::string len_text = format_length(d_, piece);
    // The piece's rectangle: from the cell's start to the wall.
    WalkPiece rec{std::min(start, cut), top, std::max(start, cut), bottom, piece, n + 1, -1, -1};
    if (piece <= 0.075) {  // counted, but too small to draw or keep
        if (!cell_has_floor()) return kCutNoBoard;
        log_piece(rec);
        defer_split_cell();  // the cell's other parts may be large enough to label
        return kCutBoard;
    }

    char buf[300];
    int result = kCutNoBoard;
    const int i = takeleftover(piece, kRight);
    if (i != kNone) {
        std::snprintf(buf, sizeof buf, "Len: %s (%s)", len_text.c_str(), leftover_tag(i).c_str());
        result = kCutNoBoard;
    }
    if (nearlength(in_.board_px, piece_px)) {
        // A whole board; a leftover taken above stays taken.
        std::snprintf(buf, sizeof buf, "# %d", n + 1);
        result = kCutBoard;
    } else if (i == kNone) {
        const int k = add_leftover(d_.material.board_length / 12 - piece - kerf_allowance_, d);
        std::snprintf(buf, sizeof buf, "#%d Len: %s (%s)", n + 1, len_text.c_str(), leftover_tag(k).c_str());
        result = kCutBoardWithOffcut;
        rec.leaves = k;
    }
    if (result == kCutNoBoard) {
        rec.board = 0;
        rec.from = i;
    }
    log_piece(rec);
    if (in_.walls_within) {
        ghost_ = defer_split_cell();
        label_on_floor(lx, ly, clip255(buf));
        ghost_ = false;
    } else {
        label(lx, ly, clip255(buf));
    }
    line(dc_, start, top_hit_y, top_hit_x, top_hit_y);
    line(dc_, start, bottom_hit_y, bottom_hit_x, bottom_hit_y);
    return result;
}

int BoardWalk::layboards() {
    const Pen old_pen = dc_.select_pen(Pen{in_.board_pen, 1});
    // Labels: centred on their point, baseline on it, in the label colour,
    // which stays set for the footer. A small font and a transparent
    // background, so no label paints over a wall that a later scan looks for.
    dc_.set_text_color(kLabelColor);
    dc_.set_text_align(TextAlign::CenterBaseline);
    dc_.set_bk_mode(BkMode::Transparent);
    const Font old_font = dc_.select_font(kLabelFont);

    int n = 0;
    StaggerSequence stagger(d_.style);
    // Rows and joints sit at the exact board positions, truncated to pixels;
    // the offsets are measured leftwards from start_x.
    const double board = in_.board_length_px();
    int row = 0;
    double right_offset = 0;
    double left_offset = board;  // the first row starts with a whole board
    int left = in_.joint_x(left_offset);
    int right = in_.start_x;
    int top = in_.row_top(0);
    int bottom = in_.row_top(1);
    // The row ends once a cell lies wholly left of the outline.
    const long long row_end = static_cast<long long>(in_.left_margin) - in_.board_px;

    row_ = 0;
    cell_ = 0;
    do {
        const bool ul = inside5(left, top);
        const bool bl = inside5(left, bottom);
        const bool ur = inside5(right, top);
        const bool br = inside5(right, bottom);
        advance_progress(n);
        if (ul && bl && ur && br && in_.walls_within && wall_within(left, top, right, bottom)) {
            // An obstacle or a doorway's jamb stands inside the cell: its
            // board is cut round it, drawn and labelled from the floor's parts.
            if (cell_has_floor()) {
                log_piece({left, top, right, bottom, (left_offset - right_offset) / in_.scale, n + 1, -1, -1});
                draw_cell_parts(n + 1, left, top, right, bottom);
                ++n;
            }
        } else if (ul && bl && ur && br) {
            full_cell(left, top, right, bottom, n, (left_offset - right_offset) / in_.scale);
        } else if (ul || bl || ur || br || floor_between_corners(left, top, right, bottom)) {
            // A cell with floor in it but every corner outside is cut like any
            // other: the scan measures what it finds, and it yields a board.
            const int r = cutpiece(left, top, right, bottom, kLeft, n, ul, bl, ur, br);
            if (r == kCutBoard || r == kCutBoardWithOffcut) ++n;
        }

        right = left;
        right_offset = left_offset;
        left_offset += board;
        left = in_.joint_x(left_offset);
        ++cell_;
        if (left < row_end) {
            ++row;
            row_ = row;
            cell_ = 0;
            top = in_.row_top(row);
            bottom = in_.row_top(row + 1);
            if (top >= in_.end_y) break;
            right_offset = 0;
            left_offset = stagger.next_exact(board);
            left = in_.joint_x(left_offset);
            right = in_.start_x;
        }
    } while (top < in_.end_y);

    dc_.select_font(old_font);
    dc_.select_pen(old_pen);
    return n;
}

}  // namespace plk
