// Input checks, row balancing, direction choice and the shape of a plan.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <string>
#include <thread>

#include "plan/cut_list.h"
#include "testing/case_share.h"
#include "plan/installer_plan.h"
#include "plan/board_assignment.h"
#include "plan/piece_shape.h"
#include "plan/plan_search.h"
#include "plan/row_grid.h"
#include "testing/rooms.h"

namespace plk::plan {
namespace {

std::string refusal(const std::vector<Pt>& outline, const Board& b, const Rules& r) {
    try {
        make_plan(outline, b, r);
    } catch (const std::exception& e) {
        return e.what();
    }
    return "";
}

TEST(InstallerPlanInput, RefusesWhatCannotBePlanned) {
    const std::vector<Pt> room = rooms::rect(4000, 3000);
    struct Row {
        const char* name;
        std::vector<Pt> outline;
        Board board;
        Rules rules;
        const char* message;
    };
    auto board = [](double l, double w, double k = 3) { return Board{l, w, k}; };
    auto rules = [](auto f) {
        Rules r;
        f(r);
        return r;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Row rows[] = {
        {"zero length", room, board(0, 192), {}, "Board length must be greater than 0 (it is 0 mm)"},
        {"negative width", room, board(1285, -5), {}, "Board width must be greater than 0 (it is -5 mm)"},
        {"negative kerf", room, board(1285, 192, -1), {}, "The saw cut must not be negative (it is -1 mm)"},
        {"negative gap", room, {}, rules([](Rules& r) { r.gap = -10; }),
         "The expansion gap must not be negative (it is -10 mm)"},
        {"gap not a number", room, {}, rules([&](Rules& r) { r.gap = nan; }), "The expansion gap is not a number"},
        {"negative piece", room, {}, rules([](Rules& r) { r.min_piece = -1; }),
         "The minimum piece length must not be negative (it is -1 mm)"},
        {"piece over half a board", room, {}, rules([](Rules& r) { r.min_piece = 700; }),
         "A minimum piece of 700 mm is longer than half a board (642.5 mm)"},
        {"offset over half a board", room, {}, rules([](Rules& r) { r.min_offset = 643; }),
         "A minimum joint offset of 643 mm is longer than half a board (642.5 mm)"},
        {"rip wider than the board", room, {}, rules([](Rules& r) { r.min_rip = 200; }),
         "A minimum rip of 200 mm is wider than the board (192 mm)"},
        {"spare over 100", room, {}, rules([](Rules& r) { r.spare_percent = 150; }),
         "The spare allowance must be between 0 and 100 percent"},
        {"two points", {{0, 0}, {100, 0}}, {}, {}, "The outline needs at least 3 walls"},
        {"flat", {{0, 0}, {100, 0}, {200, 0}}, {}, {}, "The outline encloses no floor"},
        {"gap eats the floor", rooms::rect(15, 400), {}, {}, "No floor is left inside an expansion gap of 10 mm"},
        {"boards too small", rooms::rect(1e6, 1e6), board(10, 10, 0), rules([](Rules& r) {
             r.min_piece = r.min_offset = r.min_rip = 0;
         }),
         "Boards of 10 mm x 10 mm are too small to plan this floor"},
        // 2 mm wide and 10 km long: little area, but a piece per 10 mm board
        // whichever way the rows run.
        {"too many pieces", rooms::rect(1e7, 2), board(10, 10, 0), rules([](Rules& r) {
             r.min_piece = r.min_offset = r.min_rip = r.gap = 0;
             r.direction = RowDirection::Auto;
         }),
         "Boards of 10 mm x 10 mm are too small to plan this floor"},
    };
    for (const Row& r : rows) EXPECT_EQ(refusal(r.outline, r.board, r.rules), r.message) << r.name;

    std::vector<Pt> many;
    for (int i = 0; i < 101; ++i)
        many.push_back({1000 * std::cos(i * 0.0622), 1000 * std::sin(i * 0.0622)});
    EXPECT_EQ(refusal(many, {}, {}), "The outline has 101 walls; at most 100 can be planned");
}

TEST(InstallerPlanInput, MessagesUseTheCallersUnits) {
    Rules r;
    r.min_piece = 25.4 * 30;
    try {
        make_plan(rooms::rect(3000, 3000), {}, r, [](double mm) { return format_mm(mm / 25.4).substr(0, 2) + "\""; });
        FAIL();
    } catch (const std::exception& e) {
        EXPECT_EQ(std::string(e.what()), "A minimum piece of 30\" is longer than half a board (25\")");
    }
}

TEST(BalanceRows, FirstAndLastRowsAreEqualAndWideEnough) {
    struct Row {
        double height, min_rip, first, last;
    };
    const Row rows[] = {
        {192 * 10, 50, 192, 192},            // whole rows fit exactly
        {192 * 10 + 40, 50, 116, 116},       // a 40 mm sliver is shared out
        {192 * 3 + 100, 50, 146, 146},       //
        {150, 50, 150, 150},                 // one row, narrower than a board
        {30, 50, 30, 30},                    // one row narrower than the rip: left as it is
        {192 + 60, 150, 126, 126},           // two rows of 126 miss 150: best that can be done
        {192 * 4 + 10, 120, 101, 101},       // equal, above no rule
    };
    for (const Row& r : rows) {
        const auto [first, last] = balance_rows(r.height, 192, r.min_rip);
        EXPECT_NEAR(first, r.first, 1e-6) << r.height;
        EXPECT_NEAR(last, r.last, 1e-6) << r.height;
    }
}

TEST(BalanceRows, TakesAnExtraRowWhenTheRipNeedsIt) {
    // 300 mm deep with 192 mm boards: two rows of 150 meet a 140 mm rip.
    auto [first, last] = balance_rows(300, 192, 140);
    EXPECT_NEAR(first, 150, 1e-9);
    EXPECT_NEAR(last, 150, 1e-9);
    // 500 mm: 3 rows; 500 - 192 = 308 shared as 154 + 154 >= 150.
    std::tie(first, last) = balance_rows(500, 192, 150);
    EXPECT_NEAR(first + last, 308, 1e-9);
    EXPECT_GE(std::min(first, last), 150);
}

TEST(InstallerPlan, RowsAcrossTheFloorAreBalanced) {
    // 3000 x 2000 room, 10 mm gap: 1980 mm = 9 whole rows + 252 mm, as 126 + 126.
    const PlanResult r = make_plan(rooms::rect(3000, 2000), {}, {});
    ASSERT_EQ(r.rows.size(), 11u);
    EXPECT_NEAR(r.rows.front().from, 10, 1e-6);
    EXPECT_NEAR(r.rows.front().to - r.rows.front().from, 126, 1e-6);
    EXPECT_NEAR(r.rows.back().to, 1990, 1e-6);
    EXPECT_NEAR(r.rows.back().to - r.rows.back().from, 126, 1e-6);
    EXPECT_TRUE(r.warnings.empty());
}

TEST(InstallerPlan, DirectionAutoTakesFewerBoardsThenTheLongerSide) {
    Rules x, y, a;
    y.direction = RowDirection::Y;
    a.direction = RowDirection::Auto;
    // 4.0 x 5.0 m: rows along the 4 m side waste less.
    const auto room = rooms::rect(5000, 4000);
    const PlanResult rx = make_plan(room, {}, x), ry = make_plan(room, {}, y), ra = make_plan(room, {}, a);
    EXPECT_EQ(ra.boards, std::min(rx.boards, ry.boards));
    EXPECT_EQ(ra.direction, rx.boards <= ry.boards ? RowDirection::X : RowDirection::Y);
    // Rows along y run down the page: pieces are taller than wide.
    for (const Piece& p : ry.pieces) EXPECT_NEAR(p.y1 - p.y0, p.length, 1e-6);

    // A square gives the same count both ways: the tie goes to the longer
    // side, which for a square is x.
    const PlanResult sq = make_plan(rooms::rect(3000, 3000), {}, a);
    EXPECT_EQ(sq.direction, RowDirection::X);
    // A tall hall whose counts tie lays its rows along its length.
    const auto hall = rooms::rect(1010, 5020);  // 1 board wide either way
    const PlanResult hx = make_plan(hall, {}, x), hy = make_plan(hall, {}, y), ha = make_plan(hall, {}, a);
    if (hx.boards == hy.boards) {
        EXPECT_EQ(ha.direction, RowDirection::Y);
    }
}

TEST(InstallerPlan, FourByFiveMetresIsWithinTwoBoardsOfTheAreaBound) {
    Rules a;
    a.direction = RowDirection::Auto;
    const auto room = rooms::rect(4000, 5000);
    const PlanResult r = make_plan(room, {}, a);
    EXPECT_EQ(area_bound(room, {}, 10), 81);
    EXPECT_LE(r.boards, 83);
    EXPECT_TRUE(r.warnings.empty());
}

TEST(InstallerPlan, SmallRoomIsOnePieceFromWallToWall) {
    // 800 x 150 floor after the gap: one row, one piece, shorter than a board.
    const PlanResult r = make_plan(rooms::rect(820, 170), {}, {});
    ASSERT_EQ(r.pieces.size(), 1u);
    const Piece& p = r.pieces[0];
    EXPECT_EQ(p.board, 1);
    EXPECT_NEAR(p.length, 800, 1e-6);
    EXPECT_NEAR(p.width, 150, 1e-6);
    EXPECT_EQ(p.from, "new");
    EXPECT_EQ(p.offcut, "");
    EXPECT_EQ(r.boards, 1);
}

TEST(InstallerPlan, OffcutsChainFromBoardToRow) {
    const PlanResult r = make_plan(rooms::rect(4000, 5000), {}, {});
    int tagged = 0;
    for (const Piece& p : r.pieces) {
        if (p.offcut.empty()) continue;
        ++tagged;
        // The offcut is used by exactly one later piece of the same board.
        int users = 0;
        for (const Piece& q : r.pieces)
            if (q.from == p.offcut) {
                ++users;
                EXPECT_EQ(q.board, p.board);
                EXPECT_GT(q.number, p.number);
            }
        EXPECT_EQ(users, 1) << p.offcut;
    }
    EXPECT_GT(tagged, 0);
}

TEST(InstallerPlan, SpareIsRoundedUpApart) {
    // Two rooms whose plans take 82 and 20 boards; the spare is counted apart
    // and never changes the boards.
    struct Row {
        double w, h, percent;
        int boards, spare;
    };
    const Row rows[] = {
        {4000, 5000, 0, 82, 0},     // none asked, none added
        {4000, 5000, 5, 82, 5},     // 4.1 rounds up
        {4000, 5000, 10, 82, 9},    // 8.2 rounds up
        {4000, 5000, 100, 82, 82},  // the whole plan again
        {1500, 3000, 5, 20, 1},     // exactly 1: not rounded up to 2
        {1500, 3000, 25, 20, 5},    // exactly 5
        {1500, 3000, 12.5, 20, 3},  // 2.5 rounds up
        {1500, 3000, 0.1, 20, 1},   // any spare at all is a whole board
    };
    for (const Row& row : rows) {
        Rules r;
        r.spare_percent = row.percent;
        const PlanResult p = make_plan(rooms::rect(row.w, row.h), {}, r);
        ASSERT_EQ(p.boards, row.boards) << row.w << " x " << row.h << ": the room no longer fits this table";
        EXPECT_EQ(p.spare, row.spare) << row.w << " x " << row.h << " at " << row.percent << " %";
    }
}

TEST(InstallerPlan, SamePlanEveryTime) {
    const auto room = rooms::l_shape(6000, 5000, 2500, 2000);
    EXPECT_EQ(cut_list_csv(make_plan(room, {}, {}).pieces), cut_list_csv(make_plan(room, {}, {}).pieces));
}

TEST(InstallerPlan, SameCutListUnderLoad) {
    // The search counts its work, never the time: a plan made while other
    // threads keep the processor busy is the plan made alone, byte for byte.
    rooms::Gen g(31);
    const std::vector<std::vector<Pt>> rooms_list{rooms::rect(12500, 8000), rooms::l_shape(11000, 10000, 4000, 4500),
                                                  rooms::staircase(g, 12, 7000, 6000)};
    std::vector<std::string> alone;
    for (const auto& room : rooms_list) alone.push_back(cut_list_csv(make_plan(room, {}, {}).pieces));
    std::atomic<bool> stop{false};
    std::vector<std::thread> load;
    for (int t = 0; t < 3; ++t)
        load.emplace_back([&stop] {
            while (!stop) make_plan(rooms::rect(6000, 4500), {}, {});
        });
    std::vector<std::string> busy;
    for (const auto& room : rooms_list) busy.push_back(cut_list_csv(make_plan(room, {}, {}).pieces));
    stop = true;
    for (std::thread& t : load) t.join();
    EXPECT_EQ(alone, busy);
}

TEST(PlanSearch, CountsTheBoardsTheAssignmentCuts) {
    // The count the search optimises is the count of the cut list it gives:
    // whole boards, ends paired with starts, one-piece runs fitted into the
    // offcuts.
    rooms::Gen g(17);
    struct Case {
        const char* name;
        std::vector<Pt> outline;
        Board board;
    };
    const Case cases[] = {
        {"4 x 5 m", rooms::rect(4000, 5000), {}},
        {"hall, one-piece runs", rooms::rect(1100, 3000), {}},
        {"L", rooms::l_shape(6000, 5000, 2500, 2000), {}},
        {"U, short board", rooms::u_shape(7000, 6000, 3000, 3000), {800, 150, 3}},
        {"staircase", rooms::staircase(g, 15, 6000, 5000), {}},
        {"stepped", rooms::stepped(g, 5000, 4000, 6, 6, 2), {}},
        {"slanted, no kerf", rooms::slanted(5000, 4000, 900, 600), {1285, 192, 0}},
    };
    const Rules rules;
    int seen = 0;
    for (const Case& c : cases) {
        const FloorShape floor(c.outline, rules.gap);
        for (const detail::GridEdges& edges : detail::grid_candidates(floor, c.board, rules)) {
            if (!test::case_proved(seen++)) continue;
            const detail::RowGrid grid = detail::build_row_grid(floor, edges, c.board, rules);
            if (grid.runs.empty()) continue;
            const detail::SearchResult r = detail::search_plan(grid, c.board, rules);
            EXPECT_EQ(detail::assign_boards(grid, r.choice, c.board, false).boards, static_cast<int>(r.boards))
                << c.name;
            EXPECT_GE(static_cast<int>(r.boards), grid_bound(grid, c.board, rules)) << c.name;
        }
    }
}

TEST(PlanSearch, WorkStaysWithinItsBudget) {
    // A 60 m square hall: 313 rows of 47 boards. Whatever the budget, the
    // search stops near it and every run gets its pieces; more budget, more
    // work, never more boards.
    const Board board;
    const Rules rules;
    const FloorShape floor(rooms::rect(60000, 60000), rules.gap);
    const detail::RowGrid grid =
        detail::build_row_grid(floor, detail::grid_candidates(floor, board, rules).front(), board, rules);
    ASSERT_EQ(grid.runs.size(), 313u);
    double last_work = 0, last_boards = 1e9;
    for (double budget : {1e4, 2e6, 2e7}) {
        const detail::SearchResult r = detail::search_plan(grid, board, rules, budget);
        EXPECT_LE(r.work, budget * 1.1 + 5e5) << budget;
        EXPECT_GT(r.work, last_work) << budget;
        EXPECT_LE(r.boards, last_boards) << budget;
        EXPECT_EQ(r.choice.size(), grid.runs.size());
        EXPECT_EQ(detail::assign_boards(grid, r.choice, board, false).boards, static_cast<int>(r.boards)) << budget;
        last_work = r.work;
        last_boards = r.boards;
    }
}

TEST(ShrunkFloor, GapKeepsInsideCornersSquareAndCutsSlants) {
    // An L: the inside corner at (2000, 1000) moves to (1990, 1010), square,
    // as a fitter cuts it: just below the corner the floor ends at 1990.
    const auto l = rooms::l_shape(4000, 3000, 2000, 1000);
    EXPECT_NEAR(floor_on_line(l, 10, 995).at(0).second, 1990, 1e-9);
    EXPECT_NEAR(floor_on_line(l, 10, 1009).at(0).second, 1990, 1e-9);
    const auto line = floor_on_line(l, 10, 1011);
    ASSERT_EQ(line.size(), 1u);
    EXPECT_NEAR(line[0].first, 10, 1e-9);
    EXPECT_NEAR(line[0].second, 3990, 1e-9);
    // 3980 x 2980 less the 2000 x 1000 corner.
    EXPECT_NEAR(shrunk_floor_area(l, 10), 3980.0 * 2980.0 - 2000.0 * 1000.0, 1e-3);
    // A 45-degree wall from (0, 1000) to (1000, 0) inside a square: shrunk by
    // 10 mm the wall moves 10 * sqrt(2) along x.
    const std::vector<Pt> tri{{1000, 0}, {1000, 1000}, {0, 1000}};
    const auto t = floor_on_line(tri, 10, 500);
    ASSERT_EQ(t.size(), 1u);
    EXPECT_NEAR(t[0].first, 500 + 10 * std::sqrt(2.0), 1e-3);
    EXPECT_NEAR(t[0].second, 990, 1e-9);
    EXPECT_NEAR(shrunk_floor_area(rooms::rect(4000, 5000), 10), 3980.0 * 4980.0, 1e-3);
}

TEST(CutList, HeaderOneDecimalAndPoint) {
    Piece p;
    p.number = 3;
    p.row = 1;
    p.board = 2;
    p.x0 = 10;
    p.y0 = 10.04;
    p.x1 = 1295;
    p.y1 = 202.05;
    p.length = 1285;
    p.width = 192.01;
    p.from = "A";
    Piece notched = p;
    notched.number = 4;
    notched.from = "new";
    notched.offcut = "B";
    notched.shape = {{10, 10.04}, {700, 10.04}, {700, 49.96}, {1295, 49.96}, {1295, 202.05}, {10, 202.05}};
    EXPECT_EQ(cut_list_csv({p, notched}),
              "piece,row,board,x0_mm,y0_mm,x1_mm,y1_mm,length_mm,width_mm,from,offcut,shape\n"
              "3,1,2,10.0,10.0,1295.0,202.1,1285.0,192.0,A,,\n"
              "4,1,2,10.0,10.0,1295.0,202.1,1285.0,192.0,new,B,"
              "10.0 10.0;700.0 10.0;700.0 50.0;1295.0 50.0;1295.0 202.1;10.0 202.1\n");
    EXPECT_EQ(mm1(-0.01), "0.0");
    std::setlocale(LC_ALL, "de_DE.UTF-8");  // a comma locale, when installed
    EXPECT_EQ(mm1(1234.56), "1234.6");
    std::setlocale(LC_ALL, "C");
}

TEST(CutList, APieceCutToAStepGivesItsShape) {
    // One row 150 mm deep and 1200 mm long, 40 mm shallower beyond x = 700:
    // one piece, notched 40 x 500 mm at its right end.
    const std::vector<Pt> room{{0, 0}, {700, 0}, {700, 40}, {1200, 40}, {1200, 150}, {0, 150}};
    Rules r;
    r.gap = 0;
    r.min_rip = 30;
    const PlanResult plan = make_plan(room, {}, r);
    EXPECT_EQ(cut_list_csv(plan.pieces),
              "piece,row,board,x0_mm,y0_mm,x1_mm,y1_mm,length_mm,width_mm,from,offcut,shape\n"
              "1,1,1,0.0,0.0,1200.0,150.0,1200.0,150.0,new,,"
              "700.0 40.0;1200.0 40.0;1200.0 150.0;0.0 150.0;0.0 0.0;700.0 0.0\n");
    EXPECT_TRUE(plan.warnings.empty());
    // The part beyond the step is 110 mm wide: under a 120 mm rip it warns.
    r.min_rip = 120;
    EXPECT_EQ(make_plan(room, {}, r).warnings, std::vector<std::string>{"first row narrower than 120 mm"});
}

TEST(InstallerPlan, NoPieceOfNoLength) {
    // With no shortest piece and no joint offset the search may start a run
    // at 0 mm: no such piece is laid, listed or numbered.
    Rules r;
    r.min_piece = 0;
    r.min_offset = 0;
    for (const auto& room : {rooms::rect(4000, 5000), rooms::rect(1295, 700), rooms::l_shape(6000, 5000, 2500, 2000)})
        for (RowDirection d : {RowDirection::X, RowDirection::Y}) {
            r.direction = d;
            const PlanResult p = make_plan(room, {}, r);
            for (std::size_t i = 0; i < p.pieces.size(); ++i) {
                EXPECT_EQ(p.pieces[i].number, static_cast<int>(i) + 1);
                EXPECT_GE(p.pieces[i].length, 1.0) << "#" << p.pieces[i].number;
                EXPECT_GE(p.pieces[i].width, 1.0) << "#" << p.pieces[i].number;
            }
        }
}

TEST(InstallerPlan, RowEdgesFallOnAStepWhenTheyCan) {
    // An L: a 6976.6 x 3225.8 mm part over a 3979.4 x 2006.6 mm part. The
    // balanced grid would cross the step 33.6 mm into a row, leaving pieces
    // 33.6 mm wide; a grid with a row edge on the step (at 3225.8 less the
    // gap) leaves no notch, no narrow part and no warning.
    const std::vector<Pt> room{{0, 0},           {6976.6, 0},      {6976.6, 3225.8},
                               {3979.4, 3225.8}, {3979.4, 5232.4}, {0, 5232.4}};
    const PlanResult p = make_plan(room, {}, {});
    EXPECT_TRUE(p.warnings.empty());
    bool on_step = false;
    for (const Row& row : p.rows) on_step |= std::fabs(row.to - 3215.8) < 1e-6;
    EXPECT_TRUE(on_step);
    for (const Piece& piece : p.pieces) {
        EXPECT_TRUE(piece.shape.empty()) << "#" << piece.number;
        EXPECT_GE(piece.width, 50) << "#" << piece.number;
        // Nothing beyond the step below it.
        if (piece.y0 >= 3215.8 - 1e-6) {
            EXPECT_LE(piece.x1, 3969.4 + 1e-6) << "#" << piece.number;
        }
    }
    EXPECT_LE(p.boards, 129);
}

}  // namespace
}  // namespace plk::plan
