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

// Piece `p` with its floor outline given.
Piece shaped(Piece p, std::vector<Pt> shape) {
    p.shape = std::move(shape);
    return p;
}

TEST(PlanRules, RipsAtStepsAreNamedByRow) {
    // Five rows of 192. Row 2's second piece reaches 30 mm past a step, row 4's
    // 40 mm; row 3 is notched 100 mm deep, leaving 92; a slanted end is an
    // angle cut, not a rip.
    const std::vector<Piece> ps = {
        piece(1, 1, 0, 1000),
        piece(2, 2, 0, 1000),
        piece(3, 2, 1000, 2000, 30),
        piece(4, 3, 0, 1400),
        shaped(piece(5, 3, 1400, 2000), {{1400, 384}, {2000, 384}, {2000, 476}, {1600, 476}, {1600, 576}, {1400, 576}}),
        shaped(piece(6, 4, 0, 1000), {{0, 576}, {1000, 576}, {1000, 616}, {400, 616}, {400, 768}, {0, 768}}),
        piece(7, 4, 1000, 2000),
        shaped(piece(8, 5, 0, 2000), {{0, 768}, {2000, 768}, {1900, 960}, {0, 960}}),
    };
    const Rules r;
    EXPECT_EQ(narrow_rows(ps, r, RowDirection::X), (std::vector<int>{2, 4}));
    EXPECT_EQ(check_rules(ps, r, RowDirection::X),
              std::vector<std::string>{"rows 2, 4 narrower than 50 mm at wall steps"});
    Rules wide;
    wide.min_rip = 95;  // row 3's 92 mm too
    EXPECT_EQ(check_rules(ps, wide, RowDirection::X),
              std::vector<std::string>{"rows 2, 3, 4 narrower than 95 mm at wall steps"});
    const std::vector<Piece> one_row = {piece(1, 1, 0, 1000), piece(2, 2, 0, 1000), piece(3, 2, 1000, 2000, 30),
                                        piece(4, 3, 0, 1400)};
    EXPECT_EQ(check_rules(one_row, r, RowDirection::X),
              std::vector<std::string>{"row 2 narrower than 50 mm at a wall step"});
}

TEST(PlanRules, PiecesMeetOnlyWhereTheirEndsShareAnEdge) {
    // A 200 mm piece after a 1000 mm one: meeting end to end it is short; cut
    // to a point against a slanted wall at that end it meets no one.
    const Piece long_piece = piece(1, 1, 0, 1000);
    const Piece square = piece(2, 1, 1000, 1200);
    const Piece pointed = shaped(piece(2, 1, 1000, 1200), {{1000, 96}, {1200, 0}, {1200, 192}});
    const Piece meeting = shaped(piece(2, 1, 1000, 1200), {{1000, 0}, {1200, 96}, {1000, 192}});
    EXPECT_EQ(check_rules({long_piece, square}, Rules{}, RowDirection::X),
              std::vector<std::string>{"1 piece shorter than 300 mm (#2)"});
    EXPECT_TRUE(check_rules({long_piece, pointed}, Rules{}, RowDirection::X).empty());
    EXPECT_EQ(check_rules({long_piece, meeting}, Rules{}, RowDirection::X),
              std::vector<std::string>{"1 piece shorter than 300 mm (#2)"});
}

}  // namespace
}  // namespace plk::plan
