// The floor less the gap as polygons, and the parts of it pieces cover.
#include <gtest/gtest.h>

#include <cmath>

#include "plan/piece_shape.h"
#include "testing/rooms.h"

namespace plk::plan {
namespace {

TEST(FloorShape, AreaAndBoundsOfWorkedRooms) {
    struct Row {
        const char* name;
        std::vector<Pt> outline;
        double gap, area, x0, y0, x1, y1;
    };
    // A square listed twice round: the floor is the square once.
    const std::vector<Pt> twice{{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}, {100, 0}, {100, 100}, {0, 100}};
    const Row rows[] = {
        {"rectangle", rooms::rect(4000, 3000), 10, 3980.0 * 2980, 10, 10, 3990, 2990},
        {"rectangle, no gap", rooms::rect(4000, 3000), 0, 4000.0 * 3000, 0, 0, 4000, 3000},
        // 3980 x 2980 less the corner 2000 x 1000 (inside corner square at 1990, 1010).
        {"L", rooms::l_shape(4000, 3000, 2000, 1000), 10, 3980.0 * 2980 - 2000.0 * 1000, 10, 10, 3990, 2990},
        // A right triangle with legs 1000: the gap leaves a similar triangle
        // with legs 1000 - 20 - 10 * sqrt(2).
        {"triangle", {{1000, 0}, {1000, 1000}, {0, 1000}}, 10,
         std::pow(1000 - 20 - 10 * std::sqrt(2.0), 2) / 2, 10 + 10 * std::sqrt(2.0), 10 + 10 * std::sqrt(2.0), 990,
         990},
        {"bow tie: both lobes once", {{0, 0}, {100, 0}, {0, 100}, {100, 100}}, 0, 5000, 0, 0, 100, 100},
        {"square twice round", twice, 0, 10000, 0, 0, 100, 100},
    };
    for (const Row& r : rows) {
        const FloorShape f(r.outline, r.gap);
        EXPECT_NEAR(f.area(), r.area, 0.5) << r.name;  // corners to a micrometre
        double x0, y0, x1, y1;
        ASSERT_TRUE(f.bounds(x0, y0, x1, y1)) << r.name;
        EXPECT_NEAR(x0, r.x0, 2e-3) << r.name;
        EXPECT_NEAR(y0, r.y0, 2e-3) << r.name;
        EXPECT_NEAR(x1, r.x1, 2e-3) << r.name;
        EXPECT_NEAR(y1, r.y1, 2e-3) << r.name;
    }
    EXPECT_TRUE(FloorShape(rooms::rect(15, 400), 10).empty());  // the gap eats it
    EXPECT_FALSE(FloorShape(rooms::rect(25, 400), 10).empty());
}

TEST(FloorShape, StepsCoverAndClip) {
    const FloorShape l(rooms::l_shape(4000, 3000, 2000, 1000), 10);
    // The walls along x: the top, the step and the bottom.
    EXPECT_EQ(l.flat_ys(1), (std::vector<double>{10, 1010, 2990}));
    EXPECT_TRUE(l.covers(20, 20, 1900, 900));
    EXPECT_TRUE(l.covers(10, 1010, 3990, 2990));
    EXPECT_FALSE(l.covers(1980, 1000, 2000, 1020));  // the square inside corner
    double a = 0;
    for (const Polygon& p : l.clip(1000, 500, 3000, 1500)) a += polygon_area(p);
    EXPECT_NEAR(a, 990.0 * 510 + 2000.0 * 490, 1e-3);
}

TEST(FloorShape, BandsGiveTheirPartsAndDropSlivers) {
    const FloorShape l(rooms::l_shape(4000, 3000, 2000, 1000), 10);
    const std::vector<std::vector<FloorPart>> bands =
        l.in_bands({{0, 500}, {500, 1005}, {1005, 1500}, {1500, 2000}, {2989.95, 3100}});
    ASSERT_EQ(bands.size(), 5u);
    const double want[] = {1980.0 * 490, 1980.0 * 505, 1980.0 * 5 + 3980.0 * 490, 3980.0 * 500};
    for (int i = 0; i < 4; ++i) {
        ASSERT_EQ(bands[static_cast<std::size_t>(i)].size(), 1u) << i;
        const FloorPart& p = bands[static_cast<std::size_t>(i)][0];
        EXPECT_TRUE(p.holes.empty());
        EXPECT_NEAR(polygon_area(p.outline), want[i], 1e-3) << i;
    }
    // The band at the step holds one part, notched: 1980 wide above the
    // step, 3980 below.
    EXPECT_EQ(bands[2][0].outline.size(), 6u);
    // 0.05 mm of floor is a sliver no one cuts.
    EXPECT_TRUE(bands[4].empty());
}

TEST(PieceShape, ClipAndWhatARectangleLeaves) {
    const Polygon tri{{0, 0}, {1000, 0}, {0, 1000}};
    const std::vector<Polygon> parts = clip_polygon(tri, 0, 0, 500, 1000);
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_NEAR(polygon_area(parts[0]), 500.0 * 1000 - 500.0 * 500 / 2, 1e-6);
    EXPECT_TRUE(clip_polygon(tri, 600, 600, 900, 900).empty());

    // A piece 1285 x 192 notched 158 x 1161 at its right end.
    const Polygon notched{{0, 0}, {124, 0}, {124, 158}, {1285, 158}, {1285, 192}, {0, 192}};
    const std::vector<Polygon> waste = rect_minus_polygon(0, 0, 1285, 192, notched);
    ASSERT_EQ(waste.size(), 1u);
    EXPECT_NEAR(polygon_area(waste[0]), 1161.0 * 158, 1e-6);
}

}  // namespace
}  // namespace plk::plan
