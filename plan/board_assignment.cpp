// The board assignment: pieces laid in order, cut from boards, offcuts named.
#include "plan/board_assignment.h"

#include <algorithm>
#include <string>
#include <utility>

#include "design/offcut_tag.h"
#include "plan/pairing.h"

namespace plk::plan::detail {

namespace {

// A laid piece before boards are assigned (rows-along-x coordinates).
struct Cut {
    int run = 0;
    double x0 = 0, x1 = 0;
    enum Kind { Whole, Start, End, Single } kind = Whole;
    double len() const { return x1 - x0; }
};

}  // namespace

AssignedBoards assign_boards(const RowGrid& grid, const std::vector<Choice>& choice, const Board& board,
                             bool swap_xy) {
    const double B = board.length, T = board.length - board.kerf, kerf = board.kerf;
    std::vector<Cut> cuts;
    for (std::size_t j = 0; j < grid.runs.size(); ++j) {
        const Run& r = grid.runs[j];
        const int run = static_cast<int>(j);
        if (r.single) {
            cuts.push_back({run, r.s, r.e, r.e - r.s >= B - kEps ? Cut::Whole : Cut::Single});
            continue;
        }
        const Choice& c = choice[j];
        const RunOption& o = r.opts[static_cast<std::size_t>(c.opt)];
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

    AssignedBoards out;
    out.boards = next_board;
    out.rows.resize(grid.strips.size());
    for (std::size_t r = 0; r < grid.strips.size(); ++r) {
        out.rows[r].number = static_cast<int>(r) + 1;
        out.rows[r].from = grid.strips[r].y0;
        out.rows[r].to = grid.strips[r].y1;
    }
    for (std::size_t i = 0; i < cuts.size(); ++i) {
        const Cut& c = cuts[i];
        const Run& r = grid.runs[static_cast<std::size_t>(c.run)];
        const Strip& st = grid.strips[static_cast<std::size_t>(r.row)];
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

}  // namespace plk::plan::detail
