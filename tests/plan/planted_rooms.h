#pragma once
// Planted rooms: rooms built so that a plan without waste exists, to see
// whether the installer plan finds it. Rows are one board wide (no gap, so
// the row grid is the rows as built); blocks of 2 to 5 rows step in at the
// left wall like a staircase, and the right wall steps with the rows'
// lengths. Blocks come in pairs A, B of equal size whose remainders past the
// whole boards are T + d and T - d (T = board length less the saw cut): row
// a of A and its partner b of B start s and s - d, so that a's end and b's
// start, and b's end and a's start, add up to T exactly. Every board is
// then used to the saw cut, and the fewest boards are the area bound.
// Touching rows keep their joints min_offset apart. All coordinates are
// whole millimetres.
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "plan/plan_types.h"
#include "testing/rooms.h"

namespace plk::plan::testing {

struct PlantedRoom {
    std::string name;
    std::vector<Pt> outline;
    Board board;
    Rules rules;
    int optimum = 0;  // the boards of the planted plan
};

namespace planted_detail {

struct Block {
    int rows = 0;
    int k = 0;      // whole boards a row
    int rem = 0;    // T + d or T - d
    int x0 = 0;     // left wall
    int pair = 0;   // index of the pair it belongs to
    bool first = false;  // A of its pair (remainder T + d)
};

// Joints of a row from x0 started s with k whole boards.
inline std::vector<double> joints(int x0, int s, int k, double L) {
    std::vector<double> out;
    for (int t = 0; t <= k; ++t) out.push_back(x0 + s + t * L);
    return out;
}

inline bool apart(const std::vector<double>& u, const std::vector<double>& v, double min_offset) {
    for (double a : u)
        for (double b : v)
            if (std::fabs(a - b) < min_offset) return false;
    return true;
}

}  // namespace planted_detail

// The room of `rows_wanted` rows (about) from generator seed `seed`; empty
// outline when the rows could not be started apart (try another seed).
inline PlantedRoom planted_room(std::uint64_t seed, int rows_wanted) {
    using namespace planted_detail;
    rooms::Gen g(seed);
    PlantedRoom room;
    room.board = Board{};  // 1285 x 192, 3 mm saw cut
    room.rules.gap = 0;
    room.rules.direction = RowDirection::X;
    const int L = static_cast<int>(room.board.length);
    const int T = L - static_cast<int>(room.board.kerf);
    const double W = room.board.width;
    const int min_cut = static_cast<int>(room.rules.min_piece);
    const double offset = room.rules.min_offset + 10;  // a margin over the rule

    // Pairs of blocks, then the blocks in a random order.
    std::vector<Block> blocks;
    int total = 0;
    for (int p = 0; total < rows_wanted; ++p) {
        const int m = 2 + g.below(4);
        const int d = g.below(201);
        for (int side = 0; side < 2; ++side) {
            Block b;
            b.rows = m;
            b.k = 1 + g.below(5);
            b.rem = side == 0 ? T + d : T - d;
            b.pair = p;
            b.first = side == 0;
            blocks.push_back(b);
        }
        total += 2 * m;
    }
    for (std::size_t i = blocks.size(); i > 1; --i) std::swap(blocks[i - 1], blocks[static_cast<std::size_t>(g.below(static_cast<int>(i)))]);
    int x0 = 0;
    for (Block& b : blocks) {
        b.x0 = x0;
        x0 += 100 + g.below(500);
    }
    const int pairs = static_cast<int>(blocks.size()) / 2;
    std::vector<int> d_of(static_cast<std::size_t>(pairs));
    for (const Block& b : blocks)
        if (b.first) d_of[static_cast<std::size_t>(b.pair)] = b.rem - T;

    // Starts row by row: the first block of a pair reached takes free starts
    // (s for A in [min_cut + d, T - min_cut], s - d for B), the second matches
    // each row with an unmatched row of the first. A start whose joints come
    // too close to the row above is tried again; a room that cannot be
    // finished this way is given up.
    for (int attempt = 0; attempt < 400; ++attempt) {
        std::vector<std::vector<int>> open(static_cast<std::size_t>(pairs));  // the A start of each unmatched row
        std::vector<char> seen(static_cast<std::size_t>(pairs), 0);
        std::vector<int> starts;
        int prev_x0 = 0, prev_s = -1, prev_k = 0;
        bool ok = true;
        for (std::size_t bi = 0; bi < blocks.size() && ok; ++bi) {
            const Block& b = blocks[bi];
            const std::size_t p = static_cast<std::size_t>(b.pair);
            const int d = d_of[p];
            const bool opening = !seen[p];
            for (int r = 0; r < b.rows && ok; ++r) {
                auto fits = [&](int s) {
                    return prev_s < 0 || apart(joints(prev_x0, prev_s, prev_k, L), joints(b.x0, s, b.k, L), offset);
                };
                int s = -1;
                if (opening) {
                    // The A start a, from which this row's start follows.
                    for (int t = 0; t < 60 && s < 0; ++t) {
                        const int a = min_cut + d + g.below(T - 2 * min_cut - d + 1);
                        const int mine = b.first ? a : a - d;
                        if (fits(mine)) {
                            s = mine;
                            open[p].push_back(a);
                        }
                    }
                } else {
                    std::vector<int>& o = open[p];
                    for (std::size_t i = 0; i < o.size() && s < 0; ++i) {
                        const int mine = b.first ? o[i] : o[i] - d;
                        if (fits(mine)) {
                            s = mine;
                            o.erase(o.begin() + static_cast<long>(i));
                        }
                    }
                }
                if (s < 0) {
                    ok = false;
                    break;
                }
                starts.push_back(s);
                prev_x0 = b.x0;
                prev_s = s;
                prev_k = b.k;
            }
            seen[p] = 1;
        }
        if (!ok) continue;

        // The outline: top, right wall down, bottom, left wall up.
        std::vector<Pt> pts;
        std::vector<int> x1(blocks.size());
        int optimum = 0;
        for (std::size_t bi = 0; bi < blocks.size(); ++bi) {
            x1[bi] = blocks[bi].x0 + blocks[bi].k * L + blocks[bi].rem;
            optimum += blocks[bi].rows * (blocks[bi].k + 1);
        }
        double y = 0;
        pts.push_back({static_cast<double>(blocks[0].x0), 0});
        pts.push_back({static_cast<double>(x1[0]), 0});
        std::vector<double> edge;
        for (std::size_t bi = 0; bi + 1 < blocks.size(); ++bi) {
            y += blocks[bi].rows * W;
            edge.push_back(y);
            if (x1[bi] != x1[bi + 1]) {
                pts.push_back({static_cast<double>(x1[bi]), y});
                pts.push_back({static_cast<double>(x1[bi + 1]), y});
            }
        }
        y += blocks.back().rows * W;
        pts.push_back({static_cast<double>(x1.back()), y});
        pts.push_back({static_cast<double>(blocks.back().x0), y});
        for (std::size_t bi = blocks.size() - 1; bi-- > 0;) {
            pts.push_back({static_cast<double>(blocks[bi + 1].x0), edge[bi]});
            pts.push_back({static_cast<double>(blocks[bi].x0), edge[bi]});
        }
        room.outline = std::move(pts);
        room.optimum = optimum;
        room.name = "planted #" + std::to_string(seed) + ", " + std::to_string(total) + " rows";
        return room;
    }
    return room;
}

// `count` planted rooms of 10 to 50 rows (seeds that give no room skipped).
inline std::vector<PlantedRoom> planted_rooms(int count) {
    std::vector<PlantedRoom> out;
    rooms::Gen sizes(2020);
    for (std::uint64_t seed = 1; static_cast<int>(out.size()) < count && seed < 1000; ++seed) {
        const int rows = 10 + sizes.below(31);
        PlantedRoom r = planted_room(seed, rows);
        if (!r.outline.empty()) out.push_back(std::move(r));
    }
    return out;
}

}  // namespace plk::plan::testing
