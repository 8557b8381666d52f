// The row grid: strips across the floor, runs between walls along them, and
// each run's ways of splitting into a start piece, whole boards and an end
// piece under the minimum piece rule.
#include "plan/row_grid.h"

#include <cmath>
#include <cstdlib>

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

RowGrid build_row_grid(const ShrunkFloor& floor, const Board& board, const Rules& rules) {
    RowGrid out;
    double lo, hi;
    if (!floor.y_extent(lo, hi)) return out;
    const double W = board.width;
    const auto [first, last] = balance_rows(hi - lo, W, rules.min_rip);
    double y = lo;
    out.strips.push_back({y, y + first});
    y += first;
    if (hi - lo > first + kEps) {
        const int middle = static_cast<int>(std::llround((hi - lo - first - last) / W));
        for (int i = 0; i < middle; ++i) {
            out.strips.push_back({y, y + W});
            y += W;
        }
        out.strips.push_back({y, hi});
    }
    const double B = board.length;
    for (std::size_t r = 0; r < out.strips.size(); ++r) {
        for (const Interval& iv : floor.strip_runs(out.strips[r].y0, out.strips[r].y1)) {
            Run run;
            run.row = static_cast<int>(r);
            run.s = iv.first;
            run.e = iv.second;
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
                    o.lo = std::max(rules.min_piece, o.rem - B);
                    o.hi = std::min(B, o.rem - rules.min_piece);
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
            }
            out.runs.push_back(run);
        }
    }
    const std::size_t n = out.runs.size();
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j < n; ++j) {
            const Run& a = out.runs[i];
            const Run& b = out.runs[j];
            if (i == j || a.s >= b.e || b.s >= a.e) continue;
            const int d = std::abs(a.row - b.row);
            if (d == 1) out.runs[i].hard.push_back(static_cast<int>(j));
            if (d == 2) out.runs[i].soft.push_back(static_cast<int>(j));
        }
    return out;
}

}  // namespace detail
}  // namespace plk::plan
