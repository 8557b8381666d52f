// The row grid: strips across the floor, runs between walls along them, and
// each run's ways of splitting into a start piece, whole boards and an end
// piece under the minimum piece rule; the candidate grids and their quick
// estimates.
#include "plan/row_grid.h"

#include <cmath>
#include <cstdlib>
#include <limits>

namespace plk::plan {

using detail::clampd;
using detail::kEps;

std::pair<double, double> balance_rows(double height, double board_width, double min_rip) {
    const double W = board_width;
    if (height <= W + kEps) return {height, height};
    const int n = static_cast<int>(std::ceil(height / W - 1e-9));
    // With n rows (the fewest), first + last = S; with n + 1 rows S - W.
    for (int rows = n; rows <= n + 1; ++rows) {
        const double S = height - (rows - 2) * W;
        const double lo = std::max(S - W, min_rip), hi = std::min(W, S - min_rip);
        if (lo <= hi + kEps) {
            const double first = clampd(S * 0.5, lo, hi);
            return {first, S - first};
        }
    }
    // No grid meets the rip width: the fewest rows, as equal as they go.
    const double S = height - (n - 2) * W;
    return {S * 0.5, S * 0.5};
}

namespace detail {

namespace {

// Runs shorter than this are left out: no one lays them.
constexpr double kMinRun = 1.0;
// Rows thinner than this are not made: grid edges this close to the floor's
// first or last line move onto it.
constexpr double kMinRow = 0.1;
// A strip is cut no closer than this to its edges.
constexpr double kMinSplit = 0.2;
constexpr int kMaxSplitTries = 24;
constexpr int kMaxSplitDepth = 6;
// Cuts tried over a whole grid; a strip left uncut keeps its fold.
constexpr int kMaxSplitWork = 120;
// Candidate offsets closer than this (mm) are one grid.
constexpr double kSameOffset = 0.05;
// The estimate counts a rip narrow a little before the rule does on the
// printed plan (plan_rules.h), so that no grid it passes breaks the rule.
constexpr double kRipMargin = 0.01;
// Floor thinner than this across a strip is a sliver (see FloorShape::in_bands).
constexpr double kThin = 0.1;

// Every line across the polygon meets it once (no fold along x).
bool x_monotone(const Polygon& p) {
    int changes = 0, first = 0, prev = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const double dx = p[(i + 1) % p.size()].x - p[i].x;
        const int s = dx > 0 ? 1 : dx < 0 ? -1 : 0;
        if (s == 0) continue;
        if (first == 0) first = s;
        if (prev != 0 && s != prev) ++changes;
        prev = s;
    }
    if (prev != 0 && prev != first) ++changes;
    return changes <= 2;
}

bool lanes_ok(const std::vector<FloorPart>& parts) {
    for (const FloorPart& p : parts)
        if (!p.holes.empty() || !x_monotone(p.outline)) return false;
    return true;
}

using Band = std::pair<Interval, std::vector<FloorPart>>;

// Cuts a strip whose floor folds back along x (a wall juts into it from the
// side, or a hole) at the corner nearest its middle that leaves both halves
// without a fold; failing that, at the middle corner, and looks again.
void split_band(Interval band, std::vector<FloorPart> parts, std::vector<Band>& out, int depth, int& tries_left) {
    if (lanes_ok(parts) || depth >= kMaxSplitDepth || tries_left <= 0) {
        out.push_back({band, std::move(parts)});
        return;
    }
    std::vector<double> ys;
    auto take = [&](const Polygon& poly) {
        for (const Pt& q : poly)
            if (q.y > band.first + kMinSplit && q.y < band.second - kMinSplit) ys.push_back(q.y);
    };
    for (const FloorPart& p : parts) {
        take(p.outline);
        for (const Polygon& h : p.holes) take(h);
    }
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
    if (ys.empty()) {
        out.push_back({band, std::move(parts)});
        return;
    }
    const double mid = (band.first + band.second) / 2;
    std::stable_sort(ys.begin(), ys.end(), [&](double a, double b) { return std::fabs(a - mid) < std::fabs(b - mid); });
    const int tries = std::min({static_cast<int>(ys.size()), kMaxSplitTries, tries_left});
    for (int k = 0; k < tries; ++k) {
        --tries_left;
        const double y = ys[static_cast<std::size_t>(k)];
        std::vector<std::vector<FloorPart>> sub = parts_in_bands(parts, {{band.first, y}, {y, band.second}});
        if (lanes_ok(sub[0]) && lanes_ok(sub[1])) {
            out.push_back({{band.first, y}, std::move(sub[0])});
            out.push_back({{y, band.second}, std::move(sub[1])});
            return;
        }
    }
    const double y = ys[0];
    std::vector<std::vector<FloorPart>> sub = parts_in_bands(parts, {{band.first, y}, {y, band.second}});
    split_band({band.first, y}, std::move(sub[0]), out, depth + 1, tries_left);
    split_band({y, band.second}, std::move(sub[1]), out, depth + 1, tries_left);
}

// The x-ranges of the polygon's edges that lie on the line y, merged.
std::vector<Interval> edges_on(const Polygon& p, double y) {
    std::vector<Interval> out;
    constexpr double kOn = 6e-4;  // the polygon is rounded to micrometres
    for (std::size_t i = 0; i < p.size(); ++i) {
        const Pt& a = p[i];
        const Pt& b = p[(i + 1) % p.size()];
        if (std::fabs(a.y - y) < kOn && std::fabs(b.y - y) < kOn && a.x != b.x)
            out.push_back({std::min(a.x, b.x), std::max(a.x, b.x)});
    }
    std::sort(out.begin(), out.end());
    std::vector<Interval> merged;
    for (const Interval& iv : out) {
        if (!merged.empty() && iv.first <= merged.back().second + kEps)
            merged.back().second = std::max(merged.back().second, iv.second);
        else
            merged.push_back(iv);
    }
    return merged;
}

// Where the run's floor reaches both strip edges: it fills the strip there.
std::vector<Interval> full_ranges(const Polygon& p, double y0, double y1) {
    const std::vector<Interval> top = edges_on(p, y0), bottom = edges_on(p, y1);
    std::vector<Interval> out;
    std::size_t i = 0, j = 0;
    while (i < top.size() && j < bottom.size()) {
        const double lo = std::max(top[i].first, bottom[j].first), hi = std::min(top[i].second, bottom[j].second);
        if (hi > lo) out.push_back({lo, hi});
        if (top[i].second < bottom[j].second)
            ++i;
        else
            ++j;
    }
    return out;
}

std::vector<double> balanced_edges(double lo, double hi, double W, double min_rip) {
    const auto [first, last] = balance_rows(hi - lo, W, min_rip);
    std::vector<double> edges{lo};
    double y = lo + first;
    if (hi - lo > first + kEps) {
        edges.push_back(y);
        const int middle = static_cast<int>(std::llround((hi - lo - first - last) / W));
        for (int i = 0; i < middle; ++i) {
            y += W;
            edges.push_back(y);
        }
    }
    edges.push_back(hi);
    return edges;
}

// Edges at lo + r + k * W, with the floor's first and last line. No row is
// wider than W; one thinner than kMinRow holds only a sliver, which no piece
// covers.
std::vector<double> offset_edges(double lo, double hi, double W, double r) {
    std::vector<double> edges{lo};
    for (int k = 0;; ++k) {
        const double e = lo + r + k * W;
        if (e <= lo + kEps) continue;
        if (e >= hi - kEps) break;
        edges.push_back(e);
    }
    edges.push_back(hi);
    return edges;
}

// The u in [0, 1] where f0 + (f1 - f0) u <= c, as [a, b]; empty when a > b.
Interval below(double f0, double f1, double c) {
    if (f0 <= c && f1 <= c) return {0, 1};
    if (f0 > c && f1 > c) return {1, 0};
    const double u = (c - f0) / (f1 - f0);
    return f0 <= c ? Interval{0, u} : Interval{u, 1};
}

// The start pieces of `o` (a run from s, boards B long) whose joints keep
// out of the open x-ranges `zones`, as options of their own; none when every
// start piece puts a joint in one.
std::vector<RunOption> avoiding(const RunOption& o, double s, double B, const std::vector<Interval>& zones) {
    // The start lengths a that put a joint s + a + j * B inside a zone.
    std::vector<Interval> banned;
    for (int j = 0; j <= o.k; ++j)
        for (const Interval& z : zones) {
            const double lo = z.first - s - j * B, hi = z.second - s - j * B;
            if (hi > o.lo && lo < o.hi) banned.push_back({lo, hi});
        }
    if (banned.empty()) return {o};
    std::sort(banned.begin(), banned.end());
    std::vector<RunOption> out;
    double from = o.lo;
    for (const Interval& b : banned) {
        if (b.first > from) {
            RunOption part = o;
            part.lo = from;
            part.hi = std::min(o.hi, b.first);
            out.push_back(part);
        }
        from = std::max(from, b.second);
        if (from > o.hi) break;
    }
    if (from <= o.hi) {
        RunOption part = o;
        part.lo = from;
        out.push_back(part);
    }
    return out;
}

// Narrows the run's options to the start pieces that keep its joints clear
// of the pipes near its strip, where they leave any.
void keep_joints_off_pipes(Run& run, Interval strip, double B, const std::vector<FloorPipe>& pipes) {
    std::vector<Interval> zones;
    for (const FloorPipe& p : pipes) {
        const double reach = p.diameter / 2 + kPipeJointClearance;
        // How far the pipe's centre lies off the strip, across it.
        const double dy = p.y < strip.first ? strip.first - p.y : p.y > strip.second ? p.y - strip.second : 0.0;
        if (dy >= reach) continue;
        const double half = std::sqrt(reach * reach - dy * dy);
        if (p.x + half <= run.s || p.x - half >= run.e) continue;
        zones.push_back({p.x - half, p.x + half});
    }
    if (zones.empty()) return;
    std::vector<RunOption> opts;
    for (const RunOption& o : run.opts)
        for (RunOption& part : avoiding(o, run.s, B, zones)) opts.push_back(part);
    // A run that cannot keep clear of them is laid as it would be without.
    if (!opts.empty()) run.opts = std::move(opts);
}

}  // namespace

GridEdges balanced_grid(const FloorShape& floor, const Board& board, const Rules& rules) {
    GridEdges bal;
    double x0, lo, x1, hi;
    if (!floor.bounds(x0, lo, x1, hi)) return bal;
    bal.edges = balanced_edges(lo, hi, board.width, rules.min_rip);
    return bal;
}

std::vector<GridEdges> grid_candidates(const FloorShape& floor, const Board& board, const Rules& rules) {
    std::vector<GridEdges> out;
    double x0, lo, x1, hi;
    if (!floor.bounds(x0, lo, x1, hi)) return out;
    const double W = board.width;
    const GridEdges bal = balanced_grid(floor, board, rules);
    out.push_back(bal);
    if (hi - lo <= W + kEps) return out;

    // Offsets (from lo, modulo W) that put a row edge on a wall running along
    // the rows, or a rip width (and a little) to either side of it.
    std::vector<double> seeds = floor.flat_ys(kMinRun);
    seeds.push_back(lo);
    seeds.push_back(hi);
    const double shift = rules.min_rip + 0.5;
    std::vector<double> rs;
    for (double f : seeds)
        for (double d : {0.0, shift, -shift}) {
            double r = std::fmod(f + d - lo, W);
            if (r < 0) r += W;
            auto snap = [&](double v) { return v < kMinRow || v > W - kMinRow ? 0.0 : v; };
            r = snap(r);
            // A last row thinner than kMinRow: move the grid onto the last line.
            const double tail = std::fmod(hi - lo - r, W);
            if (tail > 0 && tail < kMinRow) r = snap(std::fmod(r + tail, W));
            rs.push_back(r);
        }
    std::sort(rs.begin(), rs.end());
    std::vector<double> kept;
    for (double r : rs)
        if (kept.empty() || r - kept.back() > kSameOffset) kept.push_back(r);
    for (double r : kept) {
        GridEdges g;
        g.edges = offset_edges(lo, hi, W, r);
        bool same = g.edges.size() == bal.edges.size();
        for (std::size_t i = 0; same && i < g.edges.size(); ++i)
            same = std::fabs(g.edges[i] - bal.edges[i]) <= kSameOffset;
        if (!same) out.push_back(std::move(g));
    }
    return out;
}

GridEstimator::GridEstimator(const FloorShape& floor, const Board& board, const Rules& rules)
    : board_(board), rules_(rules) {
    const std::vector<Polygon> rings = floor.rings();
    std::vector<double> xs;
    for (const Polygon& r : rings)
        for (const Pt& q : r) xs.push_back(q.x);
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    struct Cross {
        double ym, ya, yb;
        bool flat;
    };
    std::vector<Cross> cross;
    for (std::size_t s = 0; s + 1 < xs.size(); ++s) {
        const double xa = xs[s], xb = xs[s + 1], xm = (xa + xb) / 2;
        cross.clear();
        for (const Polygon& r : rings)
            for (std::size_t i = 0; i < r.size(); ++i) {
                const Pt& p = r[i];
                const Pt& q = r[(i + 1) % r.size()];
                if (std::min(p.x, q.x) > xm || std::max(p.x, q.x) < xm || p.x == q.x) continue;
                auto at = [&](double x) { return p.y + (x - p.x) * (q.y - p.y) / (q.x - p.x); };
                cross.push_back({at(xm), at(xa), at(xb), p.y == q.y});
            }
        std::sort(cross.begin(), cross.end(), [](const Cross& a, const Cross& b) { return a.ym < b.ym; });
        for (std::size_t i = 0; i + 1 < cross.size(); i += 2) {
            Cell c;
            c.xa = xa;
            c.xb = xb;
            c.t0 = cross[i].ya;
            c.t1 = cross[i].yb;
            c.top_flat = cross[i].flat;
            c.b0 = cross[i + 1].ya;
            c.b1 = cross[i + 1].yb;
            c.bottom_flat = cross[i + 1].flat;
            cells_.push_back(c);
        }
    }
}

GridEstimate GridEstimator::estimate(const GridEdges& grid) const {
    GridEstimate est;
    const std::vector<double>& edges = grid.edges;
    if (edges.size() < 2) return est;
    const std::size_t bands = edges.size() - 1;
    std::vector<char> narrow(bands, 0), used(bands, 0);
    double length = 0;
    for (const Cell& c : cells_) {
        const double ymin = std::min(c.t0, c.t1), ymax = std::max(c.b0, c.b1);
        std::size_t k = static_cast<std::size_t>(std::upper_bound(edges.begin(), edges.end(), ymin) - edges.begin());
        k = k == 0 ? 0 : k - 1;
        for (; k < bands && edges[k] < ymax; ++k) {
            const double y0 = edges[k], y1 = edges[k + 1];
            const double th0 = std::min(c.b0, y1) - std::max(c.t0, y0), th1 = std::min(c.b1, y1) - std::max(c.t1, y0);
            const double thm = std::min((c.b0 + c.b1) / 2, y1) - std::max((c.t0 + c.t1) / 2, y0);
            if (std::max({th0, th1, thm}) <= kThin) continue;
            length += c.xb - c.xa;
            used[k] = 1;
            const bool full = c.t0 <= y0 && c.t1 <= y0 && c.b0 >= y1 && c.b1 >= y1;
            if (!full) ++est.notches;
            // Where both sides of the strip's floor run along the rows, its
            // width is a rip.
            Interval top, bottom;
            double tv, bv;
            if (c.top_flat) {
                top = {0, 1};
                tv = std::max(c.t0, y0);
            } else {
                top = below(c.t0, c.t1, y0);
                tv = y0;
            }
            if (c.bottom_flat) {
                bottom = {0, 1};
                bv = std::min(c.b0, y1);
            } else {
                bottom = below(-c.b0, -c.b1, -y1);
                bv = y1;
            }
            const double u0 = std::max(top.first, bottom.first), u1 = std::min(top.second, bottom.second);
            if (u1 >= u0 && (u1 > u0 || (c.top_flat && c.bottom_flat))) {
                const double w = bv - tv;
                if (w > kThin && w < rules_.min_rip + kRipMargin) narrow[k] = 1;
            }
        }
    }
    for (char n : narrow) est.narrow_rows += n;
    est.boards = static_cast<int>(std::llround(length / board_.length));
    est.pieces = length / board_.length;
    for (char u : used) est.pieces += u;
    est.edge_rows = std::min(edges[1] - edges[0], edges[bands] - edges[bands - 1]);
    return est;
}

RowGrid build_row_grid(const FloorShape& floor, const GridEdges& grid, const Board& board, const Rules& rules,
                       const std::vector<FloorPipe>& pipes) {
    RowGrid out;
    if (grid.edges.size() < 2) return out;
    std::vector<Interval> bands;
    for (std::size_t i = 0; i + 1 < grid.edges.size(); ++i) bands.push_back({grid.edges[i], grid.edges[i + 1]});
    std::vector<std::vector<FloorPart>> parts = floor.in_bands(bands);
    std::vector<Band> rows;
    int tries_left = kMaxSplitWork;
    for (std::size_t i = 0; i < bands.size(); ++i) split_band(bands[i], std::move(parts[i]), rows, 0, tries_left);

    const double B = board.length;
    const double min_cut = std::max(rules.min_piece, kMinCut);
    std::vector<std::size_t> row_start;  // first run of each strip
    for (Band& band : rows) {
        std::vector<Run> row_runs;
        for (FloorPart& part : band.second) {
            Run run;
            run.s = std::numeric_limits<double>::infinity();
            run.e = -run.s;
            for (const Pt& q : part.outline) {
                run.s = std::min(run.s, q.x);
                run.e = std::max(run.e, q.x);
            }
            if (run.e - run.s < kMinRun) continue;
            run.floor = std::move(part.outline);
            run.full = full_ranges(run.floor, band.first.first, band.first.second);
            row_runs.push_back(std::move(run));
        }
        if (row_runs.empty()) continue;
        std::stable_sort(row_runs.begin(), row_runs.end(),
                         [](const Run& a, const Run& b) { return a.s < b.s || (a.s == b.s && a.e < b.e); });
        const int r = static_cast<int>(out.strips.size());
        out.strips.push_back({band.first.first, band.first.second});
        row_start.push_back(out.runs.size());
        for (Run& run : row_runs) {
            run.row = r;
            const double L = run.e - run.s;
            run.single = L <= B + kEps;
            if (!run.single) {
                const int q = static_cast<int>(std::floor(L / B));
                for (int k = q; k >= std::max(0, q - 1); --k) {
                    RunOption o;
                    o.k = k;
                    o.rem = L - k * B;
                    // A run of whole boards only: a whole start and no end piece.
                    if (k == q - 1 && std::fabs(L - q * B) < kEps) {
                        RunOption whole = o;
                        whole.rem = B;
                        whole.lo = whole.hi = B;
                        run.opts.push_back(whole);
                    }
                    o.lo = std::max(min_cut, o.rem - B);
                    o.hi = std::min(B, o.rem - min_cut);
                    if (o.lo <= o.hi + kEps) {
                        o.hi = std::max(o.hi, o.lo);
                        run.opts.push_back(o);
                    }
                }
                // Cannot happen while min_piece <= B / 2; one piece is safer than none.
                if (run.opts.empty()) {
                    RunOption o;
                    o.k = q;
                    o.rem = L - q * B;
                    o.lo = o.hi = std::min(B, o.rem);
                    run.opts.push_back(o);
                }
                if (!pipes.empty()) keep_joints_off_pipes(run, band.first, B, pipes);
            }
            out.runs.push_back(std::move(run));
        }
    }
    row_start.push_back(out.runs.size());
    // Runs of rows one and two apart that overlap along the rows.
    const std::size_t nrows = out.strips.size();
    for (std::size_t r = 0; r < nrows; ++r)
        for (std::size_t d = 1; d <= 2 && r + d < nrows; ++d)
            for (std::size_t i = row_start[r]; i < row_start[r + 1]; ++i)
                for (std::size_t j = row_start[r + d]; j < row_start[r + d + 1]; ++j) {
                    Run& a = out.runs[i];
                    Run& b = out.runs[j];
                    if (a.s >= b.e || b.s >= a.e) continue;
                    (d == 1 ? a.hard : a.soft).push_back(static_cast<int>(j));
                    (d == 1 ? b.hard : b.soft).push_back(static_cast<int>(i));
                }
    for (Run& r : out.runs) {
        std::sort(r.hard.begin(), r.hard.end());
        std::sort(r.soft.begin(), r.soft.end());
    }
    return out;
}

}  // namespace detail
}  // namespace plk::plan
