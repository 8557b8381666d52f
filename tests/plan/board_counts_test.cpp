// Board counts against what is known to be possible: rooms the plan already
// fitted before it knew about wall steps (no more boards than then), the
// 4.0 x 5.0 m room at its least, planted rooms with a plan without waste, and
// rectangles against the plan's lower bound. Every cut list proves its plan.
// Prints the tables.
#include <gtest/gtest.h>

#include <cstdio>

#include "plan/cut_list.h"
#include "plan/installer_plan.h"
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

TEST(BoardCounts, PlantedRoomsComeCloseToTheirOptimum) {
    // The bound finds the planted optimum; the plan never takes fewer (the
    // checker would say so) and stays within two boards of it.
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
        EXPECT_LE(p.boards, room.optimum + 2);
        at_optimum += p.boards == room.optimum;
        EXPECT_TRUE(p.warnings.empty());
        expect_proved(p, room.outline, room.board, room.rules);
    }
    std::printf("at the optimum: %d of %zu\n", at_optimum, planted.size());
}

TEST(BoardCounts, RectanglesAgainstTheirBound) {
    // Rectangles from 2 to 20 m a side, default rules. No plan beats the
    // bound. Where every row has one count of whole boards (widths 8 and
    // 14 m) the chain bound is met; where rows may also take a board less
    // (2, 11 and 20 m) the bound counts each cut piece as half a board,
    // which the pairing rule cannot reach.
    int on_bound = 0, rooms_seen = 0;
    std::printf("%-12s %7s %6s\n", "room", "boards", "bound");
    for (int w = 2000; w <= 20000; w += 3000)
        for (int h : {2000, 8000, 14000, 20000}) {
            const auto room = rooms::rect(w, h);
            const PlanResult p = make_plan(room, {}, {});
            std::printf("%5.1f x %4.1f %7d %6d\n", w / 1000.0, h / 1000.0, p.boards, p.bound);
            EXPECT_GE(p.boards, p.bound) << w << " x " << h;
            EXPECT_GT(p.bound, 0) << w << " x " << h;
            if (w == 8000 || w == 14000) {
                EXPECT_EQ(p.boards, p.bound) << w << " x " << h;
            }
            EXPECT_TRUE(p.warnings.empty()) << w << " x " << h;
            on_bound += p.boards == p.bound;
            ++rooms_seen;
            if (w <= 8000 && h <= 8000) expect_proved(p, room, {}, {});
        }
    std::printf("on the bound: %d of %d\n", on_bound, rooms_seen);
}

}  // namespace
}  // namespace plk::plan
