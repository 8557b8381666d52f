// The search for the runs' start pieces.
//
// The model. A run (one row between two walls) of length l is laid as a
// start piece s, k whole boards of length L and an end piece e, with
// s + e = r, the run's remainder, and s in [lo, hi] by the minimum piece.
// Let T = L - saw cut and c = T - r. An end e and a start s are cut from one
// board when e + s <= T (pairing.h). Linking the end of run i to the start
// of run j that way gives s_j <= s_i + c_i, so the runs form
//   - loops: i and j share two boards both ways, possible exactly when
//     c_i + c_j >= 0 (a run with c >= 0 is a loop on its own), and
//   - chains: runs linked one after the other, each start at least -c
//     shorter than the one before, so a chain of runs with c < 0 holds at
//     most (hi - lo) / -c + 1 of them.
// Boards for cut pieces = cut runs + chains; all the rest are whole boards.
// The plan decides this structure first, then the starts:
//   - loop seed: row by row, a run takes the start that closes a loop with a
//     run placed earlier (matching on c, the least c_i + c_j >= 0), inside the
//     joint-offset windows of the touching rows; one without a partner takes
//     a clear start and waits for one. Tried a few times with ties to chance.
//   - wider loop seed, when the loop seed leaves a run of c < 0 without a
//     partner or a row without a clear start: the same choices searched as
//     a beam, row by row (first to last, then last to first), keeping the
//     partial plans with the fewest clashes and the fewest runs of c < 0
//     that the open runs and the runs still to come cannot all partner (a
//     greedy match on c). A run closing a loop may move its open partner to
//     another clear start. Its plan is one more start when it has no clash
//     and leaves every run of c < 0 a partner.
//   - level seed: equal runs with c < 0 (a rectangle's rows) take m levels
//     (hi - lo) / (m - 1) >= -c apart; a level is used at most once a chain,
//     and the rows take the levels in an order i * g mod m whose steps keep
//     touching rows' joints apart (0, 3, 6, 2, 5, 1, 4 for 7 levels).
//   - the plain greedy start, row by row, best of many candidates.
// Each start is improved by local search (the plain one with one-run moves
// only); the cheapest plan wins. Moves:
//   - one run to the best of a few candidates (a start that pairs with
//     another run's end, an end that pairs with another's start, the
//     joints of a run two rows away, a random start);
//   - pair: a run whose start went alone starts at T - e for an end e that
//     went alone;
//   - loop: runs i, j with c_i + c_j >= 0 take s_j = s_i + c_i;
//   - block shift: every run of 2 to 6 touching rows starts d later, which
//     keeps the pairs inside the block;
//   - swap: two runs trade starts.
// A move is kept when the cost does not rise. The cost is the boards (ends
// paired with starts as the board assignment will cut them, one-piece runs
// fitted into the offcuts), plus a heavy weight per joint pair of touching
// rows too close, plus a weight per lined-up joint two rows apart that all
// together stay under one board.
//
// A Search keeps, for the choices made so far, the whole boards, the sorted
// start and end pieces and the counts of joints too close, updated one run
// at a time: a move re-counts only the moved runs' joints against their
// neighbours', one sweep over two sorted lists each. The search's work is
// counted, never timed: the same grid gives the same plan on every machine,
// and no floor takes long.
#include "plan/plan_search.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <numeric>
#include <tuple>
#include <unordered_set>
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
// Cost weights: one broken joint rule outweighs any number of boards; all
// the lined-up second-row joints together weigh less than one board (see
// Search), so they are avoided only where it costs no board.
constexpr double kHardWeight = 1000;
// Loop seeds tried, and the share of the work they may take.
constexpr int kLoopTries = 200;
constexpr double kLoopTriesShare = 0.1;
// The work of the wider loop search (a share of the budget), and its width.
constexpr double kWiderShare = 0.2;
constexpr double kWiderSearch = 0.5;  // of a search's share
constexpr std::size_t kBeamWidth = 2000;
constexpr int kBeamPasses = 2;
// The seeded starts are tried when the work budget pays for this many
// placements of every run.
constexpr double kSeedPlacements = 40;
constexpr double kSoftShare = 0.9;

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
        // No more second-row pairs than joints of one run times joints of
        // the other, over every such pair of runs.
        std::vector<double> most(n, 1);
        for (std::size_t i = 0; i < n; ++i)
            for (const RunOption& o : grid.runs[i].opts) most[i] = std::max(most[i], o.k + 1.0);
        double soft_most = 0;
        for (std::size_t i = 0; i < n; ++i)
            for (int nb : grid.runs[i].soft) soft_most += most[i] * most[static_cast<std::size_t>(nb)];
        soft_weight_ = kSoftShare / (1 + soft_most);
    }

    const Choice& choice(int j) const { return choice_[static_cast<std::size_t>(j)]; }
    bool placed(int j) const { return placed_[static_cast<std::size_t>(j)]; }
    int hard() const { return hard_; }
    int soft() const { return soft_; }

    double cost() const {
        work_ += unit_cost();
        return boards() + kHardWeight * hard_ + soft_weight_ * soft_;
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
        const int pairs = pair_ends_with_starts(starts_, ends_, T_, &partner_);
        paired_ = pairs;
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

    // After boards() (or cost()): whether the end piece of length b, or the
    // start piece of length a, went without a partner.
    bool end_unpaired(double b) const {
        const auto it = std::lower_bound(ends_.begin(), ends_.end(), b - kEps);
        if (it == ends_.end() || *it > b + kEps) return false;
        return partner_[static_cast<std::size_t>(it - ends_.begin())] < 0;
    }
    bool start_unpaired(double a) const {
        const auto it = std::upper_bound(starts_.begin(), starts_.end(), a + kEps);
        return it - starts_.begin() > paired_;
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
    double soft_weight_ = 0;
    mutable double work_ = 0;
    mutable std::vector<double> room_;  // scratch for extra_for_singles
    mutable std::vector<int> partner_;
    mutable int paired_ = 0;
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


// --- Chains seeded by levels -------------------------------------------------

// Runs with the same ends and options (rows of one straight stretch of wall),
// in row order.
std::vector<std::vector<int>> same_runs(const RowGrid& grid, const std::vector<int>& movable) {
    // Runs of the same ends share their options, unless a pipe near one
    // of them narrowed its start pieces: the options are part of the key.
    std::map<std::vector<long long>, std::vector<int>> by_ends;
    for (int j : movable) {
        const Run& r = grid.runs[static_cast<std::size_t>(j)];
        std::vector<long long> key{std::llround(r.s * 1000), std::llround(r.e * 1000)};
        for (const RunOption& o : r.opts) key.insert(key.end(), {o.k, std::llround(o.lo * 1000), std::llround(o.hi * 1000)});
        by_ends[key].push_back(j);
    }
    std::vector<std::vector<int>> out;
    for (auto& [key, runs] : by_ends)
        if (runs.size() >= 2) out.push_back(std::move(runs));
    return out;
}

// Joints of two touching rows of one group, started a and b along the run,
// keep min_offset apart (as close_pairs judges). Both rows have joints at
// their start plus t * B for t = 0..k; the starts differ by less than B, so
// only the joints one board apart or level can come close.
bool levels_fit(const RunOption& o, double a, double b, double B, double min_offset) {
    const double d = std::fabs(a - b), near = min_offset - kEps;
    return d >= near && (o.k == 0 || B - d >= near);
}

// The level of each run of a group (in row order) with at most `cap` runs
// on a level, touching rows on levels that `fit`; empty when there is none.
// Tries the even sequences first (level i * g mod m), then a greedy fill.
std::vector<int> level_sequence(const std::vector<int>& rows, int m, int cap,
                                const std::vector<std::vector<char>>& fit) {
    const std::size_t n = rows.size();
    auto touching = [&](std::size_t i) { return i > 0 && rows[i] == rows[i - 1] + 1; };
    std::vector<int> seq(n);
    for (int d = 0; d < m; ++d)
        for (int g : {m / 2 + d, m / 2 - d}) {
            if (g <= 0 || g >= m || std::gcd(g, m) != 1 || (d == 0 && g != m / 2)) continue;
            bool ok = true;
            for (std::size_t i = 0; i < n && ok; ++i) {
                seq[i] = static_cast<int>((static_cast<long long>(i) * g) % m);
                ok = !touching(i) || fit[static_cast<std::size_t>(seq[i - 1])][static_cast<std::size_t>(seq[i])];
            }
            if (ok && static_cast<int>((n + static_cast<std::size_t>(m) - 1) / static_cast<std::size_t>(m)) <= cap)
                return seq;
        }
    // Greedy: the least used level that fits the row before, away from the
    // row two before.
    std::vector<int> used(static_cast<std::size_t>(m), 0);
    for (std::size_t i = 0; i < n; ++i) {
        int best = -1;
        for (int l = 0; l < m; ++l) {
            if (used[static_cast<std::size_t>(l)] >= cap) continue;
            if (touching(i) && !fit[static_cast<std::size_t>(seq[i - 1])][static_cast<std::size_t>(l)]) continue;
            auto score = [&](int x) {
                const bool twice = i > 1 && seq[i - 2] == x;
                return std::make_pair(twice, used[static_cast<std::size_t>(x)]);
            };
            if (best < 0 || score(l) < score(best)) best = l;
        }
        if (best < 0) return {};
        seq[i] = best;
        ++used[static_cast<std::size_t>(best)];
    }
    return seq;
}

// Start pieces for groups of equal runs whose end and start cannot share a
// board (c < 0): m levels spread over the start range, at least |c| apart,
// so that every end pairs with a start one level lower; rows take the levels
// in an order that keeps touching rows' joints apart, each level used at
// most `chains` times. Then the pieces form that many chains.
std::vector<std::pair<int, Choice>> level_seed(const RowGrid& grid, const Board& board, const Rules& rules,
                                               const std::vector<int>& movable) {
    // Levels and extra chains tried: enough for any room of boards longer
    // than their joint offset, and bounded for the rest.
    constexpr int kMaxLevels = 32;
    constexpr int kMoreChains = 4;
    const double B = board.length, T = board.length - board.kerf;
    std::vector<std::pair<int, Choice>> out;
    for (const std::vector<int>& group : same_runs(grid, movable)) {
        const Run& r = grid.runs[static_cast<std::size_t>(group.front())];
        const int n = static_cast<int>(group.size());
        std::vector<int> rows;
        for (int j : group) rows.push_back(grid.runs[static_cast<std::size_t>(j)].row);
        // The option with the fewest boards for the group: k + 1 a run, and a
        // board more per chain.
        struct Plan {
            int opt = -1;
            int chains = 0;
            int levels = 0;
            std::vector<int> seq;
            double boards = std::numeric_limits<double>::infinity();
        } best;
        double free_boards = std::numeric_limits<double>::infinity();  // an option whose runs pair with themselves
        for (std::size_t o = 0; o < r.opts.size(); ++o) {
            const RunOption& op = r.opts[o];
            const double c = T - op.rem;
            if (c >= -kEps) {
                free_boards = std::min(free_boards, static_cast<double>(n) * (op.k + 1));
                continue;
            }
            const int m = std::min({n, static_cast<int>(std::floor((op.hi - op.lo) / -c + 1e-9)) + 1, kMaxLevels});
            for (int levels = m; levels >= 2; --levels) {
                const double step = (op.hi - op.lo) / (levels - 1);
                std::vector<std::vector<char>> fit(static_cast<std::size_t>(levels),
                                                   std::vector<char>(static_cast<std::size_t>(levels), 0));
                for (int p = 0; p < levels; ++p)
                    for (int q = 0; q < levels; ++q)
                        fit[static_cast<std::size_t>(p)][static_cast<std::size_t>(q)] =
                            levels_fit(op, op.hi - p * step, op.hi - q * step, B, rules.min_offset);
                std::vector<int> seq;
                const int fewest = (n + levels - 1) / levels;
                int chains = fewest;
                for (; chains <= std::min(n, fewest + kMoreChains) && seq.empty(); ++chains)
                    seq = level_sequence(rows, levels, chains, fit);
                if (seq.empty()) continue;
                --chains;
                const double boards = static_cast<double>(n) * (op.k + 1) + chains;
                if (boards < best.boards) best = {static_cast<int>(o), chains, levels, std::move(seq), boards};
                break;
            }
        }
        if (best.opt < 0 || best.boards >= free_boards || best.chains >= n) continue;
        const RunOption& op = r.opts[static_cast<std::size_t>(best.opt)];
        const double step = (op.hi - op.lo) / (best.levels - 1);
        for (std::size_t i = 0; i < group.size(); ++i)
            out.push_back({group[i], {best.opt, op.hi - best.seq[i] * step}});
    }
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return out;
}

// --- Loops first --------------------------------------------------------------

// Start pieces with the runs matched into loops: row by row, a run takes the
// start that lets it share two boards both ways with a run placed earlier
// whose c and its own add up to 0 or more, one of them below 0 (the least
// such sum, to keep the larger c for runs that need it), s_j in [s_i - c_j, s_i + c_i]; a run with
// no such partner takes a start whose joints keep clear of the touching rows
// and waits for one. Runs of c >= 0 left alone share their own two pieces.
// With `rng`, ties between partners and between clear starts go to chance
// (another try of the same start); without, to the first.
// Counts its work (joints compared) into `work` and gives up, empty, when
// that passes `limit`.
std::vector<std::pair<int, Choice>> loop_seed(const RowGrid& grid, const Board& board, const Rules& rules,
                                              const std::vector<int>& movable, Rng* rng, double limit,
                                              double& work, int* debt = nullptr) {
    constexpr std::size_t kPartnersLooked = 64;  // the open runs placed last
    constexpr int kTries = 8;
    constexpr double kEnoughRoom = 100;  // clearance beyond the rule that counts as plenty
    const double B = board.length, T = board.length - board.kerf;
    struct Open {
        int run;
        double a, c;
    };
    std::vector<Open> open;
    std::vector<std::vector<double>> joints(grid.runs.size());
    std::vector<char> placed(grid.runs.size(), 0);
    std::vector<std::pair<int, Choice>> out;
    std::vector<double> mine;
    int loops = 0;
    // How far the joints of run j started a keep from the touching rows'
    // placed so far (infinity when none touch); negative when too close.
    auto clearance = [&](const Run& r, const RunOption& o, double a) {
        joints_of(r, o, a, B, mine);
        double room = std::numeric_limits<double>::infinity();
        for (int nb : r.hard) {
            if (!placed[static_cast<std::size_t>(nb)]) continue;
            const std::vector<double>& other = joints[static_cast<std::size_t>(nb)];
            work += static_cast<double>(mine.size() + other.size() + 1);
            std::size_t k = 0;
            for (double x : mine) {
                while (k < other.size() && other[k] < x) ++k;
                if (k < other.size()) room = std::min(room, other[k] - x);
                if (k > 0) room = std::min(room, x - other[k - 1]);
            }
        }
        return room - rules.min_offset;
    };
    for (int j : movable) {
        if (work > limit) return {};
        const Run& r = grid.runs[static_cast<std::size_t>(j)];
        const RunOption& op = r.opts.front();
        const double c = T - op.rem;
        int partner = -1, ties = 0;
        double a = op.lo, best_sum = std::numeric_limits<double>::infinity();
        const std::size_t from = open.size() > kPartnersLooked ? open.size() - kPartnersLooked : 0;
        for (std::size_t k = from; k < open.size(); ++k) {
            const Open& p = open[k];
            const double sum = p.c + c;
            // Two runs of c >= 0 gain nothing: each shares its own pieces.
            if (sum < -kEps || sum > best_sum + kEps || std::min(p.c, c) >= 0) continue;
            if (sum > best_sum - kEps && !rng) continue;
            const double lo = std::max(op.lo, p.a - c), hi = std::min(op.hi, p.a + p.c);
            if (lo > hi + kEps) continue;
            for (int t = 0; t <= kTries; ++t) {
                const double v = hi > lo ? lo + (hi - lo) * t / kTries : lo;
                if (clearance(r, op, v) >= -kEps) {
                    ties = sum < best_sum - kEps ? 1 : ties + 1;
                    // Reservoir choice among equal partners.
                    if (ties == 1 || (rng && rng->below(ties) == 0)) {
                        partner = static_cast<int>(k);
                        a = v;
                    }
                    best_sum = std::min(best_sum, sum);
                    break;
                }
                if (hi <= lo) break;
            }
        }
        if (partner >= 0) {
            ++loops;
            open.erase(open.begin() + partner);
        } else {
            // A start clear of the touching rows' joints, near the middle of
            // its range, where a later partner most likely finds its own.
            const double mid = (op.lo + op.hi) / 2;
            double most = -std::numeric_limits<double>::infinity();
            for (int t = 0; t <= 2 * kTries; ++t) {
                const double v = op.lo + (op.hi - op.lo) * t / (2 * kTries);
                const double room = std::min(clearance(r, op, v), kEnoughRoom);
                const bool closer = rng ? rng->below(2) == 0 : std::fabs(v - mid) < std::fabs(a - mid);
                if (room > most + kEps || (room > most - kEps && closer)) {
                    most = room;
                    a = v;
                }
            }
            open.push_back({j, a, c});
        }
        joints_of(r, op, a, B, joints[static_cast<std::size_t>(j)]);
        placed[static_cast<std::size_t>(j)] = 1;
        out.push_back({j, {0, a}});
    }
    if (debt) {
        *debt = 0;
        for (const Open& o : open) *debt += o.c < -kEps;
    }
    // No loop closed: nothing for the search to start from that the greedy
    // start lacks.
    if (loops == 0) out.clear();
    return out;
}

// The loop seed's choices searched wider: the loop seed takes, run by run,
// the first of an ordered list of choices (close a loop with the partner of
// least sum, else open at the clearest start), and where a forced partner
// start clashes with a touching row's joints a run with c < 0 is left
// without a partner, or a later row finds no clear start. This search keeps
// many partial plans row by row (a beam): each grows by its next run's
// choices (the kLoopChoices partners of least sum, each at a clear start,
// moving the open partner to another clear start when its own is blocked;
// up to kOpenStarts clear starts spread over the range), and the partial
// plans are ranked by their clashes, then by the runs with c < 0 that the
// open runs and the runs still to come cannot all partner, then by the runs
// with c < 0 still open, then at random (a seeded draw). Partial plans alike
// in what the rest depends on (the open runs and the last row's starts) are
// kept once. The beam is as wide as the work left pays for, at most `most`;
// its work (joints compared, plans kept) is counted into `work`.
class LoopSearch {
public:
    // The runs are placed in the order of `movable`; `seed` draws the ties.
    LoopSearch(const RowGrid& grid, const Board& board, const Rules& rules, const std::vector<int>& movable,
               double limit, double& work, std::uint64_t seed)
        : grid_(grid), B_(board.length), T_(board.length - board.kerf), rules_(rules), movable_(movable),
          limit_(limit), work_(work), rng_(seed) {
        index_.assign(grid.runs.size(), -1);
        c_.resize(movable.size());
        for (std::size_t i = 0; i < movable.size(); ++i) {
            c_[i] = T_ - grid.runs[static_cast<std::size_t>(movable[i])].opts.front().rem;
            index_[static_cast<std::size_t>(movable[i])] = static_cast<int>(i);
        }
    }

    // Up to `most` partial plans kept a row, fewer when the work left would
    // not pay for them.
    std::vector<std::pair<int, Choice>> run(std::size_t most) {
        std::vector<State> beam(1), next;
        std::vector<Step> choices;
        // A grown partial plan before it is kept: its parent, its step and
        // its rank.
        struct Child {
            std::size_t parent;
            Step step;
            int clashes, debt, left;
            std::uint64_t tie, key;
        };
        std::vector<Child> grown;
        std::unordered_set<std::uint64_t> kept;
        std::size_t width = most;
        for (std::size_t i = 0; i < movable_.size(); ++i) {
            grown.clear();
            const double before = work_;
            for (std::size_t b = 0; b < beam.size(); ++b) {
                State& st = beam[b];
                steps(st, i, choices);
                for (const Step& c : choices) {
                    // Applied in place, ranked, undone.
                    apply(st, i, c);
                    int left = 0;
                    for (const Open& o : st.open) left += o.c < -kEps;
                    grown.push_back({b, c, st.clashes, debt_from(st, i + 1), left, rng_.next(), key_of(st, i)});
                    // Ranking and keying it, and the sort of the grown plans.
                    work_ += kGrownWork + 2.0 * static_cast<double>(st.open.size());
                    undo(st, i, c);
                }
            }
            // The work of one partial plan a row so far sets the width for
            // the rows left.
            const double per_state = (work_ - before) / static_cast<double>(beam.size());
            const double rows_left = static_cast<double>(movable_.size() - i);
            const double can = (limit_ - work_) / (rows_left * std::max(per_state, 1.0));
            width = static_cast<std::size_t>(std::clamp(can, 1.0, static_cast<double>(most)));
            std::sort(grown.begin(), grown.end(), [](const Child& x, const Child& y) {
                return std::tie(x.clashes, x.debt, x.left, x.tie) < std::tie(y.clashes, y.debt, y.left, y.tie);
            });
            next.clear();
            kept.clear();
            for (const Child& g : grown) {
                if (next.size() >= width) break;
                if (!kept.insert(g.key).second) continue;
                next.push_back(beam[g.parent]);
                apply(next.back(), i, g.step);
                next.back().debt = g.debt;
                work_ += static_cast<double>(i + next.back().open.size() + 1);
            }
            beam.swap(next);
        }
        if (!beam.empty()) score_ = {beam.front().clashes, beam.front().debt};
        std::vector<std::pair<int, Choice>> out;
        if (beam.empty()) return out;
        for (std::size_t i = 0; i < movable_.size(); ++i) out.push_back({movable_[i], {0, beam.front().a[i]}});
        return out;
    }

    // Whether the runs' c alone let every run of c < 0 have a partner.
    bool all_partnered() { return debt_from(State{}, 0) == 0; }

    // After run(): the clashes and the runs with c < 0 left open of its plan.
    std::pair<int, int> score() const { return score_; }

private:
    static constexpr std::size_t kPartnersLooked = 64;
    static constexpr int kTries = 8;
    static constexpr int kOpenStarts = 4;  // clear starts tried for a run left open
    static constexpr std::size_t kLoopChoices = 4;  // partners tried for a run
    static constexpr double kGrownWork = 100;  // the work of a grown partial plan besides its joints
    static constexpr double kMinSpread = 50;  // and at least this far apart
    static constexpr double kEnoughRoom = 100;

    struct Open {
        std::size_t idx;  // into movable_
        double a, c;
    };
    struct State {
        std::vector<double> a;  // start of each run placed, in movable_ order
        std::vector<Open> open;
        int clashes = 0, debt = 0;
    };
    struct Step {
        int partner;  // index into open, or -1: the run opens
        double a;
        bool clash;   // its joints come too close to a touching row's
        double pa;    // the partner's start (it may move)
    };

    // Run movable_[i] placed by step c after `st`, and taken back.
    void apply(State& st, std::size_t i, const Step& c) {
        st.a.push_back(c.a);
        st.clashes += c.clash;
        if (c.partner >= 0) {
            const std::size_t p = static_cast<std::size_t>(c.partner);
            taken_ = st.open[p];
            st.a[taken_.idx] = c.pa;
            st.open.erase(st.open.begin() + c.partner);
        } else {
            st.open.push_back({i, c.a, c_[i]});
        }
    }
    void undo(State& st, std::size_t, const Step& c) {
        st.a.pop_back();
        st.clashes -= c.clash;
        if (c.partner >= 0) {
            st.a[taken_.idx] = taken_.a;
            st.open.insert(st.open.begin() + c.partner, taken_);
        } else {
            st.open.pop_back();
        }
    }

    // A length in micrometres (lengths are never negative).
    static long long micro(double x) { return static_cast<long long>(x * 1000 + 0.5); }

    // What the runs after run i depend on: the open runs' c and starts, and
    // the starts on the row of run i; partial plans of one key are alike.
    std::uint64_t key_of(const State& st, std::size_t i) {
        pairs_.clear();
        for (const Open& o : st.open) pairs_.push_back({micro(o.c), micro(o.a)});
        std::sort(pairs_.begin(), pairs_.end());
        const int row = grid_.runs[static_cast<std::size_t>(movable_[i])].row;
        for (std::size_t k = i + 1; k-- > 0;) {
            if (grid_.runs[static_cast<std::size_t>(movable_[k])].row != row) break;
            pairs_.push_back({-1, micro(st.a[k])});
        }
        std::uint64_t h = 0x243F6A8885A308D3ull;
        for (const auto& [x, y] : pairs_)
            for (long long v : {x, y}) {
                h ^= static_cast<std::uint64_t>(v) + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
                h *= 0xBF58476D1CE4E5B9ull;
            }
        return h;
    }

    double clearance(const State& st, const Run& r, const RunOption& o, double a) {
        joints_of(r, o, a, B_, mine_);
        double room = std::numeric_limits<double>::infinity();
        for (int nb : r.hard) {
            const int k = index_[static_cast<std::size_t>(nb)];
            if (k < 0 || static_cast<std::size_t>(k) >= st.a.size()) continue;
            const Run& other_run = grid_.runs[static_cast<std::size_t>(nb)];
            joints_of(other_run, other_run.opts.front(), st.a[static_cast<std::size_t>(k)], B_, other_);
            work_ += static_cast<double>(mine_.size() + other_.size() + 1);
            std::size_t m = 0;
            for (double x : mine_) {
                while (m < other_.size() && other_[m] < x) ++m;
                if (m < other_.size()) room = std::min(room, other_[m] - x);
                if (m > 0) room = std::min(room, x - other_[m - 1]);
            }
        }
        return room - rules_.min_offset;
    }

    struct Cand {
        double sum;
        Step step;
    };

    // A start of run r in [lo, hi] clear of the touching rows, closing a
    // loop with open run k started pa: added to `loops`, or false.
    bool find_start(const State& st, const Run& r, const RunOption& op, double lo, double hi, std::size_t k,
                    double pa, double sum, std::vector<Cand>& loops) {
        for (int t = 0; t <= kTries; ++t) {
            const double v = hi > lo ? lo + (hi - lo) * t / kTries : lo;
            if (clearance(st, r, op, v) >= -kEps) {
                loops.push_back({sum, {static_cast<int>(k), v, false, pa}});
                return true;
            }
            if (hi <= lo) break;
        }
        return false;
    }

    // The choices for run movable_[i] after `st`, the loop seed's own first.
    void steps(State& st, std::size_t i, std::vector<Step>& out) {
        out.clear();
        const Run& r = grid_.runs[static_cast<std::size_t>(movable_[i])];
        const RunOption& op = r.opts.front();
        const double c = c_[i];
        std::vector<Cand> loops;
        const std::vector<Open>& open = st.open;
        const std::size_t from = open.size() > kPartnersLooked ? open.size() - kPartnersLooked : 0;
        // Partners by their sum of c, the least first; partners alike give
        // the same plan.
        order_.clear();
        for (std::size_t k = from; k < open.size(); ++k) {
            const Open& p = open[k];
            const double sum = p.c + c;
            if (sum < -kEps || std::min(p.c, c) >= 0) continue;
            bool seen = false;
            for (std::size_t q = from; q < k && !seen; ++q)
                seen = std::fabs(open[q].a - p.a) < kEps && std::fabs(open[q].c - p.c) < kEps;
            if (!seen) order_.push_back({sum, k});
        }
        std::sort(order_.begin(), order_.end());
        for (const auto& [sum, k] : order_) {
            if (loops.size() >= kLoopChoices) break;
            const Open& p = open[k];
            const double lo = std::max(op.lo, p.a - c), hi = std::min(op.hi, p.a + p.c);
            if (lo <= hi + kEps && find_start(st, r, op, lo, hi, k, p.a, sum, loops)) continue;
            // The partner, still open, may move to a start clear of its own
            // touching rows where this run's start comes clear too.
            const Run& pr = grid_.runs[static_cast<std::size_t>(movable_[p.idx])];
            const RunOption& pop = pr.opts.front();
            double& slot = st.a[p.idx];
            for (int u = 0; u <= 2 * kTries; ++u) {
                const double pa = pop.lo + (pop.hi - pop.lo) * u / (2 * kTries);
                const double lo2 = std::max(op.lo, pa - c), hi2 = std::min(op.hi, pa + p.c);
                if (lo2 > hi2 + kEps || std::fabs(pa - p.a) < kEps) continue;
                slot = pa;
                const bool ok =
                    clearance(st, pr, pop, pa) >= -kEps && find_start(st, r, op, lo2, hi2, k, pa, sum, loops);
                slot = p.a;
                if (ok) break;
            }
        }
        for (const Cand& q : loops) out.push_back(q.step);
        // Open at clear starts: the most room (up to plenty), nearest the middle.
        const double mid = (op.lo + op.hi) / 2;
        struct Start {
            double room, dist, a;
        };
        std::vector<Start> starts;
        for (int t = 0; t <= 2 * kTries; ++t) {
            const double v = op.lo + (op.hi - op.lo) * t / (2 * kTries);
            starts.push_back({std::min(clearance(st, r, op, v), kEnoughRoom), std::fabs(v - mid), v});
        }
        std::stable_sort(starts.begin(), starts.end(), [](const Start& x, const Start& y) {
            if (std::fabs(x.room - y.room) > kEps) return x.room > y.room;
            return x.dist < y.dist - kEps;
        });
        // The first, then clear starts each farthest from those taken, so
        // that the runs to come find partners across the range.
        out.push_back({-1, starts.front().a, starts.front().room < -kEps, 0});
        const std::size_t first = out.size() - 1;
        for (int t = 1; t < kOpenStarts; ++t) {
            double far = 0, at = 0;
            for (const Start& x : starts) {
                if (x.room < -kEps) continue;
                double d = std::numeric_limits<double>::infinity();
                for (std::size_t q = first; q < out.size(); ++q) d = std::min(d, std::fabs(out[q].a - x.a));
                if (d > far + kEps) {
                    far = d;
                    at = x.a;
                }
            }
            if (far < kMinSpread) break;
            out.push_back({-1, at, false, 0});
        }
    }

    // Runs with c < 0 that cannot all find a partner, counted over the open
    // runs and the runs from i on: a run with c < 0 needs one of c at least
    // its -c, and two open runs are past pairing. The longest needs first,
    // each taking the least c that is enough (an open one when it may).
    int debt_from(const State& st, std::size_t i) {
        if (i != future_at_) {
            // The runs from i on, sorted once a row.
            future_at_ = i;
            future_need_.clear();
            future_have_.clear();
            for (std::size_t k = i; k < movable_.size(); ++k) {
                if (c_[k] < -kEps) future_need_.push_back(-c_[k]);
                else if (c_[k] > kEps) future_have_.push_back(c_[k]);
            }
            std::sort(future_need_.rbegin(), future_need_.rend());
            std::sort(future_have_.begin(), future_have_.end());
            work_ += static_cast<double>(movable_.size() - i);
        }
        open_need_.clear();
        have_open_.clear();
        for (const Open& o : st.open) {
            if (o.c < -kEps) open_need_.push_back(-o.c);
            else if (o.c > kEps) have_open_.push_back(o.c);
        }
        if (open_need_.empty() && future_need_.empty()) return 0;
        std::sort(open_need_.rbegin(), open_need_.rend());
        std::sort(have_open_.begin(), have_open_.end());
        have_ = future_have_;
        work_ += static_cast<double>(open_need_.size() + have_open_.size() + future_need_.size() + 1);
        // The needs longest first, open ones before others as long.
        int left = 0;
        std::size_t a = 0, b = 0;
        while (a < open_need_.size() || b < future_need_.size()) {
            const bool open = b >= future_need_.size() ||
                              (a < open_need_.size() && open_need_[a] >= future_need_[b] - kEps);
            const double n = open ? open_need_[a++] : future_need_[b++];
            if (!open) {
                const auto it = std::lower_bound(have_open_.begin(), have_open_.end(), n - kEps);
                if (it != have_open_.end()) {
                    have_open_.erase(it);
                    continue;
                }
            }
            const auto it = std::lower_bound(have_.begin(), have_.end(), n - kEps);
            if (it == have_.end())
                ++left;
            else
                have_.erase(it);
        }
        return left;
    }

    const RowGrid& grid_;
    double B_, T_;
    const Rules& rules_;
    const std::vector<int>& movable_;
    double limit_;
    double& work_;
    std::vector<int> index_;  // each run's place in movable_, or -1
    std::vector<double> c_, mine_, other_, have_, have_open_, open_need_, future_need_, future_have_;
    std::size_t future_at_ = static_cast<std::size_t>(-1);  // the runs future_* are for
    std::vector<std::pair<long long, long long>> pairs_;
    Rng rng_;
    std::pair<int, int> score_{std::numeric_limits<int>::max(), 0};
    Open taken_{};  // the partner apply() took, for undo()
    std::vector<std::pair<double, std::size_t>> order_;
};

// The cheapest of several loop seeds (the first without chance, then with),
// as many as `budget` allows, at most kLoopTries; then, where that leaves
// runs without a partner, the wider loop search on `wider_budget`, whose
// plan goes to `wider` when it partners every run without a clash. All
// their work is added to `work`.
std::vector<std::pair<int, Choice>> best_loop_seed(const RowGrid& grid, const Board& board, const Rules& rules,
                                                   const std::vector<int>& movable, double budget,
                                                   double wider_budget, double& work,
                                                   std::vector<std::pair<int, Choice>>& wider) {
    double seeding = 0;  // the seeds' own work
    int debt = 0;
    std::vector<std::pair<int, Choice>> best =
        loop_seed(grid, board, rules, movable, nullptr, budget, seeding, &debt);
    if (best.empty()) {
        work += seeding;
        return best;
    }
    Search s(grid, board, rules);
    auto cost_of = [&](const std::vector<std::pair<int, Choice>>& seed) {
        for (const auto& [j, c] : seed) s.set(j, c);
        return s.cost();
    };
    double best_cost = cost_of(best);
    Rng rng(0x100Bull);
    for (int t = 1; t < kLoopTries && (s.work() + seeding) * (t + 1) / t < budget; ++t) {
        int d = 0;
        std::vector<std::pair<int, Choice>> seed =
            loop_seed(grid, board, rules, movable, &rng, budget - s.work(), seeding, &d);
        if (seed.empty()) continue;
        const double cost = cost_of(seed);
        if (cost < best_cost - 1e-9) {
            best_cost = cost;
            best = std::move(seed);
            debt = d;
        }
    }
    const int clashes = static_cast<int>(best_cost / kHardWeight);
    if (debt > 0 || clashes > 0) {
        // Runs left without a partner, or rows without a clear start: the
        // choices searched wider, rows first to last and last to first, on
        // a work of their own. A plan without clashes that leaves every run
        // a partner is another start.
        const std::vector<int> reversed(movable.rbegin(), movable.rend());
        const double share = wider_budget / kBeamPasses;
        // Worth it only when every run of c < 0 can have a partner at all.
        const bool can = LoopSearch(grid, board, rules, movable, seeding, seeding, 0).all_partnered();
        for (int pass = 0; pass < kBeamPasses && can; ++pass) {
            LoopSearch beam(grid, board, rules, pass % 2 ? reversed : movable, seeding + share, seeding,
                            0xBEA3ull + static_cast<std::uint64_t>(pass));
            std::vector<std::pair<int, Choice>> found = beam.run(kBeamWidth);
            if (found.empty() || beam.score() != std::make_pair(0, 0)) continue;
            wider = std::move(found);
            break;
        }
    }
    work += s.work() + seeding;
    return best;
}

// --- Greedy start and local search -------------------------------------------

// The greedy start, row by row: the best of many candidates given the runs
// already placed (and the `seeded` ones, placed first). Half the work budget
// caps the candidates per run: on a floor of very many runs fewer spread
// lengths, and partners among the runs placed last only.
void greedy_start(const RowGrid& grid, Search& s, const std::vector<int>& movable,
                  const std::vector<std::pair<int, Choice>>& seeded, double T, double budget) {
    // The work of one cost() with every run placed, as the search will see it.
    const double before = s.work();
    for (int j : movable) s.set(j, {0, grid.runs[static_cast<std::size_t>(j)].opts[0].lo});
    const double per_set = movable.empty() ? 0 : 2 * (s.work() - before) / static_cast<double>(movable.size());
    const double units = s.unit_cost() + per_set;
    for (int j : movable) s.remove(j);
    const double per_run = movable.empty() ? 0 : budget / 2 / units / static_cast<double>(movable.size());
    std::vector<Choice> cand;
    std::vector<int> placed;
    std::vector<char> fixed(grid.runs.size(), 0);
    for (const auto& [j, c] : seeded) {
        s.set(j, c);
        placed.push_back(j);
        fixed[static_cast<std::size_t>(j)] = 1;
    }
    for (int j : movable) {
        if (fixed[static_cast<std::size_t>(j)]) continue;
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
}

// A choice for run j with start piece a in option o, or none when a falls
// outside the option's range.
bool start_in(const Run& r, int o, double a, Choice& out) {
    const RunOption& op = r.opts[static_cast<std::size_t>(o)];
    if (a < op.lo - kEps || a > op.hi + kEps) return false;
    out = {o, clampd(a, op.lo, op.hi)};
    return true;
}

// The local search from the choices in `s`: moves of one run to the best of
// a few candidates, and with `several` also moves of several runs at once
// (a pair, a loop of two runs, a block of rows shifted, two runs swapping
// starts); a move is kept when
// the cost does not rise, so the search drifts across plateaus. Stops after
// its moves, after kStaleMoves without a gain, or when the work reaches
// `budget`. Returns the best choices seen.
std::vector<Choice> local_search(const RowGrid& grid, Search& s, const std::vector<int>& movable, double T,
                                 double budget, Rng& rng, bool several) {
    const int n = static_cast<int>(grid.runs.size());
    std::vector<Choice> best_choice(static_cast<std::size_t>(n));
    for (int j : movable) best_choice[static_cast<std::size_t>(j)] = s.choice(j);
    if (movable.empty()) return best_choice;
    double cur = s.cost();
    double best_cost = cur;
    // The movable runs of each row, for block shifts.
    std::vector<std::vector<int>> by_row(grid.strips.size());
    for (int j : movable) by_row[static_cast<std::size_t>(grid.runs[static_cast<std::size_t>(j)].row)].push_back(j);
    std::vector<Choice> cand;
    std::vector<std::pair<int, Choice>> move, undo;
    const int nm = static_cast<int>(movable.size());
    auto pick_run = [&] { return movable[static_cast<std::size_t>(rng.below(nm))]; };
    // Applies `move`; keeps it when the cost does not rise.
    auto try_move = [&]() {
        undo.clear();
        for (const auto& [j, c] : move) undo.push_back({j, s.choice(j)});
        for (const auto& [j, c] : move) s.set(j, c);
        const double cost = s.cost();
        if (cost <= cur + 1e-9) {
            cur = cost;
            return true;
        }
        for (auto it = undo.rbegin(); it != undo.rend(); ++it) s.set(it->first, it->second);
        return false;
    };
    const int moves = std::min(kMaxMoves, kMovesPerRun * nm);
    int last_gain = 0;
    for (int it = 0; it < moves && it - last_gain < kStaleMoves && s.work() < budget; ++it) {
        const int kind = several ? rng.below(8) : 0;
        move.clear();
        if (kind < 4) {
            // One run to the best of a few candidates.
            const int j = pick_run();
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
            } else {
                s.set(j, old);
            }
        } else if (kind == 4) {
            // Pair: a run whose start went alone starts where an end that
            // went alone leaves off.
            int i = -1, j = -1;
            for (int t = 0; t < 8 && (i < 0 || j < 0); ++t) {
                const int x = pick_run();
                if (i < 0 && s.end_of(x) > kEps && s.end_unpaired(s.end_of(x))) i = x;
                else if (j < 0 && s.start_unpaired(s.choice(x).a)) j = x;
            }
            if (i < 0 || j < 0 || i == j) continue;
            move.push_back({j, aim_start(grid.runs[static_cast<std::size_t>(j)], T - s.end_of(i))});
            try_move();
        } else if (kind == 5) {
            // Loop: runs i and j share two boards both ways when their c
            // values sum to 0 or more; then j starts c_i after i starts.
            const int i = pick_run(), j = pick_run();
            if (i == j) continue;
            const Run& ri = grid.runs[static_cast<std::size_t>(i)];
            const Run& rj = grid.runs[static_cast<std::size_t>(j)];
            const int oi = rng.below(static_cast<int>(ri.opts.size())), oj = rng.below(static_cast<int>(rj.opts.size()));
            const RunOption& pi = ri.opts[static_cast<std::size_t>(oi)];
            const RunOption& pj = rj.opts[static_cast<std::size_t>(oj)];
            const double ci = T - pi.rem, cj = T - pj.rem;
            if (ci + cj < -kEps) continue;
            // s_j = s_i + c_i with both starts in range, s_i near its start now.
            const double lo = std::max(pi.lo, pj.lo - ci), hi = std::min(pi.hi, pj.hi - ci);
            if (lo > hi + kEps) continue;
            const double a = clampd(s.choice(i).a, lo, std::max(lo, hi));
            move.push_back({i, {oi, a}});
            move.push_back({j, {oj, clampd(a + ci, pj.lo, pj.hi)}});
            try_move();
        } else if (kind == 6) {
            // Block shift: the runs of 2 to 6 touching rows start d later
            // (their ends d earlier), so pairs inside the block hold.
            const int rows = 2 + rng.below(5);
            const int first = rng.below(static_cast<int>(by_row.size()));
            const double d = (rng.unit() * 2 - 1) * (grid.runs.empty() ? 0 : 400);
            bool ok = true;
            for (int r = first; r < first + rows && r < static_cast<int>(by_row.size()) && ok; ++r)
                for (int j : by_row[static_cast<std::size_t>(r)]) {
                    Choice c;
                    ok = ok && start_in(grid.runs[static_cast<std::size_t>(j)], s.choice(j).opt, s.choice(j).a + d, c);
                    move.push_back({j, c});
                }
            if (!ok || move.empty()) continue;
            try_move();
        } else {
            // Swap: two runs trade start pieces.
            const int i = pick_run(), j = pick_run();
            if (i == j) continue;
            Choice ci, cj;
            if (!start_in(grid.runs[static_cast<std::size_t>(i)], s.choice(i).opt, s.choice(j).a, ci) ||
                !start_in(grid.runs[static_cast<std::size_t>(j)], s.choice(j).opt, s.choice(i).a, cj))
                continue;
            move.push_back({i, ci});
            move.push_back({j, cj});
            try_move();
        }
        if (cur < best_cost - 1e-9) {
            best_cost = cur;
            last_gain = it;
            for (int m : movable) best_choice[static_cast<std::size_t>(m)] = s.choice(m);
        }
    }
    return best_choice;
}

}  // namespace

SearchResult search_plan(const RowGrid& grid, const Board& board, const Rules& rules, double budget) {
    const double T = board.length - board.kerf;
    const int n = static_cast<int>(grid.runs.size());
    std::vector<int> movable;
    for (int j = 0; j < n; ++j)
        if (!grid.runs[static_cast<std::size_t>(j)].single) movable.push_back(j);

    // Searches from the runs matched into loops, from the levelled chains
    // (when runs repeat) and from the plain greedy start, sharing the work;
    // the cheapest plan wins, the later one on a tie.
    // A budget that pays for only a few placements of every run is left
    // to the plain start.
    double work = 0;
    std::vector<std::vector<std::pair<int, Choice>>> seeds;
    std::vector<std::pair<int, Choice>> wider;
    {
        Search probe(grid, board, rules);
        for (int j : movable) probe.set(j, {0, grid.runs[static_cast<std::size_t>(j)].opts[0].lo});
        work += probe.work();
        if (budget >= kSeedPlacements * (probe.work() + probe.unit_cost())) {
            std::vector<std::pair<int, Choice>> loops = best_loop_seed(
                grid, board, rules, movable, budget * kLoopTriesShare, budget * kWiderShare, work, wider);
            if (!loops.empty()) seeds.push_back(std::move(loops));
            std::vector<std::pair<int, Choice>> levels = level_seed(grid, board, rules, movable);
            if (!levels.empty()) seeds.push_back(std::move(levels));
        }
    }
    seeds.emplace_back();
    SearchResult out;
    double out_cost = std::numeric_limits<double>::infinity();
    // The wider loop search's start, when there is one, is searched on a
    // share of its own, after the others.
    const double share = budget / static_cast<double>(seeds.size());
    const std::size_t first_wider = seeds.size();
    if (!wider.empty()) seeds.push_back(std::move(wider));
    for (std::size_t k = 0; k < seeds.size(); ++k) {
        const std::vector<std::pair<int, Choice>>& seeded = seeds[k];
        // The wider start, left with few runs without a partner, needs less.
        const double mine = k == first_wider ? share * kWiderSearch : share;
        Search s(grid, board, rules);
        Rng rng(0x5EEDull);
        greedy_start(grid, s, movable, seeded, T, mine);
        const std::vector<Choice> choice = local_search(grid, s, movable, T, mine, rng, !seeded.empty());
        for (int j : movable) s.set(j, choice[static_cast<std::size_t>(j)]);
        const double cost = s.cost();
        work += s.work();
        if (cost <= out_cost + 1e-9) {
            out_cost = cost;
            out.choice = choice;
            out.boards = s.boards();
            out.hard = s.hard();
            out.soft = s.soft();
        }
    }
    out.work = work;
    return out;
}

}  // namespace plk::plan::detail
