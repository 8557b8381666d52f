// The board assignment: pieces laid in order, cut to the floor, cut from
// boards, offcuts named.
#include "plan/board_assignment.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <set>
#include <string>
#include <utility>

#include "design/offcut_tag.h"
#include "plan/pairing.h"

namespace plk::plan::detail {

namespace {

// A piece narrower than this across its row would print as 0 mm: it is left
// out (a sliver of floor at a sharp corner).
constexpr double kMinWidth = 0.05;

// A laid piece before boards are assigned (rows-along-x coordinates).
struct Cut {
    int run = 0;
    double x0 = 0, x1 = 0;
    enum Kind { Whole, Start, End, Single } kind = Whole;
    double len() const { return x1 - x0; }
    Cut(int r, double a, double b, Kind k) : run(r), x0(a), x1(b), kind(k) {}
    // Its floor: y0..y1 across the row, and its outline unless it fills the
    // rectangle x0..x1, y0..y1.
    double y0 = 0, y1 = 0;
    Polygon shape;
};

bool axis_rectangle(const Polygon& p) {
    if (p.size() != 4) return false;
    for (std::size_t i = 0; i < 4; ++i) {
        const Pt& a = p[i];
        const Pt& b = p[(i + 1) % 4];
        if (a.x != b.x && a.y != b.y) return false;
    }
    return true;
}

// The floor the cut covers: the strip when the run fills it there, else the
// run's floor clipped to the cut (one polygon: every line across the run's
// floor meets it once).
void cut_to_floor(const Run& r, const Strip& st, Cut& c) {
    constexpr double kRounding = 6e-4;  // the run's floor is rounded to micrometres
    for (const Interval& iv : r.full)
        if (iv.first <= c.x0 + kRounding && iv.second >= c.x1 - kRounding) {
            c.y0 = st.y0;
            c.y1 = st.y1;
            return;
        }
    const std::vector<Polygon> parts = clip_polygon(r.floor, c.x0, st.y0 - 1, c.x1, st.y1 + 1);
    if (parts.empty()) {
        c.y0 = c.y1 = st.y0;
        return;
    }
    const Polygon& p = parts.front();
    c.y0 = c.y1 = p.front().y;
    for (const Pt& q : p) {
        c.y0 = std::min(c.y0, q.y);
        c.y1 = std::max(c.y1, q.y);
    }
    // On the strip's edges exactly, never a micrometre wider than the strip.
    if (std::fabs(c.y0 - st.y0) < kRounding) c.y0 = st.y0;
    if (std::fabs(c.y1 - st.y1) < kRounding) c.y1 = st.y1;
    if (!axis_rectangle(p)) c.shape = p;
}

}  // namespace

AssignedBoards assign_boards(const RowGrid& grid, const std::vector<Choice>& choice, const Board& board,
                             bool swap_xy) {
    const double B = board.length, T = board.length - board.kerf, kerf = board.kerf;
    std::vector<Cut> cuts;
    std::size_t expected = 0;
    for (std::size_t j = 0; j < grid.runs.size(); ++j)
        expected += grid.runs[j].single ? 1 : grid.runs[j].opts[static_cast<std::size_t>(choice[j].opt)].k + 2;
    cuts.reserve(expected);
    for (std::size_t j = 0; j < grid.runs.size(); ++j) {
        const Run& r = grid.runs[j];
        const int run = static_cast<int>(j);
        if (r.single) {
            cuts.emplace_back(run, r.s, r.e, r.e - r.s >= B - kEps ? Cut::Whole : Cut::Single);
            continue;
        }
        const Choice& c = choice[j];
        const RunOption& o = r.opts[static_cast<std::size_t>(c.opt)];
        double x = r.s;
        // A start piece of 0 mm is none.
        if (c.a > kEps) cuts.emplace_back(run, x, x + c.a, c.a >= B - kEps ? Cut::Whole : Cut::Start);
        x += c.a;
        for (int t = 0; t < o.k; ++t, x += B) cuts.emplace_back(run, x, x + B, Cut::Whole);
        // The last piece ends on the wall whatever rounding did.
        const double b = r.e - x;
        if (b > kEps) cuts.emplace_back(run, x, r.e, b >= B - kEps ? Cut::Whole : Cut::End);
        else if (!cuts.empty() && cuts.back().run == run) cuts.back().x1 = r.e;
    }
    for (Cut& c : cuts) {
        const Run& r = grid.runs[static_cast<std::size_t>(c.run)];
        cut_to_floor(r, grid.strips[static_cast<std::size_t>(r.row)], c);
    }
    cuts.erase(std::remove_if(cuts.begin(), cuts.end(), [](const Cut& c) { return c.y1 - c.y0 < kMinWidth; }),
               cuts.end());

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
    auto lengths = [&](const std::vector<int>& ids) {
        std::vector<double> out;
        for (int id : ids) out.push_back(cuts[static_cast<std::size_t>(id)].len());
        return out;
    };
    const std::vector<double> start_len = lengths(starts), end_len = lengths(ends);
    std::vector<int> partner;
    const std::size_t paired = static_cast<std::size_t>(pair_ends_with_starts(start_len, end_len, T, &partner));
    for (std::size_t e = ends.size(); e-- > 0;) {
        if (partner[e] >= 0) {
            const std::size_t si = static_cast<std::size_t>(partner[e]);
            boards.push_back({ends[e], starts[si]});
            used.push_back(end_len[e] + kerf + start_len[si]);
        } else {
            boards.push_back({ends[e]});
            used.push_back(end_len[e]);
        }
    }
    for (std::size_t i = paired; i < starts.size(); ++i) {
        boards.push_back({starts[i]});
        used.push_back(start_len[i]);
    }
    std::sort(singles.begin(), singles.end(), [&](int a, int b) { return by_len(b, a); });
    // Best fit: the board with the least room that still takes the piece, the
    // first of equal ones.
    std::set<std::pair<double, int>> room;
    for (std::size_t k = 0; k < boards.size(); ++k) room.insert({B - used[k] - kerf, static_cast<int>(k)});
    for (int id : singles) {
        const double p = cuts[static_cast<std::size_t>(id)].len();
        const auto it = room.lower_bound({p - kEps, INT_MIN});
        if (it == room.end()) {
            room.insert({B - p - kerf, static_cast<int>(boards.size())});
            boards.push_back({id});
            used.push_back(p);
        } else {
            const std::size_t best = static_cast<std::size_t>(it->second);
            room.erase(it);
            boards[best].push_back(id);
            used[best] += kerf + p;
            room.insert({B - used[best] - kerf, static_cast<int>(best)});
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

    AssignedBoards out;
    out.boards = next_board;
    out.rows.resize(grid.strips.size());
    for (std::size_t r = 0; r < grid.strips.size(); ++r) {
        out.rows[r].number = static_cast<int>(r) + 1;
        out.rows[r].from = grid.strips[r].y0;
        out.rows[r].to = grid.strips[r].y1;
    }
    out.pieces.reserve(cuts.size());
    for (std::size_t i = 0; i < cuts.size(); ++i) {
        Cut& c = cuts[i];
        const Run& r = grid.runs[static_cast<std::size_t>(c.run)];
        Piece p;
        p.number = static_cast<int>(i) + 1;
        p.row = r.row + 1;
        p.board = number[static_cast<std::size_t>(board_of[i])];
        p.x0 = c.x0;
        p.x1 = c.x1;
        p.y0 = c.y0;
        p.y1 = c.y1;
        p.shape = std::move(c.shape);
        if (swap_xy) {
            std::swap(p.x0, p.y0);
            std::swap(p.x1, p.y1);
            for (Pt& q : p.shape) std::swap(q.x, q.y);
        }
        p.length = c.len();
        p.width = c.y1 - c.y0;
        p.from = std::move(from[i]);
        p.offcut = std::move(offcut[i]);
        out.rows[static_cast<std::size_t>(r.row)].pieces.push_back(p.number);
        out.pieces.push_back(std::move(p));
    }
    return out;
}

}  // namespace plk::plan::detail
