// The rule checker on hand-made plans, as the classic plan will use it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "plan/plan_rules.h"

namespace plk::plan {
namespace {

// A piece of row `row` (rows 200 mm apart along x) from x0 to x1.
Piece piece(int number, int row, double x0, double x1, double width = 192) {
    Piece p;
    p.number = number;
    p.row = row;
    p.board = number;
    p.x0 = x0;
    p.x1 = x1;
    p.y0 = (row - 1) * 192.0;
    p.y1 = p.y0 + width;
    p.length = x1 - x0;
    p.width = width;
    return p;
}

std::string inches(double mm) { return std::to_string(static_cast<int>(std::lround(mm / 25.4))) + "\""; }

TEST(PlanRules, ObeyedPlanHasNoWarnings) {
    const std::vector<Piece> ps = {piece(1, 1, 0, 1000), piece(2, 1, 1000, 2000), piece(3, 2, 0, 500),
                                   piece(4, 2, 500, 1500), piece(5, 2, 1500, 2000)};
    EXPECT_TRUE(check_rules(ps, Rules{}, RowDirection::X).empty());
}

TEST(PlanRules, WordsShortPiecesCloseJointsAndNarrowRows) {
    std::vector<Piece> ps = {
        piece(1, 1, 0, 100, 40),    piece(2, 1, 100, 2000, 40),  // a 100 mm start piece, a narrow first row
        piece(3, 2, 0, 250),        piece(4, 2, 250, 1800), piece(5, 2, 1800, 2000),
        piece(6, 3, 0, 200),        // alone between two walls: may be short
        piece(7, 3, 300, 1300),     piece(8, 3, 1300, 2000),
    };
    const Rules r;
    const std::vector<std::string> w = check_rules(ps, r, RowDirection::X, inches);
    ASSERT_EQ(w.size(), 3u);
    EXPECT_EQ(w[0], "3 pieces shorter than 12\" (#1, #3, #5)");
    EXPECT_EQ(w[1], "joints closer than 12\" between rows 1 and 2");
    EXPECT_EQ(w[2], "first row narrower than 2\"");
}

TEST(PlanRules, LongListsEndWithAnEllipsis) {
    std::vector<Piece> ps;
    double x = 0;
    for (int i = 1; i <= 12; ++i, x += 100) ps.push_back(piece(i, 1, x, x + 100));
    const std::vector<std::string> w = check_rules(ps, Rules{}, RowDirection::X);
    ASSERT_FALSE(w.empty());
    EXPECT_EQ(w[0], "12 pieces shorter than 300 mm (#1, #2, #3, #4, #5, #6, #7, #8, …)");
}

TEST(PlanRules, RowsAlongYAreReadDownThePage) {
    // Two columns; joints at y 600 and y 700 are 100 mm apart.
    auto col = [](int number, int row, double y0, double y1) {
        Piece p;
        p.number = number;
        p.row = row;
        p.x0 = (row - 1) * 192.0;
        p.x1 = p.x0 + 192;
        p.y0 = y0;
        p.y1 = y1;
        p.length = y1 - y0;
        p.width = 192;
        return p;
    };
    const std::vector<Piece> ps = {col(1, 1, 0, 600), col(2, 1, 600, 1500), col(3, 2, 0, 700), col(4, 2, 700, 1500)};
    const std::vector<std::string> w = check_rules(ps, Rules{}, RowDirection::Y);
    ASSERT_EQ(w.size(), 1u);
    EXPECT_EQ(w[0], "joints closer than 300 mm between rows 1 and 2");
    // Read across, the same pieces sit side by side and form no joints.
    EXPECT_TRUE(check_rules(ps, Rules{}, RowDirection::X).empty());
}

}  // namespace
}  // namespace plk::plan
