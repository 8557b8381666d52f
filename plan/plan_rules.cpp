#include "plan/plan_rules.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace plk::plan {

namespace {

// The rules are judged on the plan as its cut list prints it, to a tenth of
// a millimetre: a length or a width as printed may fall this short of a rule
// and still meet it.
constexpr double kTolerance = 0.06;
// A distance between two printed positions (a joint offset, a rip read off a
// shape's corners) carries the rounding of both.
constexpr double kSpacing = 0.15;
// Pieces whose ends lie this close along the row (both printed to 0.1 mm)
// meet when they also share more than kAcross of their ends across it.
constexpr double kTouch = 0.15;
constexpr double kAcross = 0.15;
// A shape's corner lies on a piece's end when this close to it.
constexpr double kOnEnd = 0.06;
// Row and piece numbers listed in a warning before "…".
constexpr std::size_t kListed = 8;

double printed(double mm) { return std::round(mm * 10) / 10; }

// A piece in its row's frame, as printed: u along the row, v across.
struct Span {
    double lo = 0, hi = 0;  // along the row
    double c0 = 0, c1 = 0;  // across
    std::vector<Pt> shape;  // (u, v); empty for a whole rectangle
    const Piece* piece = nullptr;
};

Span span_of(const Piece& p, bool along_y) {
    Span s;
    s.piece = &p;
    s.lo = printed(along_y ? p.y0 : p.x0);
    s.hi = printed(along_y ? p.y1 : p.x1);
    s.c0 = printed(along_y ? p.x0 : p.y0);
    s.c1 = printed(along_y ? p.x1 : p.y1);
    for (const Pt& q : p.shape)
        s.shape.push_back(along_y ? Pt{printed(q.y), printed(q.x)} : Pt{printed(q.x), printed(q.y)});
    return s;
}

// The extent across the row of the span's end on the line u = at; false when
// the span has no straight end there (it tapers to a wall).
bool end_extent(const Span& s, double at, double& a, double& b) {
    if (s.shape.empty()) {
        a = s.c0;
        b = s.c1;
        return true;
    }
    bool any = false;
    for (std::size_t i = 0; i < s.shape.size(); ++i) {
        const Pt& p = s.shape[i];
        const Pt& q = s.shape[(i + 1) % s.shape.size()];
        if (std::fabs(p.x - at) > kOnEnd || std::fabs(q.x - at) > kOnEnd) continue;
        a = any ? std::min({a, p.y, q.y}) : std::min(p.y, q.y);
        b = any ? std::max({b, p.y, q.y}) : std::max(p.y, q.y);
        any = true;
    }
    return any;
}

// True when `b` follows `a` in its run: a joint between them.
bool joined(const Span& a, const Span& b) {
    if (std::fabs(b.lo - a.hi) > kTouch) return false;
    double a0, a1, b0, b1;
    if (!end_extent(a, a.hi, a0, a1) || !end_extent(b, b.lo, b0, b1)) return false;
    return std::min(a1, b1) - std::max(a0, b0) > kAcross;
}

// The narrowest rip of a piece: a whole rectangle is its printed width; a
// shape is read between neighbouring corners along the row, where both its
// sides run along the row. Infinity when no part is a rip.
double narrowest_rip(const Span& s) {
    if (s.shape.empty()) return printed(s.piece->width);
    std::vector<double> us;
    for (const Pt& q : s.shape) us.push_back(q.x);
    std::sort(us.begin(), us.end());
    us.erase(std::unique(us.begin(), us.end()), us.end());
    double best = INFINITY;
    struct Cross {
        double v;
        bool flat;
    };
    std::vector<Cross> cross;
    for (std::size_t k = 0; k + 1 < us.size(); ++k) {
        const double um = (us[k] + us[k + 1]) / 2;
        cross.clear();
        for (std::size_t i = 0; i < s.shape.size(); ++i) {
            const Pt& p = s.shape[i];
            const Pt& q = s.shape[(i + 1) % s.shape.size()];
            if (p.x == q.x || std::min(p.x, q.x) > um || std::max(p.x, q.x) < um) continue;
            cross.push_back({p.y + (um - p.x) * (q.y - p.y) / (q.x - p.x), p.y == q.y});
        }
        std::sort(cross.begin(), cross.end(), [](const Cross& a, const Cross& b) { return a.v < b.v; });
        for (std::size_t i = 0; i + 1 < cross.size(); i += 2)
            if (cross[i].flat && cross[i + 1].flat) best = std::min(best, cross[i + 1].v - cross[i].v);
    }
    return best;
}

bool too_narrow(const Span& s, double min_rip) {
    const double w = narrowest_rip(s);
    return w < min_rip - (s.shape.empty() ? kTolerance : kSpacing);
}

std::string list_numbers(const std::vector<int>& v, const char* mark) {
    std::string list;
    for (std::size_t k = 0; k < v.size() && k < kListed; ++k)
        list += (k ? ", " : "") + std::string(mark) + std::to_string(v[k]);
    if (v.size() > kListed) list += ", …";
    return list;
}

// True when some joint of `a` lies closer than `dist` to one of `b` (both sorted).
bool any_close(const std::vector<double>& a, const std::vector<double>& b, double dist) {
    std::size_t j = 0;
    for (double x : a) {
        while (j < b.size() && b[j] <= x - dist) ++j;
        if (j < b.size() && b[j] < x + dist) return true;
    }
    return false;
}

}  // namespace

std::vector<int> narrow_rows(const std::vector<Piece>& pieces, const Rules& rules, RowDirection direction) {
    std::set<int> rows;
    if (rules.min_rip <= 0) return {};
    const bool along_y = direction == RowDirection::Y;
    for (const Piece& p : pieces)
        if (!rows.count(p.row) && too_narrow(span_of(p, along_y), rules.min_rip)) rows.insert(p.row);
    return {rows.begin(), rows.end()};
}

std::vector<std::string> check_rules(const std::vector<Piece>& pieces, const Rules& rules, RowDirection direction,
                                     const LengthFormat& fmt) {
    const bool along_y = direction == RowDirection::Y;
    std::map<int, std::vector<Span>> rows;
    for (const Piece& p : pieces) rows[p.row].push_back(span_of(p, along_y));
    std::vector<int> short_pieces;
    std::map<int, std::vector<double>> joints;  // per row
    for (auto& [row, spans] : rows) {
        std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) {
            return a.lo < b.lo || (a.lo == b.lo && a.piece->number < b.piece->number);
        });
        // Runs: pieces that meet end to end, wall to wall.
        const std::size_t n = spans.size();
        std::vector<int> next(n, -1), prev(n, -1);
        for (std::size_t i = 0; i < n; ++i) {
            auto j = static_cast<std::size_t>(
                std::lower_bound(spans.begin(), spans.end(), spans[i].hi - kTouch,
                                 [](const Span& s, double v) { return s.lo < v; }) -
                spans.begin());
            for (; j < n && spans[j].lo <= spans[i].hi + kTouch; ++j)
                if (j != i && prev[j] < 0 && joined(spans[i], spans[j])) {
                    next[i] = static_cast<int>(j);
                    prev[j] = static_cast<int>(i);
                    break;
                }
        }
        for (std::size_t i = 0; i < n; ++i) {
            if (prev[i] >= 0 || next[i] < 0) continue;
            for (int k = static_cast<int>(i); k >= 0; k = next[static_cast<std::size_t>(k)]) {
                const Span& s = spans[static_cast<std::size_t>(k)];
                if (printed(s.piece->length) < rules.min_piece - kTolerance) short_pieces.push_back(s.piece->number);
                if (k != static_cast<int>(i)) joints[row].push_back(s.lo);
            }
        }
    }

    std::vector<std::string> out;
    if (!short_pieces.empty()) {
        std::sort(short_pieces.begin(), short_pieces.end());
        out.push_back(std::to_string(short_pieces.size()) + (short_pieces.size() == 1 ? " piece" : " pieces") +
                      " shorter than " + fmt(rules.min_piece) + " (" + list_numbers(short_pieces, "#") + ")");
    }
    for (auto& [row, js] : joints) std::sort(js.begin(), js.end());
    for (const auto& [row, js] : joints) {
        const auto next = joints.find(row + 1);
        if (next == joints.end()) continue;
        if (any_close(js, next->second, rules.min_offset - kSpacing))
            out.push_back("joints closer than " + fmt(rules.min_offset) + " between rows " + std::to_string(row) +
                          " and " + std::to_string(row + 1));
    }
    if (!rows.empty()) {
        const int first = rows.begin()->first, last = rows.rbegin()->first;
        std::vector<int> middle;
        bool first_narrow = false, last_narrow = false;
        for (int r : narrow_rows(pieces, rules, direction)) {
            if (r == first)
                first_narrow = true;
            else if (r == last)
                last_narrow = true;
            else
                middle.push_back(r);
        }
        if (first_narrow) out.push_back("first row narrower than " + fmt(rules.min_rip));
        if (middle.size() == 1)
            out.push_back("row " + std::to_string(middle[0]) + " narrower than " + fmt(rules.min_rip) +
                          " at a wall step");
        else if (!middle.empty())
            out.push_back("rows " + list_numbers(middle, "") + " narrower than " + fmt(rules.min_rip) +
                          " at wall steps");
        if (last_narrow) out.push_back("last row narrower than " + fmt(rules.min_rip));
    }
    return out;
}

}  // namespace plk::plan
