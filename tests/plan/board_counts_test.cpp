// Rooms the plan already fitted before it knew about wall steps: it takes no
// more boards than it did then, and its cut list still proves it. Prints the
// table of boards before and after.
#include <gtest/gtest.h>

#include <cstdio>

#include "plan/cut_list.h"
#include "plan/installer_plan.h"
#include "testing/fitted_rooms.h"
#include "tests/plan/cut_list_checker.h"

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

}  // namespace
}  // namespace plk::plan
