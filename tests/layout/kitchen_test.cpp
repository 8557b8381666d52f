// The kitchen of the README (docs/kitchen.pk1): a 4.5 x 3.7 m room with a
// run of units along the top wall, an island, a column, a radiator's two
// pipes and a doorway, laid by both plans and proved from their cut lists.
#include <gtest/gtest.h>

#include <string>

#include "design/installer_settings.h"
#include "layout/plan_inputs.h"
#include "layout/plan_run.h"
#include "plan/cut_list.h"
#include "tests/layout/classic_proof.h"
#include "tests/layout/layout_fixtures.h"
#include "tests/plan/cut_list_checker.h"

namespace plk {
namespace {

TEST(Kitchen, BothPlansLayAroundTheUnitsAndDrillThePipes) {
    DesignState d = test::load_design_fixture("../../../docs/kitchen.pk1");
    ASSERT_EQ(d.room.obstacles.size(), 3u);
    ASSERT_EQ(d.room.doorways.size(), 1u);
    ASSERT_EQ(d.room.pipes.size(), 2u);

    d.installer.plan = kInstallerPlan;
    const ChosenPlanRun r = run_chosen_plan(d, {}, false);
    // 16.65 m^2 less the units (1.44), the island (1.44) and the column
    // (0.09), plus the opening of (800 + 2 x 20) x 100 mm: 13.764 m^2.
    EXPECT_EQ(r.lines.at(0), "Area 148.2 sq ft 13.76 m2");
    const plan::testing::CutListReport rep = plan::testing::check_cut_list(
        plan::cut_list_csv(r.pieces), outline_mm(d), features_mm(d), design_board(d), design_rules(d), r.plan.boards);
    EXPECT_TRUE(rep.faults.empty()) << test::join(rep.faults);
    EXPECT_TRUE(rep.off_floor.empty()) << test::join(rep.off_floor);
    EXPECT_TRUE(rep.broken.empty()) << test::join(rep.broken);
    EXPECT_GT(rep.shaped, 0);
    // The pipes stand 800 mm apart by the bottom wall: one piece takes both.
    EXPECT_EQ(rep.drilled, 1);
    // Without the units, island and column the bare room takes 70 boards.
    EXPECT_LE(r.plan.boards, 61);

    d.installer.plan = kClassicPlan;
    const ClassicCutList list = test::prove_classic(d, "classic");
    int drilled = 0;
    for (const plan::Piece& p : list.pieces) drilled += !p.holes.empty();
    EXPECT_GE(drilled, 1);
}

}  // namespace
}  // namespace plk
