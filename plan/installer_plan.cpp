#include "plan/installer_plan.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <limits>

#include "plan/cut_list.h"
#include "plan/floor_geometry.h"
#include "design/offcut_tag.h"
#include "plan/plan_rules.h"
#include "platform/error.h"

namespace plk::plan {

using detail::Interval;
using detail::ShrunkFloor;

namespace {

constexpr double kEps = 1e-6;
// Joints of rows i and i + 2 closer than this line up to the eye.
constexpr double kSecondRowOffset = 100;
// Search effort: moves per run, and a time cap per row direction.
constexpr int kMovesPerRun = 200;
constexpr int kMaxMoves = 12000;
constexpr int kStaleMoves = 3000;  // stop after this many moves without a gain
constexpr double kTimeCapMs = 70;  // a safety net only; normally never reached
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

// One way of filling a run: start piece a, k whole boards, end piece
// b = rem - a, with a in [lo, hi].
struct Option {
    int k = 0;
    double rem = 0;
    double lo = 0, hi = 0;
};

struct Run {
    int row = 0;  // 0-based strip
    double s = 0, e = 0;
    bool single = false;  // one piece from wall to wall
    std::vector<Option> opts;
    std::vector<int> hard;  // runs of touching rows that overlap this one
    std::vector<int> soft;  // runs two rows away that overlap this one
};

struct Strip {
    double y0 = 0, y1 = 0;
};

// The rows and runs of one orientation (rows along x of `pts`).
struct Layout {
    std::vector<Strip> strips;
    std::vector<Run> runs;
};

double clampd(double v, double lo, double hi) { return std::max(lo, std::min(hi, v)); }

Layout build_layout(const ShrunkFloor& floor, const Board& board, const Rules& rules) {
    Layout out;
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
                    Option o;
                    o.k = k;
                    o.rem = L - k * B;
                    // A run of whole boards only: a whole start and no end piece.
                    if (k == q - 1 && std::fabs(L - q * B) < kEps) {
                        Option whole = o;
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
                    Option o;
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

// The pieces of a run for a choice; b <= kEps means no end piece.
struct Choice {
    int opt = 0;
    double a = 0;
};

// Joint positions of run r under choice c.
void joints_of(const Run& r, const Option& o, double a, double B, std::vector<double>& out) {
    out.clear();
    const double b = o.rem - a;
    for (int t = 0; t < o.k; ++t) out.push_back(r.s + a + t * B);
    if (b > kEps) out.push_back(r.s + a + o.k * B);
}

int close_pairs(const std::vector<double>& u, const std::vector<double>& v, double dist) {
    int n = 0;
    for (double x : u)
        for (double y : v)
            if (std::fabs(x - y) < dist - kEps) ++n;
    return n;
}

// The choice of every run with the counts the search needs, kept up to date
// one run at a time.
class Search {
public:
    Search(const Layout& lay, const Board& board, const Rules& rules)
        : lay_(lay), B_(board.length), T_(board.length - board.kerf), kerf_(board.kerf), rules_(rules) {
        const std::size_t n = lay.runs.size();
        choice_.resize(n);
        placed_.assign(n, false);
        joints_.resize(n);
        for (std::size_t i = 0; i < n; ++i) {
            const Run& r = lay.runs[i];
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

    double cost() const { return boards() + kHardWeight * hard_ + kSoftWeight * soft_; }

    // Places (or moves) run j.
    void set(int j, Choice c) {
        const std::size_t u = static_cast<std::size_t>(j);
        if (placed_[u]) remove(j);
        choice_[u] = c;
        placed_[u] = true;
        const Run& r = lay_.runs[u];
        const Option& o = r.opts[static_cast<std::size_t>(c.opt)];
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
                hard_ += close_pairs(joints_[u], joints_[static_cast<std::size_t>(nb)], rules_.min_offset);
        for (int nb : r.soft)
            if (placed_[static_cast<std::size_t>(nb)])
                soft_ += close_pairs(joints_[u], joints_[static_cast<std::size_t>(nb)], kSecondRowOffset);
    }

    void remove(int j) {
        const std::size_t u = static_cast<std::size_t>(j);
        if (!placed_[u]) return;
        const Run& r = lay_.runs[u];
        const Choice& c = choice_[u];
        const Option& o = r.opts[static_cast<std::size_t>(c.opt)];
        for (int nb : r.hard)
            if (placed_[static_cast<std::size_t>(nb)])
                hard_ -= close_pairs(joints_[u], joints_[static_cast<std::size_t>(nb)], rules_.min_offset);
        for (int nb : r.soft)
            if (placed_[static_cast<std::size_t>(nb)])
                soft_ -= close_pairs(joints_[u], joints_[static_cast<std::size_t>(nb)], kSecondRowOffset);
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
        const int pairs = pair_count();
        int n = whole_ + singles_whole_ + static_cast<int>(starts_.size() + ends_.size()) - pairs;
        if (!singles_.empty()) n += extra_for_singles();
        return n;
    }

    // A start piece a and an end piece b share a board when a + b + kerf <= B.
    // Largest end with smallest start, else the end goes alone: optimal for
    // this threshold.
    int pair_count() const {
        std::size_t i = 0;
        int pairs = 0;
        for (auto it = ends_.rbegin(); it != ends_.rend() && i < starts_.size(); ++it)
            if (starts_[i] + *it <= T_ + kEps) {
                ++i;
                ++pairs;
            }
        return pairs;
    }

    // The boards the pairing above uses: (start, end) value pairs and the
    // unpaired values.
    void pairing(std::vector<std::pair<double, double>>& pairs, std::vector<double>& lone_starts,
                 std::vector<double>& lone_ends) const {
        std::size_t i = 0;
        for (auto it = ends_.rbegin(); it != ends_.rend(); ++it) {
            if (i < starts_.size() && starts_[i] + *it <= T_ + kEps)
                pairs.push_back({starts_[i++], *it});
            else
                lone_ends.push_back(*it);
        }
        for (; i < starts_.size(); ++i) lone_starts.push_back(starts_[i]);
    }

    // New boards needed for the one-piece runs after they have filled what
    // the cut boards leave (best fit, longest first).
    int extra_for_singles() const {
        std::vector<std::pair<double, double>> pairs;
        std::vector<double> ls, le;
        pairing(pairs, ls, le);
        std::vector<double> room;
        for (auto& p : pairs) room.push_back(B_ - p.first - p.second - kerf_);
        for (double a : ls) room.push_back(B_ - a);
        for (double b : le) room.push_back(B_ - b);
        int extra = 0;
        for (double p : singles_) {
            // A piece fits in `room` when room >= p + kerf.
            int best = -1;
            for (std::size_t i = 0; i < room.size(); ++i)
                if (room[i] >= p + kerf_ - kEps && (best < 0 || room[i] < room[static_cast<std::size_t>(best)]))
                    best = static_cast<int>(i);
            if (best >= 0) {
                room[static_cast<std::size_t>(best)] -= p + kerf_;
            } else {
                ++extra;
                room.push_back(B_ - p);
            }
        }
        return extra;
    }

    double end_of(int j) const {
        const Choice& c = choice_[static_cast<std::size_t>(j)];
        return lay_.runs[static_cast<std::size_t>(j)].opts[static_cast<std::size_t>(c.opt)].rem - c.a;
    }

private:
    static void insert(std::vector<double>& v, double x) { v.insert(std::lower_bound(v.begin(), v.end(), x), x); }
    static void erase(std::vector<double>& v, double x) {
        auto it = std::lower_bound(v.begin(), v.end(), x);
        if (it != v.end()) v.erase(it);
    }

    const Layout& lay_;
    double B_, T_, kerf_;
    const Rules& rules_;
    std::vector<Choice> choice_;
    std::vector<bool> placed_;
    std::vector<std::vector<double>> joints_;
    std::vector<double> starts_, ends_, singles_;
    int whole_ = 0, singles_whole_ = 0;
    int hard_ = 0, soft_ = 0;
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
void candidates(const Layout& lay, const Search& s, int j, double T, Rng& rng, int count,
                std::vector<Choice>& out) {
    out.clear();
    const Run& r = lay.runs[static_cast<std::size_t>(j)];
    const int n = static_cast<int>(lay.runs.size());
    for (int c = 0; c < count; ++c) {
        const int kind = rng.below(5);
        const int i = rng.below(n);
        const Run& other = lay.runs[static_cast<std::size_t>(i)];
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
            const Option& op = r.opts[static_cast<std::size_t>(o)];
            out.push_back({o, op.lo + (op.hi - op.lo) * rng.unit()});
        }
    }
}

struct Solved {
    std::vector<Choice> choice;
    double boards = 0;
    int hard = 0;
    int soft = 0;
};

Solved solve(const Layout& lay, const Board& board, const Rules& rules) {
    Search s(lay, board, rules);
    const double T = board.length - board.kerf;
    Rng rng(0x5EEDull);
    const int n = static_cast<int>(lay.runs.size());
    std::vector<int> movable;
    for (int j = 0; j < n; ++j)
        if (!lay.runs[static_cast<std::size_t>(j)].single) movable.push_back(j);

    // Greedy start, row by row: the best of many candidates given the runs
    // already placed.
    std::vector<Choice> cand;
    for (int j : movable) {
        const Run& r = lay.runs[static_cast<std::size_t>(j)];
        cand.clear();
        for (std::size_t o = 0; o < r.opts.size(); ++o)
            for (int t = 0; t <= 8; ++t)
                cand.push_back({static_cast<int>(o), r.opts[o].lo + (r.opts[o].hi - r.opts[o].lo) * t / 8});
        for (int i : movable) {
            if (!s.placed(i)) continue;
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
    }

    // Local search: move one run at a time to the best of a few candidates;
    // equal cost is accepted so the search can drift across plateaus.
    Solved out;
    double cur = s.cost();
    std::vector<Choice> best_choice(static_cast<std::size_t>(n));
    for (int j : movable) best_choice[static_cast<std::size_t>(j)] = s.choice(j);
    double best_cost = cur;
    if (!movable.empty()) {
        const auto t0 = std::chrono::steady_clock::now();
        const int moves = std::min(kMaxMoves, kMovesPerRun * static_cast<int>(movable.size()));
        int last_gain = 0;
        for (int it = 0; it < moves && it - last_gain < kStaleMoves; ++it) {
            if ((it & 63) == 0) {
                const double ms =
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
                if (ms > kTimeCapMs) break;
            }
            const int j = movable[static_cast<std::size_t>(rng.below(static_cast<int>(movable.size())))];
            const Choice old = s.choice(j);
            candidates(lay, s, j, T, rng, 4, cand);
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
    return out;
}

// A laid piece before boards are assigned (rows-along-x coordinates).
struct Cut {
    int run = 0;
    double x0 = 0, x1 = 0;
    enum Kind { Whole, Start, End, Single } kind = Whole;
    double len() const { return x1 - x0; }
};

struct Built {
    std::vector<Piece> pieces;
    std::vector<Row> rows;
    int boards = 0;
};

// Lays the chosen pieces, numbers them, assigns every piece to a board and
// names the offcuts.
Built assemble(const Layout& lay, const Solved& sol, const Board& board, bool swap_xy) {
    const double B = board.length, T = board.length - board.kerf, kerf = board.kerf;
    std::vector<Cut> cuts;
    for (std::size_t j = 0; j < lay.runs.size(); ++j) {
        const Run& r = lay.runs[j];
        const int run = static_cast<int>(j);
        if (r.single) {
            cuts.push_back({run, r.s, r.e, r.e - r.s >= B - kEps ? Cut::Whole : Cut::Single});
            continue;
        }
        const Choice& c = sol.choice[j];
        const Option& o = r.opts[static_cast<std::size_t>(c.opt)];
        double x = r.s;
        cuts.push_back({run, x, x + c.a, c.a >= B - kEps ? Cut::Whole : Cut::Start});
        x += c.a;
        for (int t = 0; t < o.k; ++t, x += B) cuts.push_back({run, x, x + B, Cut::Whole});
        // The last piece ends on the wall whatever rounding did.
        const double b = r.e - x;
        if (b > kEps) cuts.push_back({run, x, r.e, b >= B - kEps ? Cut::Whole : Cut::End});
        else if (!cuts.empty()) cuts.back().x1 = r.e;
    }

    // Boards: each a list of cut indices. Pair ends with starts as the search
    // counted, then one-piece runs best fit into what is left.
    std::vector<std::vector<int>> boards;
    std::vector<double> used;  // length taken from each board, kerf included
    std::vector<int> starts, ends, singles;
    for (std::size_t i = 0; i < cuts.size(); ++i) {
        const int id = static_cast<int>(i);
        switch (cuts[i].kind) {
            case Cut::Whole:
                boards.push_back({id});
                used.push_back(cuts[i].len());
                break;
            case Cut::Start: starts.push_back(id); break;
            case Cut::End: ends.push_back(id); break;
            case Cut::Single: singles.push_back(id); break;
        }
    }
    auto by_len = [&](int a, int b) {
        return cuts[static_cast<std::size_t>(a)].len() < cuts[static_cast<std::size_t>(b)].len() ||
               (cuts[static_cast<std::size_t>(a)].len() == cuts[static_cast<std::size_t>(b)].len() && a < b);
    };
    std::sort(starts.begin(), starts.end(), by_len);
    std::sort(ends.begin(), ends.end(), by_len);
    std::size_t si = 0;
    std::vector<bool> start_used(starts.size(), false);
    for (auto it = ends.rbegin(); it != ends.rend(); ++it) {
        const double b = cuts[static_cast<std::size_t>(*it)].len();
        if (si < starts.size() && cuts[static_cast<std::size_t>(starts[si])].len() + b <= T + kEps) {
            boards.push_back({*it, starts[si]});
            used.push_back(b + kerf + cuts[static_cast<std::size_t>(starts[si])].len());
            start_used[si++] = true;
        } else {
            boards.push_back({*it});
            used.push_back(b);
        }
    }
    for (std::size_t i = 0; i < starts.size(); ++i)
        if (!start_used[i]) {
            boards.push_back({starts[i]});
            used.push_back(cuts[static_cast<std::size_t>(starts[i])].len());
        }
    std::sort(singles.begin(), singles.end(), [&](int a, int b) { return by_len(b, a); });
    for (int id : singles) {
        const double p = cuts[static_cast<std::size_t>(id)].len();
        int best = -1;
        for (std::size_t k = 0; k < boards.size(); ++k) {
            const double room = B - used[k] - kerf;
            if (room >= p - kEps && (best < 0 || room < B - used[static_cast<std::size_t>(best)] - kerf))
                best = static_cast<int>(k);
        }
        if (best < 0) {
            boards.push_back({id});
            used.push_back(p);
        } else {
            boards[static_cast<std::size_t>(best)].push_back(id);
            used[static_cast<std::size_t>(best)] += kerf + p;
        }
    }

    // Cuts are already in laying order (row by row, wall to wall).
    std::vector<int> board_of(cuts.size(), -1);
    for (std::size_t k = 0; k < boards.size(); ++k)
        for (int id : boards[k]) board_of[static_cast<std::size_t>(id)] = static_cast<int>(k);
    // Boards are numbered in the order their first piece is laid; the
    // pieces of a board are cut in laying order.
    std::vector<int> number(boards.size(), 0);
    std::vector<std::vector<int>> order(boards.size());
    int next_board = 0;
    for (std::size_t i = 0; i < cuts.size(); ++i) {
        const std::size_t k = static_cast<std::size_t>(board_of[i]);
        if (number[k] == 0) number[k] = ++next_board;
        order[k].push_back(static_cast<int>(i));
    }
    std::vector<std::string> from(cuts.size(), "new"), offcut(cuts.size());
    std::vector<std::size_t> pos(cuts.size(), 0);
    for (std::size_t k = 0; k < order.size(); ++k)
        for (std::size_t p = 0; p < order[k].size(); ++p) pos[static_cast<std::size_t>(order[k][p])] = p;
    int next_tag = 0;
    for (std::size_t i = 0; i < cuts.size(); ++i) {
        const std::vector<int>& o = order[static_cast<std::size_t>(board_of[i])];
        const std::size_t p = pos[i];
        if (p + 1 < o.size()) {
            offcut[i] = leftover_tag(next_tag++);
            from[static_cast<std::size_t>(o[p + 1])] = offcut[i];
        }
    }

    Built out;
    out.boards = next_board;
    out.rows.resize(lay.strips.size());
    for (std::size_t r = 0; r < lay.strips.size(); ++r) {
        out.rows[r].number = static_cast<int>(r) + 1;
        out.rows[r].from = lay.strips[r].y0;
        out.rows[r].to = lay.strips[r].y1;
    }
    for (std::size_t i = 0; i < cuts.size(); ++i) {
        const Cut& c = cuts[i];
        const Run& r = lay.runs[static_cast<std::size_t>(c.run)];
        const Strip& st = lay.strips[static_cast<std::size_t>(r.row)];
        Piece p;
        p.number = static_cast<int>(i) + 1;
        p.row = r.row + 1;
        p.board = number[static_cast<std::size_t>(board_of[i])];
        p.x0 = c.x0;
        p.x1 = c.x1;
        p.y0 = st.y0;
        p.y1 = st.y1;
        if (swap_xy) {
            std::swap(p.x0, p.y0);
            std::swap(p.x1, p.y1);
        }
        p.length = c.len();
        p.width = st.y1 - st.y0;
        p.from = from[i];
        p.offcut = offcut[i];
        out.rows[static_cast<std::size_t>(r.row)].pieces.push_back(p.number);
        out.pieces.push_back(std::move(p));
    }
    return out;
}

struct Oriented {
    Built built;
    bool ok = false;
};

Oriented plan_one(const std::vector<Pt>& pts, const Board& board, const Rules& rules, bool swap_xy) {
    std::vector<Pt> p = pts;
    if (swap_xy)
        for (Pt& q : p) std::swap(q.x, q.y);
    const ShrunkFloor floor(p, rules.gap);
    const Layout lay = build_layout(floor, board, rules);
    Oriented out;
    if (lay.runs.empty()) return out;
    const Solved sol = solve(lay, board, rules);
    out.built = assemble(lay, sol, board, swap_xy);
    out.ok = true;
    return out;
}

// The outline moved so that its bounding box starts at (0, 0).
std::vector<Pt> normalised(const std::vector<Pt>& outline) {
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

}  // namespace

std::string format_mm(double mm) {
    std::string s = mm1(mm);
    if (s.size() > 2 && s.compare(s.size() - 2, 2, ".0") == 0) s.resize(s.size() - 2);
    return s + " mm";
}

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

std::vector<std::pair<double, double>> floor_on_line(const std::vector<Pt>& outline, double gap, double y) {
    return ShrunkFloor(outline, gap).on_line(y);
}

double shrunk_floor_area(const std::vector<Pt>& outline, double gap) {
    return ShrunkFloor(outline, gap).area(20000);
}

int area_bound(const std::vector<Pt>& outline, const Board& board, double gap) {
    return static_cast<int>(std::ceil(shrunk_floor_area(outline, gap) / (board.length * board.width) - 1e-9));
}

int rules_bound(const std::vector<Pt>& outline, const Board& board, const Rules& rules) {
    check_plan_input(outline, board, rules);
    const double B = board.length, T = board.length - board.kerf;
    auto cost = [&](double x) {
        if (x <= kEps) return 0.0;
        if (x >= B - kEps) return 1.0;
        return x > T - rules.min_piece + kEps ? 1.0 : 0.5;
    };
    auto one = [&](bool swap_xy) {
        std::vector<Pt> p = normalised(outline);
        if (swap_xy)
            for (Pt& q : p) std::swap(q.x, q.y);
        const Layout lay = build_layout(ShrunkFloor(p, rules.gap), board, rules);
        double sum = 0;
        for (const Run& r : lay.runs) {
            if (r.single) {
                sum += r.e - r.s >= B - kEps ? 1 : 0;
                continue;
            }
            double best = std::numeric_limits<double>::infinity();
            for (const Option& o : r.opts)
                for (double a : {o.lo, o.hi, T - rules.min_piece, o.rem - (T - rules.min_piece)}) {
                    a = clampd(a, o.lo, o.hi);
                    best = std::min(best, o.k + cost(a) + cost(o.rem - a));
                }
            sum += best;
        }
        return static_cast<int>(std::ceil(sum - 1e-9));
    };
    switch (rules.direction) {
        case RowDirection::X: return one(false);
        case RowDirection::Y: return one(true);
        default: return std::min(one(false), one(true));
    }
}

void check_plan_input(const std::vector<Pt>& outline, const Board& board, const Rules& rules,
                      const LengthFormat& fmt) {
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
    double lo, hi;
    need(ShrunkFloor(normalised(outline), rules.gap).y_extent(lo, hi),
         "No floor is left inside an expansion gap of " + fmt(rules.gap));
}

PlanResult make_plan(const std::vector<Pt>& outline, const Board& board, const Rules& rules,
                     const LengthFormat& fmt) {
    check_plan_input(outline, board, rules, fmt);
    const std::vector<Pt> pts = normalised(outline);
    PlanResult out;
    Oriented chosen;
    bool swap_xy = false;
    if (rules.direction == RowDirection::Auto) {
        Oriented x = plan_one(pts, board, rules, false);
        Oriented y = plan_one(pts, board, rules, true);
        double w = 0, h = 0;
        for (const Pt& p : pts) {
            w = std::max(w, p.x);
            h = std::max(h, p.y);
        }
        // Fewer boards wins; on a tie, rows along the longer side.
        bool take_y = !x.ok || (y.ok && (y.built.boards < x.built.boards ||
                                         (y.built.boards == x.built.boards && h > w)));
        swap_xy = take_y;
        chosen = take_y ? std::move(y) : std::move(x);
    } else {
        swap_xy = rules.direction == RowDirection::Y;
        chosen = plan_one(pts, board, rules, swap_xy);
    }
    need(chosen.ok, "No floor is left inside an expansion gap of " + fmt(rules.gap));
    out.direction = swap_xy ? RowDirection::Y : RowDirection::X;
    out.rows = std::move(chosen.built.rows);
    out.pieces = std::move(chosen.built.pieces);
    out.boards = chosen.built.boards;
    out.spare = static_cast<int>(std::ceil(out.boards * rules.spare_percent / 100 - 1e-9));
    out.floor_area = ShrunkFloor(pts, rules.gap).area(4000);
    out.warnings = check_rules(out.pieces, rules, out.direction, fmt);
    return out;
}

}  // namespace plk::plan
