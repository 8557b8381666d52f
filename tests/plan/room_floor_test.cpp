// The floor of a room with fixed units and doorways: the outline less the
// gap, plus the doorways, less the obstacles grown by the gap.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "plan/piece_shape.h"
#include "testing/rooms.h"

namespace plk::plan {
namespace {

Polygon floor_box(double x0, double y0, double x1, double y1) { return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}; }

std::vector<Pt> reversed(std::vector<Pt> p) {
    std::reverse(p.begin(), p.end());
    return p;
}

// Areas worked by hand on a 4500 x 3700 mm room (the top wall, wall 0, runs
// from (0, 0) to (4500, 0); outwards is y < 0) with a 10 mm gap: the floor
// alone is 4480 x 3680 = 16 486 400 mm^2.
TEST(RoomFloor, WorkedAreas) {
    const std::vector<Pt> room = rooms::rect(4500, 3700);
    // An L kitchen block in the top left corner: 2000 x 600 along the top
    // wall and 600 x 1200 more down the left wall (1.92 m^2).
    const Polygon kitchen{{0, 0}, {2000, 0}, {2000, 600}, {600, 600}, {600, 1800}, {0, 1800}};
    struct Row {
        const char* name;
        std::vector<Polygon> obstacles;
        std::vector<FloorDoorway> doorways;
        double area;
    };
    const Row rows[] = {
        {"bare room", {}, {}, 16486400},
        // 300 x 300 grown by the gap on every side: 320 x 320 = 102 400.
        {"free-standing column", {floor_box(1000, 1000, 1300, 1300)}, {}, 16486400 - 102400},
        // Against the left wall: the grown column takes x 10..310 of the
        // floor (the rest lies in the wall's own gap), y 990..1310.
        {"column against a wall", {floor_box(0, 1000, 300, 1300)}, {}, 16486400 - 300.0 * 320},
        // Grown by 10 and cut by the wall gaps: 2000 x 600 + 600 x 1200.
        {"L kitchen block in a corner", {kitchen}, {}, 16486400 - 1920000},
        // (800 + 2 x 20) x 100 outwards, and the 840 x 10 of gap across the opening.
        {"doorway", {}, {{0, 1000, 800, 100, 20}}, 16486400 + 840.0 * 110},
        {"doorway without undercut on the right wall", {}, {{1, 500, 900, 120, 0}}, 16486400 + 900.0 * 130},
        // At the wall's very start the undercut reaches past the corner.
        {"doorway in a corner", {}, {{0, 0, 800, 100, 20}}, 16486400 + 840.0 * 110},
        {"column and doorway", {floor_box(1000, 1000, 1300, 1300)}, {{0, 1000, 800, 100, 20}},
         16486400 - 102400 + 840.0 * 110},
        // Two units standing against each other are one block grown once:
        // 600 x 300 grown to 620 x 320.
        {"two columns side by side", {floor_box(1000, 1000, 1300, 1300), floor_box(1300, 1000, 1600, 1300)}, {},
         16486400 - 620.0 * 320},
        // Doorways that cannot be placed add nothing.
        {"doorway on no wall", {}, {{4, 0, 800, 100, 20}}, 16486400},
        {"doorway of no width", {}, {{0, 100, 0, 100, 20}}, 16486400},
    };
    for (const Row& r : rows) {
        const FloorShape f(room, 10, r.obstacles, r.doorways);
        EXPECT_NEAR(f.area(), r.area, 1) << r.name;
        // The other way round the outline, the same floor: wall w is then
        // wall (6 - w) % 4, run from its other end (where the opening lies
        // along it does not change these areas).
        std::vector<FloorDoorway> doorways = r.doorways;
        for (FloorDoorway& w : doorways)
            if (w.wall < 4) w.wall = (6 - w.wall) % 4;
        EXPECT_NEAR(FloorShape(reversed(room), 10, r.obstacles, doorways).area(), r.area, 1) << r.name << " reversed";
    }
    // With no features it is the plain floor.
    EXPECT_NEAR(FloorShape(room, 10, {}, {}).area(), FloorShape(room, 10).area(), 1e-9);
}

// Where the floor runs: into the opening past the wall, not under the column
// or its gap, and no gap between the room and the opening.
TEST(RoomFloor, WhereTheFloorIs) {
    const FloorShape f(rooms::rect(4500, 3700), 10, {floor_box(1000, 1000, 1300, 1300)}, {{0, 1000, 800, 100, 20}});
    using Spans = std::vector<std::pair<double, double>>;
    auto near = [](const Spans& got, const Spans& want) {
        if (got.size() != want.size()) return false;
        for (std::size_t i = 0; i < got.size(); ++i)
            if (std::fabs(got[i].first - want[i].first) > 2e-3 || std::fabs(got[i].second - want[i].second) > 2e-3)
                return false;
        return true;
    };
    EXPECT_TRUE(near(f.on_line(-50), {{980, 1820}}));      // in the opening, undercuts included
    EXPECT_TRUE(near(f.on_line(-5), {{980, 1820}}));       // across the wall, no gap
    EXPECT_TRUE(near(f.on_line(1150), {{10, 990}, {1310, 4490}}));  // beside the column, the gap kept
    EXPECT_TRUE(f.covers(980, -100, 1820, 20));
    EXPECT_FALSE(f.covers(970, -100, 1820, 20));
    double x0, y0, x1, y1;
    ASSERT_TRUE(f.bounds(x0, y0, x1, y1));
    EXPECT_NEAR(y0, -100, 2e-3);
    EXPECT_NEAR(y1, 3690, 2e-3);
    // The column is a hole in the floor: one outer ring and one hole.
    EXPECT_EQ(f.rings().size(), 2u);
}

// A doorway on a slanted wall lies square to that wall.
TEST(RoomFloor, DoorwayOnASlantedWall) {
    // The bottom right corner cut at 45 degrees: wall 2 runs from (1000, 500)
    // to (500, 1000), 707 mm long.
    const std::vector<Pt> room{{0, 0}, {1000, 0}, {1000, 500}, {500, 1000}, {0, 1000}};
    const double bare = FloorShape(room, 10).area();
    const FloorShape f(room, 10, {}, {{2, 100, 400, 100, 0}});
    EXPECT_NEAR(f.area() - bare, 400.0 * 110, 1);
    // The opening's middle, 50 mm out from the wall's middle along its normal.
    const double mx = 1000 - 300 / std::sqrt(2.0) + 50 / std::sqrt(2.0);
    const double my = 500 + 300 / std::sqrt(2.0) + 50 / std::sqrt(2.0);
    EXPECT_TRUE(f.covers(mx - 1, my - 1, mx + 1, my + 1));
    EXPECT_FALSE(FloorShape(room, 10).covers(mx - 1, my - 1, mx + 1, my + 1));
}

}  // namespace
}  // namespace plk::plan
