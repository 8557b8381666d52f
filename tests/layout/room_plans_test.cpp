// Both plans of many seeded random designs, each proved from its cut list
// alone: rectangles, L, T and U rooms, rooms whose walls step at random (up to
// 100 walls), staircases, slanted rooms and stars. The rooms are drawn on the
// design canvas as a user's typed outline is (fractional design pixels), so
// the classic walk meets them as it meets a real design.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "design/installer_settings.h"
#include "design/room_features.h"
#include "layout/plan_inputs.h"
#include "platform/error.h"
#include "testing/case_share.h"
#include "tests/layout/classic_proof.h"

namespace plk {
namespace {

using plan::rooms::Gen;
using plan::rooms::Outline;

constexpr int kRooms = 312;
constexpr int kShards = 4;

struct RoomCase {
    std::string name;
    DesignState design;
};

// Room i of the set: twelve kinds in turn, random sizes, stagger, saw cut
// and, for one room in four, another board.
RoomCase room_case(Gen& g, int i) {
    const double w = g.uniform(1200, 9000), h = g.uniform(1200, 7000);
    Outline o;
    std::string name;
    switch (i % 12) {
        case 0: name = "rect"; o = plan::rooms::rect(w, h); break;
        case 1: name = "L"; o = plan::rooms::l_shape(w, h, w * g.uniform(0.1, 0.9), h * g.uniform(0.05, 0.95)); break;
        case 2: name = "U"; o = plan::rooms::u_shape(w, h, w * g.uniform(0.1, 0.8), h * g.uniform(0.05, 0.9)); break;
        case 3: name = "T"; o = plan::rooms::t_shape(w, h, h * g.uniform(0.05, 0.9), w * g.uniform(0.1, 0.9)); break;
        case 4:
            name = "slanted";
            o = plan::rooms::slanted(w, h, w * g.uniform(0, 0.3), std::min(w, h) * g.uniform(0, 0.3));
            break;
        case 5: name = "star"; o = plan::rooms::star(g, 5 + g.below(96), std::min(w, h) / 2); break;
        case 6: name = "steps"; o = plan::rooms::steps(g, 1 + g.below(20), w, h); break;
        case 7: {
            const int top = g.below(12), bottom = g.below(12), side = g.below(4);
            name = "stepped " + std::to_string(top) + "/" + std::to_string(bottom) + "/" + std::to_string(side);
            o = plan::rooms::stepped(g, w, h, top, bottom, side);
            break;
        }
        case 8:
            name = "stepped many";
            o = plan::rooms::stepped(g, w, h, 10 + g.below(15), 10 + g.below(15), g.below(2));
            if (o.size() > 100) o = plan::rooms::stepped(g, w, h, 20, 20, 0);
            break;
        case 9: name = "staircase"; o = plan::rooms::staircase(g, 1 + g.below(30), w, h); break;
        case 10: name = "slanted step"; o = plan::rooms::slanted_stepped(g, w, h); break;
        default: name = "small"; o = plan::rooms::rect(g.uniform(300, 1400), g.uniform(300, 900)); break;
    }
    const int stagger = g.below(3);
    const bool kerf = g.below(2) != 0;
    DesignState d = test::design_of(o, stagger, kerf, false);
    if (g.below(4) == 0) {
        d.material.board_length = g.uniform(800, 2200) / 25.4;
        d.material.board_width = g.uniform(90, 300) / 25.4;
    }
    name += " #" + std::to_string(i) + " (" + std::to_string(o.size()) + " walls, stagger " +
            std::to_string(stagger) + (kerf ? ", saw cut" : "") + ")";
    return {name, d};
}

std::vector<RoomCase> room_cases() {
    const char* seed = std::getenv("PLK_ROOMS_SEED");  // another seed for a longer hunt
    Gen g(seed ? std::strtoull(seed, nullptr, 10) : 31337);
    std::vector<RoomCase> out;
    for (int i = 0; i < kRooms; ++i) out.push_back(room_case(g, i));
    return out;
}

struct Tally {
    int classic = 0, installer = 0, refused = 0, more = 0, shaped = 0, pieces = 0;
};

// The installer plan of the design under its rules (the defaults: a 10 mm
// gap, 300 mm pieces and joint offsets, 50 mm rips), proved by the checker.
// A rule it cannot meet is refused; only a small room may be refused.
void prove_installer(const RoomCase& c, Tally& t) {
    SCOPED_TRACE(c.name + ", installer");
    DesignState d = c.design;
    d.installer.plan = kInstallerPlan;
    ChosenPlanRun r;
    try {
        r = run_chosen_plan(d, {}, false);
    } catch (const AppError& e) {
        EXPECT_EQ(c.name.rfind("small", 0), 0u) << e.what();
        ++t.refused;
        return;
    }
    ++t.installer;
    const plan::testing::CutListReport rep = plan::testing::check_cut_list(
        plan::cut_list_csv(r.pieces), outline_mm(d), design_board(d), design_rules(d), r.plan.boards);
    EXPECT_TRUE(rep.faults.empty()) << test::join(rep.faults);
    EXPECT_TRUE(rep.off_floor.empty()) << test::join(rep.off_floor);
    t.shaped += rep.shaped;
    t.pieces += rep.pieces;
}

class RoomPlans : public ::testing::TestWithParam<int> {};

// A quarter of the rooms each, so CTest can run them side by side.
TEST_P(RoomPlans, BothCutListsProveTheirPlans) {
    const std::vector<RoomCase> cases = room_cases();
    Tally t;
    for (std::size_t i = static_cast<std::size_t>(GetParam()); i < cases.size(); i += kShards) {
        // A shard's rooms cycle through three of the twelve kinds.
        if (!test::case_proved(static_cast<int>(i) / kShards, 3)) continue;
        const ClassicCutList list = test::prove_classic(cases[i].design, cases[i].name + ", classic", false);
        ++t.classic;
        t.more += list.more_boards > 0;
        prove_installer(cases[i], t);
    }
    EXPECT_EQ(t.classic, test::cases_proved(kRooms / kShards, 3));
    EXPECT_GE(t.installer, t.classic - 10);
    std::printf("rooms: %d classic (%d needing more boards than the drawing), %d installer (%d refused), "
                "%d installer pieces (%d shaped)\n",
                t.classic, t.more, t.installer, t.refused, t.pieces, t.shaped);
}

INSTANTIATE_TEST_SUITE_P(Quarter, RoomPlans, ::testing::Range(0, kShards));

constexpr int kFeatureRooms = 96;

// Room i of the set with features: a room of the first five kinds with up to
// 3 obstacles, 2 doorways and 3 pipes drawn at random, each kept when the
// design takes it (inside the floor, clear of the others).
RoomCase featured_case(Gen& g, int i) {
    RoomCase c = room_case(g, i % 5);
    c.name = "featured " + c.name + " #" + std::to_string(i);
    DesignState& d = c.design;
    const std::vector<plan::Pt> room = outline_mm(d);
    const plan::FloorFeatures f = plan::rooms::random_features(g, room, g.below(4), g.below(3), g.below(4));
    const double px_per_mm = d.grid_pixels / d.feet_per_grid / 304.8;
    // The outline's box starts at (30, 30) on the canvas.
    auto keep = [&](auto add) {
        RoomFeatures trial = d.room;
        add(trial);
        try {
            check_room_features(d, trial);
            d.room = std::move(trial);
        } catch (const AppError&) {
        }
    };
    for (const std::vector<plan::Pt>& o : f.obstacles)
        keep([&](RoomFeatures& r) {
            Obstacle ob;
            for (const plan::Pt& q : o) ob.corners.push_back({30 + q.x * px_per_mm, 30 + q.y * px_per_mm});
            r.obstacles.push_back(ob);
        });
    for (const plan::FloorDoorway& w : f.doorways)
        keep([&](RoomFeatures& r) {
            r.doorways.push_back({static_cast<std::int32_t>(w.wall + 1), w.offset * px_per_mm, w.width * px_per_mm,
                                  w.depth * px_per_mm, w.undercut * px_per_mm});
        });
    for (const plan::FloorPipe& p : f.pipes)
        keep([&](RoomFeatures& r) {
            r.pipes.push_back({30 + p.x * px_per_mm, 30 + p.y * px_per_mm, p.diameter * px_per_mm});
        });
    c.name += " (" + std::to_string(d.room.obstacles.size()) + " obstacles, " +
              std::to_string(d.room.doorways.size()) + " doorways, " + std::to_string(d.room.pipes.size()) + " pipes)";
    return c;
}

// Rooms with obstacles, doorways and pipes: both plans' cut lists proved
// from the CSV alone on the room's floor, the installer's holes with them.
TEST(RoomPlans, FeaturedRoomsProveTheirPlans) {
    Gen g(4242);
    int featured = 0, drilled = 0, installer = 0;
    for (int i = 0; i < kFeatureRooms; ++i) {
        // Every room is drawn, proved or not: each draw follows the one before.
        const RoomCase c = featured_case(g, i);
        featured += !c.design.room.empty();
        if (!test::case_proved(i, 5)) continue;
        test::prove_classic(c.design, c.name + ", classic", false);
        SCOPED_TRACE(c.name + ", installer");
        DesignState d = c.design;
        d.installer.plan = kInstallerPlan;
        ChosenPlanRun r;
        try {
            r = run_chosen_plan(d, {}, false);
        } catch (const AppError& e) {
            ADD_FAILURE() << e.what();
            continue;
        }
        ++installer;
        const plan::testing::CutListReport rep =
            plan::testing::check_cut_list(plan::cut_list_csv(r.pieces), outline_mm(d), features_mm(d), design_board(d),
                                          design_rules(d), r.plan.boards);
        EXPECT_TRUE(rep.faults.empty()) << test::join(rep.faults);
        EXPECT_TRUE(rep.off_floor.empty()) << test::join(rep.off_floor);
        drilled += rep.drilled;
    }
    // The draw keeps most rooms' features.
    EXPECT_GE(featured, kFeatureRooms / 2);
    std::printf("featured rooms: %d with features, %d installer plans, %d drilled pieces\n", featured, installer,
                drilled);
}

}  // namespace
}  // namespace plk
