// Board counts against what is known to be possible: rooms the plan already
// fitted before it knew about wall steps (no more boards than then), the
// 4.0 x 5.0 m room at its least, planted rooms with a plan without waste, and
// rectangles against the plan's lower bound. Every cut list proves its plan.
// Prints the tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "plan/cut_list.h"
#include "testing/case_share.h"
#include "plan/board_assignment.h"
#include "plan/installer_plan.h"
#include "plan/piece_shape.h"
#include "plan/plan_search.h"
#include "plan/row_grid.h"
#include "testing/fitted_rooms.h"
#include "tests/plan/cut_list_checker.h"
#include "tests/plan/planted_rooms.h"

namespace plk::plan {
namespace {

TEST(BoardCounts, NoRiseOnRoomsThatAlreadyFitted) {
    std::printf("%-40s %7s %7s %8s\n", "room", "before", "after", "notched");
    for (const rooms::FittedRoom& room : rooms::fitted_rooms()) {
        SCOPED_TRACE(room.name);
        const PlanResult p = make_plan(room.outline, room.board, room.rules);
        int notched = 0;
        for (const Piece& piece : p.pieces) notched += !piece.shape.empty();
        std::printf("%-40s %7d %7d %8d\n", room.name.c_str(), room.boards_before, p.boards, notched);
        EXPECT_LE(p.boards, room.boards_before);
        EXPECT_TRUE(p.warnings.empty());
        const testing::CutListReport rep =
            testing::check_cut_list(cut_list_csv(p.pieces), room.outline, room.board, room.rules, p.boards);
        EXPECT_TRUE(rep.faults.empty() && rep.off_floor.empty() && rep.broken.empty());
    }
}

// The checker finds nothing wrong and nothing broken in the plan's cut list.
void expect_proved(const PlanResult& p, const std::vector<Pt>& outline, const Board& board, const Rules& rules) {
    const testing::CutListReport rep = testing::check_cut_list(cut_list_csv(p.pieces), outline, board, rules, p.boards);
    EXPECT_TRUE(rep.faults.empty() && rep.off_floor.empty() && rep.broken.empty())
        << (rep.faults.empty() ? "" : rep.faults[0]) << (rep.broken.empty() ? "" : rep.broken[0]);
}

TEST(BoardCounts, FourByFiveMetresTakesTheLeastPossible) {
    // 3980 mm rows: 2 whole boards and two cut pieces making 1410 mm, more
    // than a board less the saw cut, so a row's start and end never share a
    // board. An end and the start it shares a board with add up to at most
    // 1282 mm, so each start of a chain is at least 128 mm shorter than the
    // one before, within 300..1110 mm: at most 7 rows a chain, 4 chains for
    // 26 rows, 2 * 26 + 26 + 4 = 82 boards.
    for (RowDirection d : {RowDirection::X, RowDirection::Auto}) {
        Rules rules;
        rules.direction = d;
        const auto room = rooms::rect(4000, 5000);
        const PlanResult p = make_plan(room, {}, rules);
        EXPECT_EQ(p.boards, 82);
        EXPECT_EQ(p.bound, 82);
        EXPECT_TRUE(p.warnings.empty());
        expect_proved(p, room, {}, rules);
    }
}

TEST(BoardCounts, PlantedRoomsReachTheirOptimum) {
    // The bound finds the planted optimum; the plan never takes fewer (the
    // checker would say so), reaches it on at least 18 of the 20 rooms and
    // is never more than one board above it.
    const std::vector<testing::PlantedRoom> planted = testing::planted_rooms(20);
    ASSERT_EQ(planted.size(), 20u);
    int at_optimum = 0;
    std::printf("%-32s %6s %7s %7s %6s\n", "room", "walls", "optimum", "boards", "bound");
    for (const testing::PlantedRoom& room : planted) {
        SCOPED_TRACE(room.name);
        const PlanResult p = make_plan(room.outline, room.board, room.rules);
        std::printf("%-32s %6zu %7d %7d %6d\n", room.name.c_str(), room.outline.size(), room.optimum, p.boards,
                    p.bound);
        // The planted plan wastes nothing: no plan takes fewer boards.
        EXPECT_EQ(area_bound(room.outline, room.board, room.rules.gap), room.optimum);
        EXPECT_EQ(p.bound, room.optimum);
        EXPECT_GE(p.boards, room.optimum);
        EXPECT_LE(p.boards, room.optimum + 1);
        at_optimum += p.boards == room.optimum;
        EXPECT_TRUE(p.warnings.empty());
        expect_proved(p, room.outline, room.board, room.rules);
    }
    std::printf("at the optimum: %d of %zu\n", at_optimum, planted.size());
    EXPECT_GE(at_optimum, 18);
}

TEST(BoardCounts, RectanglesAgainstTheirBound) {
    // Rectangles from 2 to 20 m a side, default rules. No plan beats the
    // bound; every plan is at most one board above it and at least 90 % of
    // them meet it. Rows that may also take a board less (widths 2, 11 and
    // 20 m) are bounded by how many of their pieces are short enough to
    // share a board.
    int on_bound = 0, rooms_seen = 0;
    std::printf("%-12s %7s %6s\n", "room", "boards", "bound");
    for (int w = 2000; w <= 20000; w += 3000)
        for (int h : {2000, 8000, 14000, 20000}) {
            const auto room = rooms::rect(w, h);
            const PlanResult p = make_plan(room, {}, {});
            std::printf("%5.1f x %4.1f %7d %6d\n", w / 1000.0, h / 1000.0, p.boards, p.bound);
            EXPECT_GE(p.boards, p.bound) << w << " x " << h;
            EXPECT_LE(p.boards, p.bound + 1) << w << " x " << h;
            EXPECT_GT(p.bound, 0) << w << " x " << h;
            EXPECT_TRUE(p.warnings.empty()) << w << " x " << h;
            on_bound += p.boards == p.bound;
            ++rooms_seen;
            expect_proved(p, room, {}, {});
        }
    std::printf("on the bound: %d of %d\n", on_bound, rooms_seen);
    EXPECT_GE(on_bound * 10, rooms_seen * 9);
}

TEST(BoardCounts, RowsThatMayTakeABoardLessAreBoundedByTheirShortPieces) {
    // 11.0 x 2.0 m, rows along x: 11 rows of 10980 mm. A row is 8 whole
    // boards and two pieces making 700 mm (both at most 400 mm, so they
    // share one board: 9 boards), or 7 whole boards and 1985 mm, which
    // leaves pieces longer than 641 mm (half a board less the saw cut): at
    // least 8 boards and a piece of 700 mm that only a short piece can join.
    // With x rows of the second kind, x long pieces need x short partners
    // out of 2 (11 - x): at least 8 2/3 boards a row, 96 for the room,
    // where counting every cut piece as half a board gives 94. A plan of 96
    // exists.
    Rules rules;
    rules.direction = RowDirection::X;
    const auto room = rooms::rect(11000, 2000);
    const PlanResult p = make_plan(room, {}, rules);
    EXPECT_EQ(p.rows.size(), 11u);
    EXPECT_EQ(p.bound, 96);
    EXPECT_EQ(p.boards, 96);
    EXPECT_EQ(rules_bound(room, {}, rules), 94);
    expect_proved(p, room, {}, rules);
}

// Every room the tests know, for the bound's own check.
struct AnyRoom {
    std::string name;
    std::vector<Pt> outline;
    Board board;
    Rules rules;
};

std::vector<AnyRoom> every_test_room() {
    std::vector<AnyRoom> out;
    for (const rooms::FittedRoom& r : rooms::fitted_rooms()) out.push_back({r.name, r.outline, r.board, r.rules});
    for (const testing::PlantedRoom& r : testing::planted_rooms(20))
        out.push_back({r.name, r.outline, r.board, r.rules});
    for (int w = 2000; w <= 20000; w += 3000)
        for (int h : {2000, 8000, 14000, 20000})
            out.push_back({"rect " + std::to_string(w) + " x " + std::to_string(h), rooms::rect(w, h), {}, {}});
    rooms::Gen g(29);
    for (int i = 0; i < 6; ++i) {
        out.push_back({"staircase " + std::to_string(i), rooms::staircase(g, 4 + i, 4000 + 700 * i, 3500), {}, {}});
        out.push_back({"stepped " + std::to_string(i), rooms::stepped(g, 5000, 4000, 3 + i, 2 + i, 1 + i % 3), {}, {}});
    }
    out.push_back({"slanted", rooms::slanted(6000, 4500, 900, 600), {}, {}});
    out.push_back({"L", rooms::l_shape(7000, 5000, 3000, 2000), {}, {}});
    return out;
}

TEST(BoardCounts, BoundNeverExceedsAProvedPlan) {
    // On the first grids of every test room, rows along x: the search's plan
    // is cut, the checker finds its cut list right, and the bound of that
    // grid is no more than its boards.
    int grids = 0, proved = 0, seen = 0;
    for (const AnyRoom& room : every_test_room()) {
        SCOPED_TRACE(room.name);
        Rules rules = room.rules;
        rules.direction = RowDirection::X;
        std::vector<Pt> pts = room.outline;
        double mx = pts.front().x, my = pts.front().y;
        for (const Pt& q : pts) {
            mx = std::min(mx, q.x);
            my = std::min(my, q.y);
        }
        for (Pt& q : pts) q = {q.x - mx, q.y - my};
        const FloorShape floor(pts, rules.gap);
        // The first grids: the balanced one and those nearest it.
        const std::vector<detail::GridEdges> candidates = detail::grid_candidates(floor, room.board, rules);
        for (std::size_t k = 0; k < candidates.size() && k < 4; ++k) {
            const detail::RowGrid grid = detail::build_row_grid(floor, candidates[k], room.board, rules);
            if (grid.runs.empty() || !test::case_proved(seen++)) continue;
            ++grids;
            const detail::SearchResult r = detail::search_plan(grid, room.board, rules, 2e6);
            const detail::AssignedBoards built = detail::assign_boards(grid, r.choice, room.board, false);
            const testing::CutListReport rep =
                testing::check_cut_list(cut_list_csv(built.pieces), pts, room.board, rules, built.boards);
            // The cut list must be right: every piece from its board, the
            // floor covered. (A rip narrower than the rule, which grids the
            // plan would not choose give, does not matter to the bound: it
            // counts lengths only.)
            EXPECT_TRUE(rep.faults.empty() && rep.off_floor.empty()) << (rep.faults.empty() ? "" : rep.faults[0]);
            if (!rep.faults.empty() || !rep.off_floor.empty()) continue;
            ++proved;
            EXPECT_LE(grid_bound(grid, room.board, rules), built.boards) << "grid " << grids;
        }
    }
    std::printf("grids: %d, plans proved: %d\n", grids, proved);
    EXPECT_EQ(proved, grids);
}

}  // namespace
}  // namespace plk::plan
