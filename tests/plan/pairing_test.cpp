// Which end pieces share a board with which start pieces: the one rule the
// search counts with and the board assignment cuts by.
#include <gtest/gtest.h>

#include <vector>

#include "plan/pairing.h"

namespace plk::plan::detail {
namespace {

TEST(Pairing, LongestEndTakesTheShortestStartThatFits) {
    // Board 1285 mm, 3 mm saw cut: a start and an end share a board when
    // they add up to at most 1282 mm.
    constexpr double kLimit = 1282;
    struct Row {
        const char* name;
        std::vector<double> starts, ends;
        int pairs;
        std::vector<int> partner;  // per end, the start it is cut with or -1
    };
    const Row rows[] = {
        {"nothing to pair", {}, {}, 0, {}},
        {"ends only", {}, {400, 700}, 0, {-1, -1}},
        {"starts only", {300, 500}, {}, 0, {}},
        {"exactly the board with the saw cut", {482}, {800}, 1, {0}},
        {"a hundredth over", {482.01}, {800}, 0, {-1}},
        // 1000 + 300 is over: the longest end goes alone, the others pair.
        {"too long an end goes alone", {300, 500, 900}, {400, 700, 1000}, 2, {1, 0, -1}},
        // Shortest end first would pair 380 + 300 and leave 950 + 900 over;
        // longest first pairs both.
        {"longest end first pairs more", {300, 900}, {380, 950}, 2, {1, 0}},
        {"more starts than ends", {300, 310, 320}, {900}, 1, {0}},
    };
    for (const Row& r : rows) {
        std::vector<int> partner;
        EXPECT_EQ(pair_ends_with_starts(r.starts, r.ends, kLimit, &partner), r.pairs) << r.name;
        EXPECT_EQ(partner, r.partner) << r.name;
        EXPECT_EQ(pair_ends_with_starts(r.starts, r.ends, kLimit), r.pairs) << r.name << ", count only";
    }
}

}  // namespace
}  // namespace plk::plan::detail
