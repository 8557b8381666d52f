// The search for the runs' start pieces. A Search keeps, for the choices made
// so far, the whole boards, the sorted start and end pieces and the counts of
// joints too close, updated one run at a time, so that trying a candidate
// costs little. A plan's cost is its boards (ends paired with starts as the
// board assignment will cut them) plus a heavy weight per joint pair of
// touching rows too close and a light one per lined-up joint two rows apart.
// The search's work is counted, never timed: the same grid gives the same
// plan on every machine, and no floor takes long.
#include "plan/plan_search.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

#include "plan/pairing.h"

namespace plk::plan::detail {

namespace {

// Joints of rows i and i + 2 closer than this line up to the eye.
constexpr double kSecondRowOffset = 100;
// Search effort: moves per run (the caller caps the work, see plan_search.h).
constexpr int kMovesPerRun = 200;
constexpr int kMaxMoves = 12000;
constexpr int kStaleMoves = 2000;  // stop after this many moves without a gain
// Cost weights: one broken joint rule outweighs any number of boards; a
// lined-up second-row joint costs a twentieth of a board.
constexpr double kHardWeight = 1000;
constexpr double kSoftWeight = 0.05;

// A small fixed-seed generator, the same on every platform.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : s_(seed) {}
    std::uint64_t next() {
        std::uint64_t z = (s_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }
    double unit() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }

private:
    std::uint64_t s_;
};

// Joint positions of run r under option o and start piece a.
void joints_of(const Run& r, const RunOption& o, double a, double B, std::vector<double>& out) {
    out.clear();
    const double b = o.rem - a;
    for (int t = 0; t < o.k; ++t) out.push_back(r.s + a + t * B);
    if (b > kEps) out.push_back(r.s + a + o.k * B);
}

// Pairs of joints (one of each sorted list) closer than dist.
int close_pairs(const std::vector<double>& u, const std::vector<double>& v, double dist) {
    const double d = dist - kEps;
    int n = 0;
    std::size_t lo = 0, hi = 0;
    for (double x : u) {
        while (lo < v.size() && v[lo] <= x - d) ++lo;
        if (hi < lo) hi = lo;
        while (hi < v.size() && v[hi] < x + d) ++hi;
        n += static_cast<int>(hi - lo);
    }
    return n;
}

// The choice of every run with the counts the search needs, kept up to date
// one run at a time.
class Search {
public:
    Search(const RowGrid& grid, const Board& board, const Rules& rules)
        : grid_(grid), B_(board.length), T_(board.length - board.kerf), kerf_(board.kerf), rules_(rules) {
        const std::size_t n = grid.runs.size();
        choice_.resize(n);
        placed_.assign(n, false);
        joints_.resize(n);
        for (std::size_t i = 0; i < n; ++i) {
            const Run& r = grid.runs[i];
            if (!r.single) continue;
            const double L = r.e - r.s;
            if (L >= B_ - kEps)
                ++singles_whole_;
            else
                singles_.push_back(L);
        }
        std::sort(singles_.rbegin(), singles_.rend());
    }

    const Choice& choice(int j) const { return choice_[static_cast<std::size_t>(j)]; }
    bool placed(int j) const { return placed_[static_cast<std::size_t>(j)]; }
    int hard() const { return hard_; }
    int soft() const { return soft_; }

    double cost() const {
        work_ += unit_cost();
        return boards() + kHardWeight * hard_ + kSoftWeight * soft_;
    }
    // The work of one cost(), in pieces looked at.
    double unit_cost() const {
        const double cut = static_cast<double>(starts_.size() + ends_.size());
        const double singles = static_cast<double>(singles_.size());
        return cut + 8 + (singles > 0 ? (cut + singles) * std::log2(cut + singles + 2) : 0);
    }
    double work() const { return work_; }

    // Places (or moves) run j.
    void set(int j, Choice c) {
        const std::size_t u = static_cast<std::size_t>(j);
        if (placed_[u]) remove(j);
        choice_[u] = c;
        placed_[u] = true;
        const Run& r = grid_.runs[u];
        const RunOption& o = r.opts[static_cast<std::size_t>(c.opt)];
        joints_of(r, o, c.a, B_, joints_[u]);
        whole_ += o.k;
        const double b = o.rem - c.a;
        if (c.a >= B_ - kEps)
            ++whole_;
        else
            insert(starts_, c.a);
        if (b >= B_ - kEps)
            ++whole_;
        else if (b > kEps)
            insert(ends_, b);
        for (int nb : r.hard)
            if (placed_[static_cast<std::size_t>(nb)])
                hard_ += pairs(joints_[u], joints_[static_cast<std::size_t>(nb)], rules_.min_offset);
        for (int nb : r.soft)
            if (placed_[static_cast<std::size_t>(nb)])
                soft_ += pairs(joints_[u], joints_[static_cast<std::size_t>(nb)], kSecondRowOffset);
    }

    void remove(int j) {
        const std::size_t u = static_cast<std::size_t>(j);
        if (!placed_[u]) return;
        const Run& r = grid_.runs[u];
        const Choice& c = choice_[u];
        const RunOption& o = r.opts[static_cast<std::size_t>(c.opt)];
        for (int nb : r.hard)
            if (placed_[static_cast<std::size_t>(nb)])
                hard_ -= pairs(joints_[u], joints_[static_cast<std::size_t>(nb)], rules_.min_offset);
        for (int nb : r.soft)
            if (placed_[static_cast<std::size_t>(nb)])
                soft_ -= pairs(joints_[u], joints_[static_cast<std::size_t>(nb)], kSecondRowOffset);
        whole_ -= o.k;
        const double b = o.rem - c.a;
        if (c.a >= B_ - kEps)
            --whole_;
        else
            erase(starts_, c.a);
        if (b >= B_ - kEps)
            --whole_;
        else if (b > kEps)
            erase(ends_, b);
        placed_[u] = false;
    }

    // Boards to buy for the placed runs and every one-piece run.
    double boards() const {
        // Start and end pieces that share a board (pair_ends_with_starts).
        const int pairs = pair_ends_with_starts(starts_, ends_, T_, singles_.empty() ? nullptr : &partner_);
        int n = whole_ + singles_whole_ + static_cast<int>(starts_.size() + ends_.size()) - pairs;
        if (!singles_.empty()) n += extra_for_singles(pairs);
        return n;
    }

    // New boards needed for the one-piece runs after they have filled what
    // the cut boards leave (best fit, longest first); `paired` start pieces
    // share a board with the end pieces partner_ names.
    int extra_for_singles(int paired) const {
        const std::vector<int>& partner = partner_;
        // What each cut board leaves: the pairs, the lone ends and the lone
        // starts.
        std::vector<double>& room = room_;
        room.clear();
        for (std::size_t e = ends_.size(); e-- > 0;)
            if (partner[e] >= 0) room.push_back(B_ - starts_[static_cast<std::size_t>(partner[e])] - ends_[e] - kerf_);
        for (std::size_t i = static_cast<std::size_t>(paired); i < starts_.size(); ++i) room.push_back(B_ - starts_[i]);
        for (std::size_t e = ends_.size(); e-- > 0;)
            if (partner[e] < 0) room.push_back(B_ - ends_[e]);
        // Best fit, longest piece first: a piece fits in a room when
        // room >= p + kerf, and the smallest such room takes it (what is left
        // goes back in order); a piece no room takes opens a new board.
        std::sort(room.begin(), room.end());
        int extra = 0;
        for (double p : singles_) {
            const double need = p + kerf_;
            const auto it = std::lower_bound(room.begin(), room.end(), need - kEps);
            if (it != room.end()) {
                const double left = *it - need;
                const auto pos = std::upper_bound(room.begin(), it, left);
                std::move_backward(pos, it, it + 1);
                *pos = left;
            } else {
                ++extra;
                const double left = B_ - p;
                room.insert(std::upper_bound(room.begin(), room.end(), left), left);
            }
        }
        return extra;
    }

    double end_of(int j) const {
        const Choice& c = choice_[static_cast<std::size_t>(j)];
        return grid_.runs[static_cast<std::size_t>(j)].opts[static_cast<std::size_t>(c.opt)].rem - c.a;
    }

private:
    int pairs(const std::vector<double>& u, const std::vector<double>& v, double dist) const {
        work_ += static_cast<double>(u.size() + v.size() + 1);
        return close_pairs(u, v, dist);
    }
    static void insert(std::vector<double>& v, double x) { v.insert(std::lower_bound(v.begin(), v.end(), x), x); }
    static void erase(std::vector<double>& v, double x) {
        auto it = std::lower_bound(v.begin(), v.end(), x);
        if (it != v.end()) v.erase(it);
    }

    const RowGrid& grid_;
    double B_, T_, kerf_;
    const Rules& rules_;
    std::vector<Choice> choice_;
    std::vector<bool> placed_;
    std::vector<std::vector<double>> joints_;
    std::vector<double> starts_, ends_, singles_;
    int whole_ = 0, singles_whole_ = 0;
    int hard_ = 0, soft_ = 0;
    mutable double work_ = 0;
    mutable std::vector<double> room_;  // scratch for extra_for_singles
    mutable std::vector<int> partner_;
};

// A candidate choice for run j aiming at start length `a` (clamped into the
// nearest option).
Choice aim_start(const Run& r, double a) {
    Choice best;
    double dist = std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < r.opts.size(); ++i) {
        const double v = clampd(a, r.opts[i].lo, r.opts[i].hi);
        if (std::fabs(v - a) < dist) {
            dist = std::fabs(v - a);
            best = {static_cast<int>(i), v};
        }
    }
    return best;
}

Choice aim_end(const Run& r, double b) {
    Choice best;
    double dist = std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < r.opts.size(); ++i) {
        const double a = r.opts[i].rem - b;
        const double v = clampd(a, r.opts[i].lo, r.opts[i].hi);
        if (std::fabs(v - a) < dist) {
            dist = std::fabs(v - a);
            best = {static_cast<int>(i), v};
        }
    }
    return best;
}

// Candidates for run j: exact partners of other runs' pieces, spread values.
void candidates(const RowGrid& grid, const Search& s, int j, double T, Rng& rng, int count,
                std::vector<Choice>& out) {
    out.clear();
    const Run& r = grid.runs[static_cast<std::size_t>(j)];
    const int n = static_cast<int>(grid.runs.size());
    for (int c = 0; c < count; ++c) {
        const int kind = rng.below(5);
        const int i = rng.below(n);
        const Run& other = grid.runs[static_cast<std::size_t>(i)];
        if (kind <= 1 && i != j && !other.single && s.placed(i)) {
            if (kind == 0) {
                const double b = s.end_of(i);
                if (b > kEps) out.push_back(aim_start(r, T - b));
            } else {
                out.push_back(aim_end(r, T - s.choice(i).a));
            }
        } else if (kind == 2 && i != j && !other.single && s.placed(i)) {
            // Same joints as a run two rows away keeps the pattern regular
            // without lining up with the touching rows.
            out.push_back(aim_start(r, s.choice(i).a + (other.s - r.s)));
        } else {
            const int o = rng.below(static_cast<int>(r.opts.size()));
            const RunOption& op = r.opts[static_cast<std::size_t>(o)];
            out.push_back({o, op.lo + (op.hi - op.lo) * rng.unit()});
        }
    }
}

}  // namespace

SearchResult search_plan(const RowGrid& grid, const Board& board, const Rules& rules, double budget) {
    Search s(grid, board, rules);
    const double T = board.length - board.kerf;
    Rng rng(0x5EEDull);
    const int n = static_cast<int>(grid.runs.size());
    std::vector<int> movable;
    for (int j = 0; j < n; ++j)
        if (!grid.runs[static_cast<std::size_t>(j)].single) movable.push_back(j);

    // Greedy start, row by row: the best of many candidates given the runs
    // already placed. Half the work budget caps the candidates per run: on a
    // floor of very many runs fewer spread lengths, and partners among the
    // runs placed last only.
    // The work of one cost() with every run placed, as the search will see it.
    const double before = s.work();
    for (int j : movable) s.set(j, {0, grid.runs[static_cast<std::size_t>(j)].opts[0].lo});
    const double per_set = movable.empty() ? 0 : 2 * (s.work() - before) / static_cast<double>(movable.size());
    const double units = s.unit_cost() + per_set;
    for (int j : movable) s.remove(j);
    const double per_run = movable.empty() ? 0 : budget / 2 / units / static_cast<double>(movable.size());
    std::vector<Choice> cand;
    std::vector<int> placed;
    for (int j : movable) {
        const Run& r = grid.runs[static_cast<std::size_t>(j)];
        if (per_run < 1) {
            // Too many runs to try even one choice each: start where the run
            // placed last leaves off, to pair with its end.
            const double b = placed.empty() ? 0 : s.end_of(placed.back());
            s.set(j, b > kEps ? aim_start(r, T - b) : Choice{0, r.opts[0].lo});
            placed.push_back(j);
            continue;
        }
        cand.clear();
        const int opts = static_cast<int>(r.opts.size());
        const int steps = per_run >= 9.0 * opts ? 8 : std::max(0, static_cast<int>(per_run) / opts - 1);
        for (int o = 0; o < opts; ++o) {
            const RunOption& op = r.opts[static_cast<std::size_t>(o)];
            if (steps == 0) cand.push_back({o, op.lo});
            for (int t = 0; t <= steps && steps > 0; ++t) cand.push_back({o, op.lo + (op.hi - op.lo) * t / steps});
        }
        const double room = per_run - static_cast<double>(cand.size());
        const std::size_t partners = room >= 2.0 * static_cast<double>(placed.size())
                                         ? placed.size()
                                         : static_cast<std::size_t>(std::max(0.0, room / 2));
        for (std::size_t p = placed.size() - partners; p < placed.size(); ++p) {
            const int i = placed[p];
            const double b = s.end_of(i);
            if (b > kEps) cand.push_back(aim_start(r, T - b));
            cand.push_back(aim_end(r, T - s.choice(i).a));
        }
        Choice best = cand.front();
        double best_cost = std::numeric_limits<double>::infinity();
        for (const Choice& c : cand) {
            s.set(j, c);
            const double cost = s.cost();
            if (cost < best_cost - 1e-9) {
                best_cost = cost;
                best = c;
            }
        }
        s.set(j, best);
        placed.push_back(j);
    }

    // Local search: move one run at a time to the best of a few candidates;
    // equal cost is accepted so the search can drift across plateaus.
    SearchResult out;
    double cur = s.cost();
    std::vector<Choice> best_choice(static_cast<std::size_t>(n));
    for (int j : movable) best_choice[static_cast<std::size_t>(j)] = s.choice(j);
    double best_cost = cur;
    if (!movable.empty()) {
        const int moves = std::min(kMaxMoves, kMovesPerRun * static_cast<int>(movable.size()));
        int last_gain = 0;
        for (int it = 0; it < moves && it - last_gain < kStaleMoves && s.work() < budget; ++it) {
            const int j = movable[static_cast<std::size_t>(rng.below(static_cast<int>(movable.size())))];
            const Choice old = s.choice(j);
            candidates(grid, s, j, T, rng, 4, cand);
            Choice pick = old;
            double pick_cost = std::numeric_limits<double>::infinity();
            for (const Choice& c : cand) {
                s.set(j, c);
                const double cost = s.cost();
                if (cost < pick_cost) {
                    pick_cost = cost;
                    pick = c;
                }
            }
            if (pick_cost <= cur + 1e-9) {
                s.set(j, pick);
                cur = pick_cost;
                if (cur < best_cost - 1e-9) {
                    best_cost = cur;
                    last_gain = it;
                    for (int m : movable) best_choice[static_cast<std::size_t>(m)] = s.choice(m);
                }
            } else {
                s.set(j, old);
            }
        }
    }
    for (int j : movable) s.set(j, best_choice[static_cast<std::size_t>(j)]);
    out.choice = best_choice;
    out.boards = s.boards();
    out.hard = s.hard();
    out.soft = s.soft();
    out.work = s.work();
    return out;
}

}  // namespace plk::plan::detail
