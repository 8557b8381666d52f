#include "plan/floor_geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace plk::plan::detail {

namespace {

// Lines are taken this far inside a strip, so that a line on a horizontal
// wall or on a strip edge never decides anything.
constexpr double kInside = 1e-6;
// Samples across a strip are at most this far apart; a floor passage
// narrower than that may show as two runs, which still cover it.
constexpr double kSampleStep = 4.0;
constexpr double kMinRun = 1.0;

// The x-interval of the points of line y closer than g to segment pq.
// The segment's capsule is convex, so this is one interval: the hull of
// the line's intersections with the two end disks and the band between.
bool capsule_on_line(const Pt& p, const Pt& q, double g, double y, double& lo, double& hi) {
    lo = std::numeric_limits<double>::infinity();
    hi = -lo;
    for (const Pt& c : {p, q}) {
        const double dy = y - c.y;
        if (std::fabs(dy) < g) {
            const double h = std::sqrt(g * g - dy * dy);
            lo = std::min(lo, c.x - h);
            hi = std::max(hi, c.x + h);
        }
    }
    const double dx = q.x - p.x, dy = q.y - p.y;
    const double len = std::hypot(dx, dy);
    if (len > 0) {
        const double nx = -dy / len * g, ny = dx / len * g;
        const Pt c[4] = {{p.x + nx, p.y + ny}, {q.x + nx, q.y + ny}, {q.x - nx, q.y - ny}, {p.x - nx, p.y - ny}};
        for (int i = 0; i < 4; ++i) {
            const Pt& a = c[i];
            const Pt& b = c[(i + 1) % 4];
            if ((a.y - y) * (b.y - y) > 0) continue;
            // A band side lying on the line adds both of its ends.
            if (a.y == b.y) {
                lo = std::min({lo, a.x, b.x});
                hi = std::max({hi, a.x, b.x});
                continue;
            }
            const double x = a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y);
            lo = std::min(lo, x);
            hi = std::max(hi, x);
        }
    }
    return lo < hi;
}

void add_line_crossing(const Pt& a, const Pt& na, const Pt& b, const Pt& nb, std::vector<double>& out) {
    // Lines a + t*na' and b + s*nb' where na', nb' are directions; here na and
    // nb are the directions and a, b points on the lines.
    const double den = na.x * nb.y - na.y * nb.x;
    if (std::fabs(den) < 1e-12) return;
    const double t = ((b.x - a.x) * nb.y - (b.y - a.y) * nb.x) / den;
    const double y = a.y + t * na.y;
    if (std::isfinite(y)) out.push_back(y);
}

}  // namespace

ShrunkFloor::ShrunkFloor(std::vector<Pt> outline, double gap) : pts_(std::move(outline)), gap_(gap) {
    const std::size_t n = pts_.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Pt& v = pts_[i];
        critical_.push_back(v.y);
        critical_.push_back(v.y - gap_);
        critical_.push_back(v.y + gap_);
        const Pt& w = pts_[(i + 1) % n];
        const double dx = w.x - v.x, dy = w.y - v.y;
        const double len = std::hypot(dx, dy);
        if (len <= 0) continue;
        const double ny = dx / len * gap_;
        for (double s : {-1.0, 1.0}) {
            critical_.push_back(v.y + s * ny);
            critical_.push_back(w.y + s * ny);
        }
        // Corners of the offset walls: the offset lines of this wall and the
        // next one, on either side.
        const Pt& u = pts_[(i + 2) % n];
        const double ex = u.x - w.x, ey = u.y - w.y;
        const double elen = std::hypot(ex, ey);
        if (elen <= 0) continue;
        const double nx = -dy / len * gap_, mx = -ey / elen * gap_, my = ex / elen * gap_;
        for (double s : {-1.0, 1.0})
            for (double t : {-1.0, 1.0})
                add_line_crossing({v.x + s * nx, v.y + s * ny}, {dx, dy}, {w.x + t * mx, w.y + t * my}, {ex, ey},
                                  critical_);
    }
    std::sort(critical_.begin(), critical_.end());
    critical_.erase(std::unique(critical_.begin(), critical_.end()), critical_.end());
}

std::vector<Interval> ShrunkFloor::on_line(double y) const {
    const std::size_t n = pts_.size();
    std::vector<double> xs;
    for (std::size_t i = 0; i < n; ++i) {
        const Pt& a = pts_[i];
        const Pt& b = pts_[(i + 1) % n];
        if ((a.y <= y) != (b.y <= y)) xs.push_back(a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y));
    }
    std::sort(xs.begin(), xs.end());
    std::vector<Interval> in;
    for (std::size_t i = 0; i + 1 < xs.size(); i += 2)
        if (xs[i + 1] > xs[i]) in.push_back({xs[i], xs[i + 1]});
    if (gap_ <= 0 || in.empty()) return in;

    std::vector<Interval> cut;
    for (std::size_t i = 0; i < n; ++i) {
        double lo, hi;
        if (capsule_on_line(pts_[i], pts_[(i + 1) % n], gap_, y, lo, hi)) cut.push_back({lo, hi});
    }
    std::sort(cut.begin(), cut.end());
    std::vector<Interval> out;
    std::size_t c = 0;
    for (Interval iv : in) {
        double x = iv.first;
        // Cuts are sorted by start; walk them over this interval.
        std::size_t k = c;
        while (k < cut.size() && cut[k].first < iv.second) {
            if (cut[k].second > x) {
                if (cut[k].first > x) out.push_back({x, cut[k].first});
                x = std::max(x, cut[k].second);
            }
            ++k;
        }
        if (x < iv.second) out.push_back({x, iv.second});
        // Earlier cuts may reach into the next interval; restart from the
        // first one that does.
        while (c < cut.size() && cut[c].second <= iv.second) ++c;
    }
    return out;
}

bool ShrunkFloor::y_extent(double& lo, double& hi) const {
    lo = std::numeric_limits<double>::infinity();
    hi = -lo;
    for (double c : critical_) {
        if (c < lo && !on_line(c + kInside).empty()) lo = c;
        if (c > hi && !on_line(c - kInside).empty()) hi = c;
    }
    return lo < hi;
}

std::vector<Interval> ShrunkFloor::strip_runs(double lo, double hi) const {
    const double a = lo + kInside, b = hi - kInside;
    std::vector<double> ys{a};
    if (b > a) {
        const int steps = std::max(1, static_cast<int>(std::ceil((b - a) / kSampleStep)));
        for (int i = 1; i < steps; ++i) ys.push_back(a + (b - a) * i / steps);
        ys.push_back(b);
        const auto first = std::upper_bound(critical_.begin(), critical_.end(), a);
        const auto last = std::lower_bound(critical_.begin(), critical_.end(), b);
        ys.insert(ys.end(), first, last);
        std::sort(ys.begin(), ys.end());
    }

    // Intervals of neighbouring lines that overlap belong to one piece of
    // floor; each piece of floor gives the run of its x-hull.
    std::vector<Interval> all;
    std::vector<int> parent;
    std::vector<std::size_t> prev_ids;
    auto find = [&](int i) {
        while (parent[static_cast<std::size_t>(i)] != i) {
            parent[static_cast<std::size_t>(i)] = parent[static_cast<std::size_t>(parent[static_cast<std::size_t>(i)])];
            i = parent[static_cast<std::size_t>(i)];
        }
        return i;
    };
    for (double y : ys) {
        const std::vector<Interval> line = on_line(y);
        std::vector<std::size_t> ids;
        std::size_t p = 0;
        for (const Interval& iv : line) {
            const std::size_t id = all.size();
            all.push_back(iv);
            parent.push_back(static_cast<int>(id));
            ids.push_back(id);
            while (p < prev_ids.size() && all[prev_ids[p]].second < iv.first) ++p;
            for (std::size_t q = p; q < prev_ids.size() && all[prev_ids[q]].first <= iv.second; ++q)
                parent[static_cast<std::size_t>(find(static_cast<int>(id)))] = find(static_cast<int>(prev_ids[q]));
        }
        prev_ids = std::move(ids);
    }
    std::vector<Interval> hull(all.size(), {std::numeric_limits<double>::infinity(),
                                            -std::numeric_limits<double>::infinity()});
    for (std::size_t i = 0; i < all.size(); ++i) {
        Interval& h = hull[static_cast<std::size_t>(find(static_cast<int>(i)))];
        h.first = std::min(h.first, all[i].first);
        h.second = std::max(h.second, all[i].second);
    }
    std::vector<Interval> runs;
    for (const Interval& h : hull)
        if (h.first < h.second) runs.push_back(h);
    std::sort(runs.begin(), runs.end());
    // Overlapping hulls would give overlapping pieces: one run covers both.
    // Runs closer than a millimetre would read as one on the cut list.
    std::vector<Interval> merged;
    for (const Interval& r : runs) {
        if (!merged.empty() && r.first < merged.back().second + kMinRun)
            merged.back().second = std::max(merged.back().second, r.second);
        else
            merged.push_back(r);
    }
    std::vector<Interval> out;
    for (const Interval& r : merged)
        if (r.second - r.first >= kMinRun) out.push_back(r);
    return out;
}

double ShrunkFloor::area(int steps) const {
    double lo, hi;
    if (!y_extent(lo, hi)) return 0;
    const double h = (hi - lo) / steps;
    double sum = 0;
    for (int i = 0; i < steps; ++i)
        for (const Interval& iv : on_line(lo + (i + 0.5) * h)) sum += iv.second - iv.first;
    return sum * h;
}

}  // namespace plk::plan::detail
