// The cut-list checker finds what is wrong with a plan: a sound plan passes,
// each kind of damage is named.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "plan/cut_list.h"
#include "plan/installer_plan.h"
#include "tests/plan/cut_list_checker.h"

namespace plk::plan {
namespace {

bool mentions(const std::vector<std::string>& v, const std::string& what) {
    for (const std::string& s : v)
        if (s.find(what) != std::string::npos) return true;
    return false;
}

TEST(CutListChecker, NamesEachKindOfDamage) {
    // Two rows, 150 + 150 mm, 1800 mm long; beyond x = 700 the first row's
    // floor starts 40 mm lower: its pieces there are notched or ripped.
    const std::vector<Pt> room{{0, 0}, {700, 0}, {700, 40}, {1800, 40}, {1800, 300}, {0, 300}};
    const Board board;
    Rules rules;
    rules.gap = 0;
    rules.min_piece = 200;
    rules.min_offset = 200;
    rules.min_rip = 30;
    const PlanResult plan = make_plan(room, board, rules);
    const std::string csv = cut_list_csv(plan.pieces);
    const testing::CutListReport sound = testing::check_cut_list(csv, room, board, rules, plan.boards);
    ASSERT_TRUE(sound.faults.empty() && sound.off_floor.empty() && sound.broken.empty());
    ASSERT_GT(sound.shaped, 0);
    EXPECT_NEAR(sound.area, 1800.0 * 300 - 1100.0 * 40, 1);

    // The first piece with a shape.
    std::size_t notched = 0;
    while (plan.pieces[notched].shape.empty()) ++notched;
    struct Row {
        const char* name;
        std::function<void(std::vector<Piece>&)> damage;
        const char* fault;      // expected among the faults, or empty
        const char* off_floor;  // expected among the off-floor findings, or empty
    };
    const Row rows[] = {
        {"shape dropped: the rectangle crosses the step",
         [&](std::vector<Piece>& ps) { ps[notched].shape.clear(); }, "", "outside the floor"},
        {"shape moved out of its rectangle",
         [&](std::vector<Piece>& ps) {
             for (Pt& q : ps[notched].shape) q.x += 50;
         },
         "bounding box", ""},
        {"piece stretched past the wall",
         [&](std::vector<Piece>& ps) {
             Piece& p = ps.back();
             p.x1 += 20;
             p.length += 20;
             for (Pt& q : p.shape)
                 if (q.x == p.x1 - 20) q.x += 20;
         },
         "", "outside the floor"},
        {"last piece left out", [](std::vector<Piece>& ps) { ps.pop_back(); }, "not covered", "pieces cover"},
        {"two pieces on one place",
         [](std::vector<Piece>& ps) {
             Piece copy = ps[0];
             copy.number = static_cast<int>(ps.size()) + 1;
             copy.board = ps.back().board;
             copy.from = "new";
             copy.offcut.clear();
             ps.push_back(copy);
         },
         "overlap", "pieces cover"},
        {"a piece wider than the board",
         [](std::vector<Piece>& ps) {
             ps[0].width = 200;
             ps[0].y1 = ps[0].y0 + 200;
         },
         "wider than a board", ""},
    };
    for (const Row& r : rows) {
        std::vector<Piece> ps = plan.pieces;
        r.damage(ps);
        const testing::CutListReport rep = testing::check_cut_list(cut_list_csv(ps), room, board, rules, plan.boards);
        if (*r.fault) {
            EXPECT_TRUE(mentions(rep.faults, r.fault)) << r.name;
        }
        if (*r.off_floor) {
            EXPECT_TRUE(mentions(rep.off_floor, r.off_floor)) << r.name;
        }
        EXPECT_FALSE(rep.faults.empty() && rep.off_floor.empty()) << r.name;
    }

    // The header without its shape column.
    std::string headless = csv;
    headless.replace(headless.find(",shape"), 6, "");
    EXPECT_TRUE(mentions(testing::check_cut_list(headless, room, board, rules, plan.boards).faults, "bad header"));

    // The rules: beyond the step the first row is 110 mm wide, under a
    // 120 mm rip; a 642 mm shortest piece is longer than some cut pieces.
    Rules strict = rules;
    strict.min_rip = 120;
    const testing::CutListReport rip = testing::check_cut_list(csv, room, board, strict, plan.boards);
    EXPECT_EQ(rip.narrow_rows, std::vector<int>{1});
    Rules longer = rules;
    longer.min_piece = 642;
    const testing::CutListReport shorts = testing::check_cut_list(csv, room, board, longer, plan.boards);
    EXPECT_FALSE(shorts.short_pieces.empty());
}

}  // namespace
}  // namespace plk::plan
