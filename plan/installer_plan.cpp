// The installer plan put together: checks the input, lays the outline's row
// grid in one or both directions, has the search choose the runs' pieces and
// the board assignment cut them, keeps the better grid and direction, and
// adds the spare allowance, the floor area and the rule warnings. Also the
// bounds no plan can beat.
#include "plan/installer_plan.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <map>
#include <span>
#include <string>
#include <tuple>
#include <utility>

#include "plan/board_assignment.h"
#include "plan/piece_shape.h"
#include "plan/plan_rules.h"
#include "plan/plan_search.h"
#include "plan/row_grid.h"
#include "platform/error.h"

namespace plk::plan {

using detail::AssignedBoards;
using detail::clampd;
using detail::GridEdges;
using detail::GridEstimate;
using detail::kEps;
using detail::Run;
using detail::RowGrid;
using detail::RunOption;

namespace {

// Grids planned per direction: the balanced one and at most this many more
// that the quick estimate ranks above it; a short search with this share of
// the work picks the one that gets the full search.
constexpr std::size_t kOtherGrids = 2;
constexpr double kScreenShare = 0.3;

struct Oriented {
    AssignedBoards built;
    bool ok = false;
    int narrow = 0;        // rows with a rip narrower than the rule
    int hard = 0;          // joint pairs of touching rows too close
    int notched = 0;       // pieces with a shape
    long edge_rows = 0;    // the narrower of the first and last row, 0.1 mm
    int bound = 0;         // fewest boards on the grids weighed (grid_bound)
    // Fewest boards on the grids weighed where a plan can keep the rip rule
    // (see keeps_rip); larger than any count when there is none.
    int keep_bound = std::numeric_limits<int>::max();
};

// The order of plans of one floor: fewest rows too narrow, then fewest
// joints too close, fewest boards, fewest notched pieces, widest edge rows.
auto rank(const Oriented& o) { return std::make_tuple(o.narrow, o.hard, o.built.boards, o.notched, -o.edge_rows); }

auto rank(const GridEstimate& e) {
    return std::make_tuple(e.narrow_rows, e.boards, e.notches, -std::llround(e.edge_rows * 10));
}

// The plan on one grid; the search's work comes off `budget`.
Oriented plan_grid(const RowGrid& grid, const Board& board, const Rules& rules, bool swap_xy, double& budget) {
    Oriented out;
    if (grid.runs.empty()) return out;
    const detail::SearchResult sol = detail::search_plan(grid, board, rules, budget);
    budget -= sol.work;
    out.built = detail::assign_boards(grid, sol.choice, board, swap_xy);
    out.ok = !out.built.pieces.empty();
    const RowDirection direction = swap_xy ? RowDirection::Y : RowDirection::X;
    out.narrow = static_cast<int>(narrow_rows(out.built.pieces, rules, direction).size());
    out.hard = sol.hard;
    for (const Piece& p : out.built.pieces) out.notched += !p.shape.empty();
    const double first = grid.strips.front().y1 - grid.strips.front().y0;
    const double last = grid.strips.back().y1 - grid.strips.back().y0;
    out.edge_rows = std::llround(std::min(first, last) * 10);
    return out;
}

// The floor of the outline and the features less the gap, with x and y
// swapped when swap_xy.
FloorShape floor_of(const std::vector<Pt>& pts, const FloorFeatures& f, double gap, bool swap_xy) {
    std::vector<Pt> p = pts;
    if (swap_xy)
        for (Pt& q : p) std::swap(q.x, q.y);
    if (f.obstacles.empty() && f.doorways.empty()) return FloorShape(p, gap);
    std::vector<Polygon> obstacles = f.obstacles;
    if (swap_xy)
        for (Polygon& o : obstacles)
            for (Pt& q : o) std::swap(q.x, q.y);
    // A doorway keeps its wall and its place along it: swapping x and y
    // mirrors the outline, lengths along its walls stay.
    return FloorShape(p, gap, obstacles, f.doorways);
}

// The plan on `floor` (rows along x) with joints kept off `pipes` where the
// rules allow. The balanced grid is planned, and the grids the quick
// estimate ranks above it, the searches sharing `budget`.
Oriented plan_floor(const FloorShape& floor, const std::vector<FloorPipe>& pipes, const Board& board,
                    const Rules& rules, bool swap_xy, double budget, bool featured) {
    Oriented best;
    const std::vector<GridEdges> grids = detail::grid_candidates(floor, board, rules);
    if (grids.empty()) return best;
    const detail::GridEstimator estimator(floor, board, rules);
    std::vector<std::pair<GridEstimate, std::size_t>> ranked;
    for (std::size_t i = 0; i < grids.size(); ++i) ranked.push_back({estimator.estimate(grids[i]), i});
    const auto balanced = rank(ranked.front().first);
    std::stable_sort(ranked.begin() + 1, ranked.end(),
                     [](const auto& a, const auto& b) { return rank(a.first) < rank(b.first); });
    std::vector<std::size_t> chosen{0};
    for (std::size_t k = 1; k < ranked.size() && chosen.size() <= kOtherGrids; ++k)
        if (rank(ranked[k].first) < balanced) chosen.push_back(ranked[k].second);
    std::vector<RowGrid> built;
    for (std::size_t i : chosen) built.push_back(detail::build_row_grid(floor, grids[i], board, rules, pipes));
    int bound = std::numeric_limits<int>::max(), keep_bound = bound;
    for (const RowGrid& g : built) {
        const int b = featured ? featured_bound(g, board, rules) : grid_bound(g, board, rules);
        bound = std::min(bound, b);
        if (!featured || keeps_rip(g, rules)) keep_bound = std::min(keep_bound, b);
    }
    if (built.size() == 1) {
        best = plan_grid(built[0], board, rules, swap_xy, budget);
        best.bound = bound;
        best.keep_bound = keep_bound;
        return best;
    }
    // Several grids: each planned with a short search first; the best of
    // them gets the full search with what is left.
    double left = budget;
    std::size_t winner = 0;
    for (std::size_t k = 0; k < built.size(); ++k) {
        double share = budget * kScreenShare / static_cast<double>(built.size());
        left -= share;
        Oriented o = plan_grid(built[k], board, rules, swap_xy, share);
        left += std::max(0.0, share);
        if (o.ok && (!best.ok || rank(o) < rank(best))) {
            best = std::move(o);
            winner = k;
        }
    }
    if (!best.ok) return best;
    Oriented full = plan_grid(built[winner], board, rules, swap_xy, left);
    if (full.ok && rank(full) <= rank(best)) best = std::move(full);
    best.bound = bound;
    best.keep_bound = keep_bound;
    return best;
}

// The plan with rows along x of `pts`, or along y when swap_xy; not ok when
// no floor is left inside the gap. With pipes the plan that keeps its joints
// off them is taken unless the plan laid without minding them ranks better
// (fewer rules broken or fewer boards).
Oriented plan_one(const std::vector<Pt>& pts, const FloorFeatures& features, const Board& board,
                  const Rules& rules, bool swap_xy, double budget) {
    const FloorShape floor = floor_of(pts, features, rules.gap, swap_xy);
    const bool featured = !features.empty();
    if (features.pipes.empty()) return plan_floor(floor, {}, board, rules, swap_xy, budget, featured);
    std::vector<FloorPipe> pipes = features.pipes;
    if (swap_xy)
        for (FloorPipe& p : pipes) std::swap(p.x, p.y);
    Oriented clear = plan_floor(floor, pipes, board, rules, swap_xy, budget / 2, featured);
    Oriented plain = plan_floor(floor, {}, board, rules, swap_xy, budget / 2, featured);
    if (!clear.ok || (plain.ok && rank(plain) < rank(clear))) {
        plain.bound = std::min(plain.bound, clear.ok ? clear.bound : plain.bound);
        plain.keep_bound = std::min(plain.keep_bound, clear.keep_bound);
        return plain;
    }
    clear.bound = std::min(clear.bound, plain.ok ? plain.bound : clear.bound);
    clear.keep_bound = std::min(clear.keep_bound, plain.keep_bound);
    return clear;
}


// The outline moved so that its bounding box starts at (0, 0), and the
// features with it when given.
std::vector<Pt> normalised(const std::vector<Pt>& outline, FloorFeatures* features = nullptr) {
    double mx = std::numeric_limits<double>::infinity(), my = mx;
    for (const Pt& p : outline) {
        mx = std::min(mx, p.x);
        my = std::min(my, p.y);
    }
    std::vector<Pt> out = outline;
    for (Pt& p : out) {
        p.x -= mx;
        p.y -= my;
    }
    if (features) {
        for (std::vector<Pt>& o : features->obstacles)
            for (Pt& p : o) {
                p.x -= mx;
                p.y -= my;
            }
        for (FloorPipe& p : features->pipes) {
            p.x -= mx;
            p.y -= my;
        }
    }
    return out;
}

double outline_area(const std::vector<Pt>& pts) {
    double sum = 0;
    for (std::size_t i = 0; i < pts.size(); ++i) {
        const Pt& a = pts[i];
        const Pt& b = pts[(i + 1) % pts.size()];
        sum += a.x * b.y - a.y * b.x;
    }
    return std::fabs(sum) * 0.5;
}

void need(bool ok, const std::string& text) {
    if (!ok) throw AppError(text);
}

// True when rows along x of `pts` (along y when swap_xy) would give more
// pieces than can be planned at once: more rows than that, or more board
// lengths and row pieces on the balanced grid. (A floor thinner than a
// board takes a piece per board length whatever its area.)
bool too_many_pieces(const std::vector<Pt>& pts, const FloorFeatures& features, const Board& board,
                     const Rules& rules, bool swap_xy) {
    const FloorShape floor = floor_of(pts, features, rules.gap, swap_xy);
    double x0, y0, x1, y1;
    if (!floor.bounds(x0, y0, x1, y1)) return false;
    if ((y1 - y0) / board.width > kMaxPieces) return true;
    const detail::GridEstimator estimator(floor, board, rules);
    return estimator.estimate(detail::balanced_grid(floor, board, rules)).pieces > kMaxPieces;
}

bool in_range(const Pt& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::fabs(p.x) <= kMaxCoordinate &&
           std::fabs(p.y) <= kMaxCoordinate;
}

bool positive_size(double v) { return std::isfinite(v) && v > 0 && v <= kMaxCoordinate; }

// The features' own figures: in range, sizes positive, within the limits.
void check_features(const FloorFeatures& f, std::size_t walls, const LengthFormat& fmt) {
    std::size_t corners = 0;
    for (std::size_t i = 0; i < f.obstacles.size(); ++i) {
        const std::string id = "Obstacle " + std::to_string(i + 1);
        need(f.obstacles[i].size() >= 3, id + " needs at least 3 corners");
        corners += f.obstacles[i].size();
        for (const Pt& p : f.obstacles[i]) need(in_range(p), id + " has a corner out of range");
    }
    need(corners <= kMaxFeatureCorners, "The obstacles have " + std::to_string(corners) + " corners; at most " +
                                            std::to_string(kMaxFeatureCorners) + " can be planned");
    need(f.obstacles.size() <= kMaxFeatureItems && f.doorways.size() <= kMaxFeatureItems &&
             f.pipes.size() <= kMaxFeatureItems,
         "The room has more than " + std::to_string(kMaxFeatureItems) + " obstacles, doorways or pipes");
    for (std::size_t i = 0; i < f.doorways.size(); ++i) {
        const FloorDoorway& w = f.doorways[i];
        const std::string id = "Doorway " + std::to_string(i + 1);
        need(w.wall < walls, id + " is on wall " + std::to_string(w.wall + 1) + ", which the outline does not have");
        need(positive_size(w.width), id + " needs a width greater than 0 (it is " + fmt(w.width) + ")");
        need(positive_size(w.depth), id + " needs a depth greater than 0 (it is " + fmt(w.depth) + ")");
        need(std::isfinite(w.offset) && w.offset >= 0 && w.offset <= kMaxCoordinate,
             id + " has an offset out of range");
        need(std::isfinite(w.undercut) && w.undercut >= 0 && w.undercut <= kMaxCoordinate,
             id + " has an undercut out of range");
    }
    for (std::size_t i = 0; i < f.pipes.size(); ++i) {
        const std::string id = "Pipe " + std::to_string(i + 1);
        need(in_range({f.pipes[i].x, f.pipes[i].y}), id + " is out of range");
        need(positive_size(f.pipes[i].diameter),
             id + " needs a diameter greater than 0 (it is " + fmt(f.pipes[i].diameter) + ")");
    }
}

}  // namespace

void drill_holes(std::vector<Piece>& pieces, const std::vector<FloorPipe>& pipes, double gap) {
    constexpr double kGraze = 0.05;
    for (const FloorPipe& pipe : pipes) {
        const double d = pipe.diameter + 2 * gap, r = d / 2 - kGraze;
        for (Piece& p : pieces) {
            if (pipe.x + r <= p.x0 || pipe.x - r >= p.x1 || pipe.y + r <= p.y0 || pipe.y - r >= p.y1) continue;
            bool reaches = false;
            if (p.shape.empty()) {
                const double dx = std::max({p.x0 - pipe.x, 0.0, pipe.x - p.x1});
                const double dy = std::max({p.y0 - pipe.y, 0.0, pipe.y - p.y1});
                reaches = std::hypot(dx, dy) < r;
            } else {
                // Inside the shape, or near enough one of its edges.
                bool inside = false;
                const std::vector<Pt>& s = p.shape;
                for (std::size_t i = 0, j = s.size() - 1; i < s.size(); j = i++) {
                    const Pt& a = s[j];
                    const Pt& b = s[i];
                    if ((a.y > pipe.y) != (b.y > pipe.y) && pipe.x < a.x + (pipe.y - a.y) * (b.x - a.x) / (b.y - a.y))
                        inside = !inside;
                    const double ex = b.x - a.x, ey = b.y - a.y, l2 = ex * ex + ey * ey;
                    const double t = l2 > 0 ? clampd(((pipe.x - a.x) * ex + (pipe.y - a.y) * ey) / l2, 0, 1) : 0;
                    if (std::hypot(pipe.x - a.x - t * ex, pipe.y - a.y - t * ey) < r) reaches = true;
                }
                reaches = reaches || inside;
            }
            if (reaches) p.holes.push_back({pipe.x, pipe.y, d});
        }
    }
}

std::vector<std::pair<double, double>> floor_on_line(const std::vector<Pt>& outline, double gap, double y) {
    return FloorShape(outline, gap).on_line(y);
}

double shrunk_floor_area(const std::vector<Pt>& outline, double gap) { return FloorShape(outline, gap).area(); }

double shrunk_floor_area(const std::vector<Pt>& outline, const FloorFeatures& features, double gap) {
    FloorFeatures f = features;
    const std::vector<Pt> pts = normalised(outline, &f);
    return floor_of(pts, f, gap, false).area();
}

int area_bound(const std::vector<Pt>& outline, const Board& board, double gap) {
    return static_cast<int>(std::ceil(shrunk_floor_area(outline, gap) / (board.length * board.width) - 1e-9));
}

namespace {

// Every whole board counts 1, and a cut piece that reaches a wall half a
// board, or a whole one when it is too long to share its board with another
// such piece.
int piece_bound(const RowGrid& grid, const Board& board, const Rules& rules) {
    const double B = board.length, T = board.length - board.kerf;
    auto cost = [&](double x) {
        if (x <= kEps) return 0.0;
        if (x >= B - kEps) return 1.0;
        return x > T - rules.min_piece + kEps ? 1.0 : 0.5;
    };
    double sum = 0;
    for (const Run& r : grid.runs) {
        if (r.single) {
            sum += r.e - r.s >= B - kEps ? 1 : 0;
            continue;
        }
        double best = std::numeric_limits<double>::infinity();
        for (const RunOption& o : r.opts)
            for (double a : {o.lo, o.hi, T - rules.min_piece, o.rem - (T - rules.min_piece)}) {
                a = clampd(a, o.lo, o.hi);
                best = std::min(best, o.k + cost(a) + cost(o.rem - a));
            }
        sum += best;
    }
    return static_cast<int>(std::ceil(sum - 1e-9));
}

// The shortest start or end piece any run of the grid can have (0 when a
// piece may be left out), as share_bound counts it.
double shortest_cut(const RowGrid& grid) {
    double shortest = std::numeric_limits<double>::infinity();
    for (const Run& r : grid.runs)
        if (!r.single)
            for (const RunOption& o : r.opts) {
                // A start (end) that may be left out may also be cut short.
                if (o.hi > kEps) shortest = std::min(shortest, o.lo > kEps ? o.lo : 0.0);
                if (o.rem - o.lo > kEps) shortest = std::min(shortest, o.rem - o.hi > kEps ? o.rem - o.hi : 0.0);
            }
    return std::isfinite(shortest) ? shortest : 0;
}

// The share bound. A board holds at most one start and one end piece, and
// two pieces longer than T / 2 (T = board length less the saw cut) never
// share one. So for any plan with W boards for whole pieces and for pieces
// too long to share (longer than T less the shortest cut piece), P cut
// pieces that could share, Q of them at most T / 2 long, and p shared
// boards: p <= Q and p <= P / 2, and
//   boards >= W + P - p >= max(W + P - Q, W + P / 2)
//          >= lambda (W + P - Q) + (1 - lambda) (W + P / 2)
// for every lambda in [0, 1]. The right side is a sum over runs, so each
// run may take its own cheapest way (option and start) for that lambda:
// a whole piece costs 1, a long piece (1 + lambda) / 2, a short one
// (1 - lambda) / 2. The bound is the best lambda. At lambda = 0 it is
// piece_bound; it is higher where rows may take a board less and leave long
// pieces that only short ones can join (an 11 m wide room: 8 2/3 boards a
// row where piece_bound counts 8 1/2).
int share_bound(const RowGrid& grid, const Board& board) {
    const double B = board.length, T = board.length - board.kerf;
    // The shortest cut piece any run can have: a longer piece cannot share.
    const double shortest = shortest_cut(grid);
    // 0: no piece, 1: short, 2: long, 3: a board of its own.
    auto kind = [&](double x) {
        if (x <= kEps) return 0;
        if (x >= B - kEps || x > T - shortest + kEps) return 3;
        return x > (T + kEps) / 2 ? 2 : 1;
    };
    // Each run's ways as (own boards, long pieces, short pieces); runs with
    // the same ways counted together.
    using Way = std::tuple<int, int, int>;
    std::map<std::vector<Way>, long> runs;
    double whole = 0;
    std::vector<double> at;
    for (const Run& r : grid.runs) {
        if (r.single) {
            whole += r.e - r.s >= B - kEps ? 1 : 0;
            continue;
        }
        std::vector<Way> ways;
        for (const RunOption& o : r.opts) {
            // Every start where a piece changes kind, and between them.
            at.assign({o.lo, o.hi});
            for (double t : {kEps, (T + kEps) / 2, T - shortest + kEps, B - kEps})
                for (double a : {t, o.rem - t})
                    if (a > o.lo && a < o.hi) at.push_back(a);
            std::sort(at.begin(), at.end());
            const std::size_t n = at.size();
            for (std::size_t i = 0; i + 1 < n; ++i) at.push_back((at[i] + at[i + 1]) / 2);
            for (double a : at) {
                int own = o.k, lng = 0, sht = 0;
                for (int k : {kind(a), kind(o.rem - a)}) {
                    own += k == 3;
                    lng += k == 2;
                    sht += k == 1;
                }
                ways.push_back({own, lng, sht});
            }
        }
        std::sort(ways.begin(), ways.end());
        ways.erase(std::unique(ways.begin(), ways.end()), ways.end());
        ++runs[ways];
    }
    auto sum_at = [&](double lambda) {
        double sum = whole;
        for (const auto& [ways, count] : runs) {
            double least = std::numeric_limits<double>::infinity();
            for (const auto& [own, lng, sht] : ways)
                least = std::min(least, own + lng * (1 + lambda) / 2 + sht * (1 - lambda) / 2);
            sum += least * static_cast<double>(count);
        }
        return sum;
    };
    // The sum is concave in lambda: a few even steps, then a golden-section
    // search around the best of them.
    constexpr int kSteps = 24;
    double best = 0, best_lambda = 0;
    for (int i = 0; i <= kSteps; ++i) {
        const double v = sum_at(static_cast<double>(i) / kSteps);
        if (v > best) {
            best = v;
            best_lambda = static_cast<double>(i) / kSteps;
        }
    }
    double a = std::max(0.0, best_lambda - 1.0 / kSteps), b = std::min(1.0, best_lambda + 1.0 / kSteps);
    const double g = (std::sqrt(5.0) - 1) / 2;
    for (int i = 0; i < 40; ++i) {
        const double x = b - g * (b - a), y = a + g * (b - a);
        const double fx = sum_at(x), fy = sum_at(y);
        best = std::max({best, fx, fy});
        if (fx < fy)
            a = x;
        else
            b = y;
    }
    return static_cast<int>(std::ceil(best - 1e-6));
}

// The chain bound (see grid_bound); 0 when some cut run has a choice of
// whole boards or may leave an end uncut.
int chain_bound(const RowGrid& grid, const Board& board) {
    const double B = board.length, T = board.length - board.kerf;
    long boards = 0;
    int n = 0;
    double lo = std::numeric_limits<double>::infinity(), hi = -lo;
    double sum = 0, most = 0;  // the sum and the largest of -c over the runs
    bool same = true;          // every run with the same c and start range
    const RunOption* first = nullptr;
    for (const Run& r : grid.runs) {
        if (r.single) {
            boards += r.e - r.s >= B - kEps ? 1 : 0;
            continue;
        }
        if (r.opts.size() != 1) return 0;
        const RunOption& o = r.opts.front();
        // A whole start piece, or an end piece that can vanish, is no cut.
        if (o.lo <= kEps || o.hi >= B - kEps || o.rem - o.hi <= kEps) return 0;
        boards += o.k + 1;
        ++n;
        const double c = T - o.rem;
        lo = std::min(lo, o.lo);
        hi = std::max(hi, o.hi);
        sum -= c;
        most = std::max(most, -c);
        if (!first) first = &o;
        same = same && std::fabs(o.rem - first->rem) < kEps && std::fabs(o.lo - first->lo) < kEps &&
               std::fabs(o.hi - first->hi) < kEps;
    }
    if (n == 0) return static_cast<int>(boards);
    // Along a chain each start is at least -c shorter than the one before,
    // so a chain's -c add up to at most the start range plus its last run's;
    // a loop's add up to 0 or less.
    // (The pairing lets each link exceed T by kEps: the range grows by that
    // much a run.)
    const double range = hi - lo + n * kEps;
    long chains = 0;
    if (sum > kEps) chains = static_cast<long>(std::ceil(sum / (range + most) - 1e-9));
    if (same && T - first->rem < -kEps) {
        // Equal runs: a chain holds at most (hi - lo) / -c + 1 of them.
        const long per_chain = static_cast<long>(std::floor(range / (first->rem - T) + 1e-9)) + 1;
        chains = std::max(chains, (n + per_chain - 1) / per_chain);
    }
    return static_cast<int>(boards + chains);
}

// The length bound, for any plan on the grid: every piece is cut along a
// board, and a board that gives m pieces gives at most B of their length
// with m - 1 saw cuts between them, so sum(length) + kerf * pieces <=
// boards * (B + kerf). The pieces' length is at least the length where a
// run's floor fills its strip (there a piece is as wide as the strip, never
// a sliver left out), and a run takes at least ceil(that length / B) pieces.
// Unlike the area, a ripped row counts whole: the rest of its boards' width
// is never laid.
int length_bound(const RowGrid& grid, const Board& board) {
    constexpr double kSliver = 0.05;  // the board assignment leaves narrower pieces out
    const double B = board.length;
    double length = 0, pieces = 0;
    for (const Run& r : grid.runs) {
        const detail::Strip& st = grid.strips[static_cast<std::size_t>(r.row)];
        if (st.y1 - st.y0 < kSliver) continue;
        double full = 0;
        for (const detail::Interval& iv : r.full)
            full += std::max(0.0, std::min(iv.second, r.e) - std::max(iv.first, r.s));
        full = std::max(0.0, full - kEps);
        if (full <= 0) continue;
        length += full;
        pieces += std::max(1.0, std::ceil(full / B - 1e-9));
    }
    const double slack = 1e-6 + 1e-9 * static_cast<double>(grid.runs.size());
    return static_cast<int>(std::ceil((length + board.kerf * pieces) / (B + board.kerf) - slack));
}

// The one-piece runs a plan lays: those of a whole board or more count one
// board each (`whole`); the others where the floor fills the strip, as no
// sliver left out, by length (`singles`).
struct LaidSingles {
    double whole = 0;
    std::vector<double> singles;
};

LaidSingles laid_single_runs(const RowGrid& grid, double B) {
    LaidSingles out;
    for (const Run& r : grid.runs) {
        if (!r.single) continue;
        const detail::Strip& st = grid.strips[static_cast<std::size_t>(r.row)];
        bool fills = false;
        for (const detail::Interval& iv : r.full) fills = fills || iv.second - iv.first > kEps;
        if (r.e - r.s >= B - kEps)
            out.whole += 1;
        else if (st.y1 - st.y0 >= 0.05 && fills)
            out.singles.push_back(r.e - r.s);
    }
    return out;
}

// The sum over the grid's cut runs of each run's lightest option and start
// under the piece weight w: tried at each option's ends, and at the places
// where w bends or jumps moved by each nudge, from either end of the run.
template <class Weight>
double lightest_runs(const RowGrid& grid, std::span<const double> bends, std::initializer_list<double> nudges,
                     Weight w) {
    double sum = 0;
    std::vector<double> at;
    for (const Run& r : grid.runs) {
        if (r.single) continue;
        double least = std::numeric_limits<double>::infinity();
        for (const RunOption& o : r.opts) {
            at.assign({o.lo, o.hi});
            for (double p : bends)
                for (double n : nudges)
                    for (double a : {p + n, o.rem - (p + n)})
                        if (a > o.lo && a < o.hi) at.push_back(a);
            for (double a : at) least = std::min(least, o.k + w(a) + w(o.rem - a));
        }
        sum += least;
    }
    return sum;
}

// The weight bound. A board holds at most one start and one end piece, the
// two together only when s + e <= T, and one-piece runs in what is left
// (each with its saw cut); a whole piece is alone on its board. Weigh every
// piece so that no board weighs more than 1: then boards >= the weight of
// all pieces. Two ways:
//   - h non-decreasing with h(x) + h(T - x) <= 1, one-piece runs 0: a pair
//     weighs h(s) + h(e) <= h(s) + h(T - s) <= 1. A piece longer than T
//     less the shortest cut piece shares with no other start or end and may
//     weigh 1. Here h_t(x) = clamp(1/2 + t (x - T / 2) / T, 0, 1), t > 0.
//   - h_t as above with 0 < t <= T / (T + 2 kerf), and a one-piece run of
//     length x weighing t (x + kerf) / T. With one-piece runs X = the sum of
//     (x + kerf) on the board: a pair has s + e <= T - X, so it weighs at
//     most 1 - t X / T, the board 1; a lone start s <= B - X weighs at most
//     1/2 + t (T / 2 + kerf - X) / T, the board 1/2 + t (T + 2 kerf) / (2 T)
//     <= 1; one-piece runs alone have X <= B + kerf, t X / T <= 1. At the
//     largest t every piece weighs (x + kerf) / (B + kerf): a length bound.
// Each run takes its lightest option and start, the heaviest t wins. Where
// rows leave ends that only short starts can join (a kitchen's rows beside
// its units), this counts their length where share_bound counts half a
// board a piece; with many one-piece runs between obstacles, it counts them
// too.
int weight_bound(const RowGrid& grid, const Board& board) {
    const double B = board.length, T = board.length - board.kerf;
    const double shortest = shortest_cut(grid);
    const LaidSingles laid = laid_single_runs(grid, B);
    const double whole = laid.whole;
    const std::vector<double>& singles = laid.singles;
    double best = 0;
    // With `alone`, a piece that shares with no other start or end weighs 1
    // and a one-piece run 0; without, every piece weighs h_t and a one-piece
    // run of length x weighs t (x + kerf) / T.
    auto weigh = [&](double t, bool alone) {
        auto h = [&](double x) {
            if (x <= kEps) return 0.0;
            if (x >= B - kEps || (alone && x > T - shortest + kEps)) return 1.0;
            return clampd(0.5 + t * (x - T / 2) / T, 0, 1);
        };
        // Where h bends or jumps, and just below each place.
        const double bends[] = {kEps, T / 2 - T / (2 * t), T / 2 + T / (2 * t), T - shortest + kEps, B - kEps};
        double sum = whole;
        if (!alone)
            for (double x : singles) sum += t * (x + board.kerf) / T;
        sum += lightest_runs(grid, bends, {0.0, -1e-7}, h);
        best = std::max(best, sum);
    };
    for (double t : {0.25, 0.5, 0.75, 1.0, 1.25, 1.5, 2.0, 3.0, 4.0}) weigh(t, true);
    const double most = (B - board.kerf) / (B + board.kerf);
    for (double t : {0.5, 0.75, 0.9, 1.0}) weigh(t * most, false);
    // A pair may pass T by kEps (pairing.h): a board a little over 1.
    return static_cast<int>(std::ceil(best - 1e-6 - 1e-9 * static_cast<double>(grid.runs.size())));
}

// The packing bound, for any plan on the grid: a board of B that gives
// pieces x_1..x_m holds sum(x_i) + (m - 1) kerf <= B, so their sizes
// u(x) = (x + kerf) / (B + kerf) sum to at most 1. For a function f with
// sum f(u_i) <= 1 whenever sum u_i <= 1 (a dual feasible function of bin
// packing), boards >= the sum of f over all pieces; a whole piece counts 1.
// Two families (Fekete and Schepers):
//   U_e(u) = 1 above 1 - e, u from e to 1 - e, 0 below e (e <= 1/2): a piece
//     above 1 - e has only pieces below e beside it, no other such piece;
//   u_k(u) = floor((k + 1) u) / k, or u where (k + 1) u is whole.
// The sizes are taken a hair smaller than the pieces' (a piece may pass its
// length by kEps), so they sum to at most 1 as computed; each function jumps
// only where the candidates below look, just either side.
// Every piece of every run counts, also one-piece runs (laid ones, as in
// weight_bound), and each run takes its lightest option and start. Where a
// narrow arm of a room gives rows of one piece longer than half a board,
// this counts a board each.
int packing_bound(const RowGrid& grid, const Board& board) {
    const double B = board.length, kerf = board.kerf;
    constexpr double kShrink = 1e-5;
    auto size = [&](double x) { return (x + kerf - kShrink) / (B + kerf); };
    const LaidSingles laid = laid_single_runs(grid, B);
    const double whole = laid.whole;
    const std::vector<double>& singles = laid.singles;
    double best = 0;
    std::vector<double> bends;
    // f on sizes, with the sizes where it bends or jumps.
    auto weigh = [&](auto f, const std::vector<double>& size_bends) {
        auto g = [&](double x) {
            if (x <= kEps) return 0.0;
            if (x >= B - kEps) return 1.0;
            return f(size(x));
        };
        bends.clear();
        for (double u : size_bends) bends.push_back(u * (B + kerf) - kerf + kShrink);
        bends.push_back(B - kEps);
        double sum = whole;
        for (double x : singles) sum += g(x);
        sum += lightest_runs(grid, bends, {0.0, -1e-7, 1e-7}, g);
        best = std::max(best, sum);
    };
    for (double e : {0.05, 0.1, 0.15, 0.2, 0.25, 0.3, 0.35, 0.4, 0.45, 0.5})
        weigh([e](double u) { return u > 1 - e ? 1.0 : u < e ? 0.0 : u; }, {e, 1 - e});
    for (int k = 1; k <= 6; ++k) {
        std::vector<double> steps;
        for (int m = 1; m <= k + 1; ++m) steps.push_back(static_cast<double>(m) / (k + 1));
        weigh(
            [k](double u) {
                const double v = (k + 1) * u;
                return v == std::floor(v) ? u : std::floor(v) / k;
            },
            steps);
    }
    return static_cast<int>(std::ceil(best - 1e-6 - 1e-9 * static_cast<double>(grid.runs.size())));
}

}  // namespace

int grid_bound(const RowGrid& grid, const Board& board, const Rules& rules) {
    return std::max({piece_bound(grid, board, rules), chain_bound(grid, board), share_bound(grid, board)});
}

int featured_bound(const RowGrid& grid, const Board& board, const Rules& rules) {
    return std::max({grid_bound(grid, board, rules), length_bound(grid, board), weight_bound(grid, board),
                     packing_bound(grid, board)});
}

// False when some run's floor has a part, between two neighbouring corners
// along the row, whose sides both run along the row and stand less than the
// rip width apart (by more than the printed widths' rounding). Every piece
// over that part reads that narrow (a rectangle inside it is that wide, a
// shape over it has that part), and it is no sliver left out.
bool keeps_rip(const RowGrid& grid, const Rules& rules) {
    constexpr double kRounding = 0.3, kSliver = 0.1;
    std::vector<double> xs;
    for (const Run& r : grid.runs) {
        const Polygon& p = r.floor;
        xs.clear();
        for (const Pt& q : p) xs.push_back(q.x);
        std::sort(xs.begin(), xs.end());
        xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
        for (std::size_t k = 0; k + 1 < xs.size(); ++k) {
            const double u = (xs[k] + xs[k + 1]) / 2;
            // The floor's two sides at u (a line across the run meets its
            // floor once), and whether both run along the row.
            double lo = std::numeric_limits<double>::infinity(), hi = -lo;
            bool flat = true;
            int crossings = 0;
            for (std::size_t i = 0; i < p.size(); ++i) {
                const Pt& a = p[i];
                const Pt& b = p[(i + 1) % p.size()];
                if (a.x == b.x || std::min(a.x, b.x) > u || std::max(a.x, b.x) < u) continue;
                const double y = a.y + (u - a.x) * (b.y - a.y) / (b.x - a.x);
                lo = std::min(lo, y);
                hi = std::max(hi, y);
                flat = flat && a.y == b.y;
                ++crossings;
            }
            if (crossings == 2 && flat && hi - lo >= kSliver && hi - lo < rules.min_rip - kRounding) return false;
        }
    }
    return true;
}

int rules_bound(const std::vector<Pt>& outline, const Board& board, const Rules& rules) {
    check_plan_input(outline, board, rules);
    auto one = [&](bool swap_xy) {
        std::vector<Pt> p = normalised(outline);
        if (swap_xy)
            for (Pt& q : p) std::swap(q.x, q.y);
        const FloorShape floor(p, rules.gap);
        const RowGrid grid = detail::build_row_grid(floor, detail::balanced_grid(floor, board, rules), board, rules);
        return piece_bound(grid, board, rules);
    };
    switch (rules.direction) {
        case RowDirection::X: return one(false);
        case RowDirection::Y: return one(true);
        default: return std::min(one(false), one(true));
    }
}

void check_plan_input(const std::vector<Pt>& outline, const Board& board, const Rules& rules,
                      const LengthFormat& fmt) {
    check_plan_input(outline, FloorFeatures{}, board, rules, fmt);
}

void check_plan_input(const std::vector<Pt>& outline, const FloorFeatures& features, const Board& board,
                      const Rules& rules, const LengthFormat& fmt) {
    auto finite_nonneg = [&](double v, const char* what) {
        need(std::isfinite(v), std::string(what) + " is not a number");
        need(v >= 0, std::string(what) + " must not be negative (it is " + fmt(v) + ")");
    };
    need(std::isfinite(board.length) && board.length > 0,
         "Board length must be greater than 0 (it is " + fmt(board.length) + ")");
    need(std::isfinite(board.width) && board.width > 0,
         "Board width must be greater than 0 (it is " + fmt(board.width) + ")");
    need(board.length <= kMaxCoordinate && board.width <= kMaxCoordinate, "The board is too large to plan");
    finite_nonneg(board.kerf, "The saw cut");
    need(board.kerf < board.length, "The saw cut of " + fmt(board.kerf) + " is not shorter than the board");
    finite_nonneg(rules.gap, "The expansion gap");
    finite_nonneg(rules.min_piece, "The minimum piece length");
    finite_nonneg(rules.min_offset, "The minimum joint offset");
    finite_nonneg(rules.min_rip, "The minimum rip width");
    need(std::isfinite(rules.spare_percent) && rules.spare_percent >= 0 && rules.spare_percent <= 100,
         "The spare allowance must be between 0 and 100 percent");
    need(rules.min_piece <= board.length / 2, "A minimum piece of " + fmt(rules.min_piece) +
                                                  " is longer than half a board (" + fmt(board.length / 2) + ")");
    need(rules.min_offset <= board.length / 2, "A minimum joint offset of " + fmt(rules.min_offset) +
                                                   " is longer than half a board (" + fmt(board.length / 2) + ")");
    need(rules.min_rip <= board.width,
         "A minimum rip of " + fmt(rules.min_rip) + " is wider than the board (" + fmt(board.width) + ")");

    need(outline.size() >= 3, "The outline needs at least 3 walls");
    need(outline.size() <= static_cast<std::size_t>(kMaxWalls),
         "The outline has " + std::to_string(outline.size()) + " walls; at most " + std::to_string(kMaxWalls) +
             " can be planned");
    for (const Pt& p : outline)
        need(std::isfinite(p.x) && std::isfinite(p.y) && std::fabs(p.x) <= kMaxCoordinate &&
                 std::fabs(p.y) <= kMaxCoordinate,
             "An outline point is out of range");
    const double area = outline_area(outline);
    need(area > 0, "The outline encloses no floor");
    need(area / (board.length * board.width) <= kMaxPieces,
         "Boards of " + fmt(board.length) + " x " + fmt(board.width) + " are too small to plan this floor");
    need(rules.gap < kMaxCoordinate, "The expansion gap is too large");
    check_features(features, outline.size(), fmt);
    FloorFeatures f = features;
    const std::vector<Pt> pts = normalised(outline, &f);
    need(!floor_of(pts, f, rules.gap, false).empty(),
         "No floor is left inside an expansion gap of " + fmt(rules.gap));
    need((rules.direction != RowDirection::Y && !too_many_pieces(pts, f, board, rules, false)) ||
             (rules.direction != RowDirection::X && !too_many_pieces(pts, f, board, rules, true)),
         "Boards of " + fmt(board.length) + " x " + fmt(board.width) + " are too small to plan this floor");
}

PlanResult make_plan(const std::vector<Pt>& outline, const Board& board, const Rules& rules,
                     const LengthFormat& fmt) {
    return make_plan(outline, FloorFeatures{}, board, rules, fmt);
}

PlanResult make_plan(const std::vector<Pt>& outline, const FloorFeatures& features, const Board& board,
                     const Rules& rules, const LengthFormat& fmt) {
    check_plan_input(outline, features, board, rules, fmt);
    FloorFeatures f = features;
    const std::vector<Pt> pts = normalised(outline, &f);
    PlanResult out;
    Oriented chosen;
    bool swap_xy = false;
    if (rules.direction == RowDirection::Auto) {
        // A direction with too many pieces is left out (check_plan_input
        // made sure one is left).
        Oriented x, y;
        const double half = detail::kSearchBudget / 2;
        if (!too_many_pieces(pts, f, board, rules, false)) x = plan_one(pts, f, board, rules, false, half);
        if (!too_many_pieces(pts, f, board, rules, true)) y = plan_one(pts, f, board, rules, true, half);
        double w = 0, h = 0;
        for (const Pt& p : pts) {
            w = std::max(w, p.x);
            h = std::max(h, p.y);
        }
        // Fewer rows too narrow wins, then fewer boards; on a tie, rows along
        // the longer side.
        const auto key = [](const Oriented& o) { return std::make_pair(o.narrow, o.built.boards); };
        bool take_y = !x.ok || (y.ok && (key(y) < key(x) || (key(y) == key(x) && h > w)));
        swap_xy = take_y;
        const int bound = std::min(x.ok ? x.bound : y.bound, y.ok ? y.bound : x.bound);
        x.bound = y.bound = bound;
        x.keep_bound = y.keep_bound = std::min(x.keep_bound, y.keep_bound);
        chosen = take_y ? std::move(y) : std::move(x);
    } else {
        swap_xy = rules.direction == RowDirection::Y;
        chosen = plan_one(pts, f, board, rules, swap_xy, detail::kSearchBudget);
    }
    need(chosen.ok, "No floor is left inside an expansion gap of " + fmt(rules.gap));
    out.direction = swap_xy ? RowDirection::Y : RowDirection::X;
    out.rows = std::move(chosen.built.rows);
    out.pieces = std::move(chosen.built.pieces);
    out.boards = chosen.built.boards;
    const FloorShape floor = floor_of(pts, f, rules.gap, false);
    const int by_area = f.obstacles.empty() && f.doorways.empty()
                            ? area_bound(outline, board, rules.gap)
                            : static_cast<int>(std::ceil(floor.area() / (board.length * board.width) - 1e-9));
    // A plan with no row narrower than the rip width is weighed against the
    // plans that can keep that rule (on a floor with features).
    const bool kept = chosen.narrow == 0 && chosen.keep_bound < std::numeric_limits<int>::max();
    const int weighed = kept ? std::max(chosen.bound, chosen.keep_bound) : chosen.bound;
    out.bound = std::max(weighed, by_area);
    // A sliver of floor left without a piece could let a plan undercut the
    // bound; it is never shown above the plan's own count.
    out.bound = std::min(out.bound, out.boards);
    out.spare = static_cast<int>(std::ceil(out.boards * rules.spare_percent / 100 - 1e-9));
    out.floor_area = floor.area();
    drill_holes(out.pieces, f.pipes, rules.gap);
    out.warnings = check_rules(out.pieces, rules, out.direction, fmt);
    return out;
}

}  // namespace plk::plan
