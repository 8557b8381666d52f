// The plans of a design: the installer run and drawing, the classic cut
// list proved by the cut-list checker, and the classic rule warnings.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "commands/file_commands.h"
#include "design/installer_settings.h"
#include "design/length_text.h"
#include "design/outline.h"
#include "layout/classic_cut_list.h"
#include "layout/layout_run.h"
#include "layout/plan_run.h"
#include "plan/cut_list.h"
#include "plan/piece_shape.h"
#include "platform/error.h"
#include "testing/case_share.h"
#include "testing/rooms.h"
#include "tests/layout/classic_proof.h"
#include "tests/layout/layout_fixtures.h"
#include "tests/plan/cut_list_checker.h"

namespace plk {
namespace {

using plan::rooms::Gen;
using plan::rooms::Outline;
using test::design_of;
using test::join;
using test::prove_classic;


TEST(InstallerRun, FiveLinesThenThePlanLineAndItsCutList) {
    DesignState d = design_of(plan::rooms::rect(4000, 5000));
    d.installer.plan = kInstallerPlan;
    d.installer.spare_percent = 5;
    std::vector<std::string> memo;
    LayoutRunHooks hooks;
    hooks.memo_add = [&memo](const std::string& l) { memo.push_back(l); };
    const ChosenPlanRun r = run_chosen_plan(d, hooks);
    ASSERT_TRUE(r.installer);
    ASSERT_GE(r.lines.size(), 6u);
    EXPECT_EQ(memo, r.lines);
    EXPECT_EQ(r.lines[0], "Area 215.3 sq ft 20.00 m2");
    // Spare counted before the cartons: 82 + 5 % = 87 boards, 11 cartons of 8.
    EXPECT_EQ(r.plan.boards, 82);
    EXPECT_EQ(r.lines[1], "Boards: 87 Cartons: 11");
    EXPECT_EQ(r.lines[5], "Installer plan: 82 boards (fewest possible under these rules) + 5 spare (5%), rows along x, "
                          "gap 10 mm, min piece 300 mm, min joint offset 300 mm, min rip 50 mm, saw cut 3.8 mm");
    EXPECT_EQ(r.drawing.width(), 2400);
    const plan::testing::CutListReport rep = plan::testing::check_cut_list(
        plan::cut_list_csv(r.pieces), outline_mm(d), design_board(d), design_rules(d), r.plan.boards);
    EXPECT_TRUE(rep.faults.empty()) << join(rep.faults);
    EXPECT_TRUE(rep.broken.empty()) << join(rep.broken);
}

TEST(InstallerRun, DrawingInTheClassicStyle) {
    DesignState d = design_of(plan::rooms::l_shape(4000, 3000, 1500, 1000));
    d.installer.plan = kInstallerPlan;
    const PlanSummary s = run_installer_plan(d, design_rules(d));
    std::vector<LabelRecord> labels;
    Bitmap drawing;
    draw_plan(d, s.plan.pieces, design_board(d), drawing, &labels);
    ASSERT_EQ(labels.size(), s.plan.pieces.size());
    EXPECT_EQ(labels[0].text.rfind("#1", 0), 0u);
    int red = 0, pen = 0;
    for (int y = 0; y < drawing.height(); ++y)
        for (int x = 0; x < drawing.width(); ++x) {
            const Color c = drawing.pixel32(x, y);
            red += c == kPureRed;
            pen += c == getdwgpencolor();
        }
    EXPECT_GT(red, 1000);  // the walls
    EXPECT_GT(pen, 1000);  // the boards
    // Whole boards are "#n", cut pieces carry their length.
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const plan::Piece& p = s.plan.pieces[i];
        const bool whole = std::fabs(p.length - 1285) < 0.05 && std::fabs(p.width - 192) < 0.05;
        EXPECT_EQ(labels[i].text.find(" Len: ") == std::string::npos, whole) << labels[i].text;
    }
}

TEST(InstallerRun, RulesThatCannotBeMetAreRefused) {
    DesignState d = design_of(plan::rooms::rect(3000, 3000));
    d.installer.plan = kInstallerPlan;
    d.installer.min_piece_mm = 700;
    EXPECT_THROW(run_chosen_plan(d), AppError);
    EXPECT_THROW(chosen_plan_pieces(d), AppError);
}

// The classic plan does not follow the rules, it is only checked against
// them: a rule no plan could meet is a warning, and the floor is laid out.
TEST(ClassicRun, RulesThatCannotBeMetAreWarnings) {
    struct Case {
        const char* name;
        double gap_mm, min_piece_mm;
        const char* warning;
    } cases[] = {
        {"gap wider than the room", 3000, 300, "Warning: no floor is left inside an expansion gap of 3000 mm"},
        {"piece over half a board", 10, 700,
         "Warning: a minimum piece of 700 mm is longer than half a board (642.5 mm)"},
    };
    for (const Case& c : cases) {
        DesignState d = design_of(plan::rooms::rect(3000, 3000));
        d.installer.plan = kClassicPlan;
        d.installer.gap_mm = c.gap_mm;
        d.installer.min_piece_mm = c.min_piece_mm;
        const ChosenPlanRun r = run_chosen_plan(d);
        ASSERT_TRUE(r.ran) << c.name;
        EXPECT_EQ(r.lines[5].rfind("Classic plan: ", 0), 0u) << c.name << ": " << r.lines[5];
        EXPECT_NE(std::find(r.lines.begin(), r.lines.end(), c.warning), r.lines.end()) << c.name;
        EXPECT_EQ(plan::cut_list_csv(chosen_plan_pieces(d)), plan::cut_list_csv(r.pieces)) << c.name;
        // The same design under the installer plan is refused.
        d.installer.plan = kInstallerPlan;
        EXPECT_THROW(run_chosen_plan(d), AppError) << c.name;
    }
}

// Both runs report a picture that cannot be written alike: the run is
// finished first (every line out, the design laid out), then PictureWriteError.
TEST(PlanRuns, FailedPictureWriteFinishesTheRunFirst) {
    test::TempDir tmp;
    const std::string gif = tmp.file("no/such/folder/fdraw.gif");
    for (const bool installer : {false, true}) {
        SCOPED_TRACE(installer ? "installer" : "classic");
        DesignState d = test::load_design_fixture("rect_10x8.pk1");
        d.edit_mode = 1;
        std::vector<std::string> memo;
        LayoutRunHooks h;
        h.memo_add = [&memo](const std::string& l) { memo.push_back(l); };
        try {
            if (installer)
                run_installer_plan(d, design_rules(d), h, gif);
            else
                drawlayout(d, h, gif);
            ADD_FAILURE() << "no error";
        } catch (const PictureWriteError& e) {
            EXPECT_EQ(std::string(e.what()).rfind("Cannot create file", 0), 0u) << e.what();
        }
        ASSERT_EQ(memo.size(), installer ? 6u : 5u);
        EXPECT_EQ(memo[0], "Area 80.0 sq ft 7.43 m2");
        EXPECT_EQ(memo[4].rfind("Total: ", 0), 0u);
        EXPECT_EQ(d.edit_mode, 2);
    }
}

// Export Cut List's run gives the full run's pieces without drawing them
// and leaves the design as it was; without an outline there are none.
TEST(PlanRuns, PiecesAloneForEachPlan) {
    struct Case {
        const char* name;
        std::int32_t plan;
        bool rules;
    } cases[] = {{"classic", kClassicPlan, false}, {"classic with rules", kClassicPlan, true},
                 {"installer", kInstallerPlan, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DesignState d = test::load_design_fixture("l_shape.pk1");
        d.installer.plan = c.plan;
        if (c.rules) d.installer.min_piece_mm = 250;
        d.edit_mode = 1;
        d.layout_bitmap.set_pixel(5, 5, kBlack);
        const std::vector<plan::Piece> alone = chosen_plan_pieces(d);
        EXPECT_EQ(d.edit_mode, 1);
        EXPECT_EQ(d.layout_bitmap.pixel(5, 5), kBlack);
        EXPECT_EQ(d.layout_bitmap.pixel(6, 6), kWhite);
        ASSERT_FALSE(alone.empty());
        DesignState full = d;
        EXPECT_EQ(plan::cut_list_csv(alone), plan::cut_list_csv(run_chosen_plan(full).pieces));
    }
    DesignState d = test::load_design_fixture("l_shape.pk1");
    d.material.units_per_carton = 0;
    EXPECT_THROW(chosen_plan_pieces(d), AppError);
    d.segment_count = 0;
    EXPECT_TRUE(chosen_plan_pieces(d).empty());
}

TEST(ClassicCutList, RandomRoomsProveTheirPlans) {
    Gen g(77031);
    int rooms = 0, more = 0;
    for (int i = 0; i < 48; ++i) {
        const int kind = i % 8;
        const double w = g.uniform(1500, 9000), h = g.uniform(1500, 8000);
        Outline room;
        switch (kind) {
            case 0: room = plan::rooms::rect(w, h); break;
            case 1: room = plan::rooms::l_shape(w, h, w * g.uniform(0.2, 0.7), h * g.uniform(0.2, 0.7)); break;
            case 2: room = plan::rooms::u_shape(w, h, w * g.uniform(0.2, 0.5), h * g.uniform(0.2, 0.7)); break;
            case 3: room = plan::rooms::t_shape(w, h, h * g.uniform(0.2, 0.6), w * g.uniform(0.2, 0.6)); break;
            case 4: room = plan::rooms::slanted(w, h, w * g.uniform(0, 0.3), std::min(w, h) * g.uniform(0, 0.3)); break;
            case 5: room = plan::rooms::rect(g.uniform(300, 1400), g.uniform(300, 700)); break;
            case 6: room = plan::rooms::steps(g, 2 + g.below(6), w, h); break;
            default: room = plan::rooms::star(g, 5 + g.below(20), std::min(w, h) / 2); break;
        }
        const int stagger = g.below(3);
        const bool kerf = g.below(2) != 0;
        if (!test::case_proved(i, 8)) continue;
        const ClassicCutList list =
            prove_classic(design_of(room, stagger, kerf), "room " + std::to_string(i) + " kind " +
                                                               std::to_string(kind) + " stagger " +
                                                               std::to_string(stagger));
        more += list.more_boards > 0;
        ++rooms;
    }
    EXPECT_EQ(rooms, test::cases_proved(48, 8));
    // A drawing pixel seldom decides a board: in under a quarter of the
    // rooms, or a few when only a share of them is proved.
    EXPECT_LT(more, std::max(rooms / 4, 4));
}

// Both plans take the design's one saw-cut width, in a room worked by hand:
// 1921.9 x 406.4 mm (227 x 48 design pixels), boards 1285 x 203.45 mm, no
// expansion gap, two rows.
//   Installer: the rows take 2 x 1921.9 = 3843.8 mm of boards; three boards
//   hold 3855 mm. A row longer than a board takes at least two pieces, and
//   a board giving two pieces loses a saw cut: three boards for four pieces
//   when 3843.8 + saw cut <= 3855, so up to 11.2 mm.
//   Classic: row 1 takes a whole board at the right-hand wall, then the left
//   wall cuts a piece of 637.5 mm (on the drawing's pixels), leaving an
//   offcut of 1285 - 637.5 - saw cut. Row 2 starts with half a board,
//   642.5 mm, taken from that offcut when 647.5 - saw cut >= 642.5, so up to
//   5 mm; its other piece is a new board.
// So with 3.81 mm (the default) both plans buy 3 boards; with 15 mm both buy
// 4; with the Kerf box clear the width is not used.
TEST(SawCut, BothPlansTakeTheSameWidth) {
    DesignState base;
    reset_design(base);
    base.unit_system = kMetric;
    test::set_outline(base, {{30, 30}, {257, 30}, {257, 78}, {30, 78}});
    base.material.board_length = 50.5906;
    base.material.board_width = 8.01;
    base.installer.gap_mm = 0;
    base.grid_bitmap = Bitmap(2400, 1700, 32);
    base.layout_bitmap = Bitmap(2400, 1700, 32);
    const struct {
        double saw_cut;
        bool kerf;
        int boards;
        const char* shown;
    } cases[] = {{3.81, true, 3, "saw cut 3.8 mm"}, {15, true, 4, "saw cut 15 mm"}, {15, false, 3, "saw cut 0 mm"}};
    for (const auto& c : cases) {
        for (const std::int32_t p : {kClassicPlan, kInstallerPlan}) {
            SCOPED_TRACE(std::string(p == kInstallerPlan ? "installer " : "classic ") + c.shown);
            DesignState d = base;
            d.installer.plan = p;
            d.installer.saw_cut_mm = c.saw_cut;
            d.style.kerf = c.kerf ? 1 : 0;
            const ChosenPlanRun r = run_chosen_plan(d);
            ASSERT_GE(r.lines.size(), 6u);
            EXPECT_EQ(r.lines[1].rfind("Boards: " + std::to_string(c.boards) + " ", 0), 0u) << r.lines[1];
            EXPECT_NE(r.lines[5].find(c.shown), std::string::npos) << r.lines[5];
        }
    }
}

// A saw cut as long as the board leaves nothing to cut: both plans refuse it
// in the same words, and only while the Kerf box is ticked.
TEST(SawCut, NotShorterThanTheBoardIsRefused) {
    for (const std::int32_t p : {kClassicPlan, kInstallerPlan}) {
        DesignState d = test::load_design_fixture("rect_10x8.pk1");
        d.installer.plan = p;
        d.installer.saw_cut_mm = 47.6377 * 25.4;
        try {
            run_chosen_plan(d);
            ADD_FAILURE() << "not refused";
        } catch (const AppError& e) {
            EXPECT_EQ(std::string(e.what()), "The saw cut of 47.6\" is not shorter than the board");
        }
        EXPECT_THROW(chosen_plan_pieces(d), AppError);
        d.style.kerf = 0;
        EXPECT_TRUE(run_chosen_plan(d).ran);
    }
}

// The classic cut list measures the room, not the drawing. The 10 x 8 ft
// room is 360 x 288 design pixels of 0.083334 / 3 ft: 3048.0244 x 2438.4195
// mm; its boards are 47.6377 x 7.5984 in = 1209.9976 x 192.9994 mm, rows
// staggered by half a board. Rows 1 to 12 are one board wide each, from the
// top wall; row 13 is ripped to what is left, 2438.4195 - 12 x 192.9994 =
// 122.4272 mm. In every row the joints lie whole boards apart: row 1's first
// piece is a whole board at the right-hand wall, row 2's half a board
// (604.9988 mm), and the last piece of a row is what is left to the left wall
// (row 1: 3048.0244 - 2 x 1209.9976 = 628.0292 mm).
TEST(ClassicCutList, RowsAndJointsWholeBoardsApart) {
    const DesignState d = test::load_design_fixture("rect_10x8.pk1");
    const ClassicCutList list = prove_classic(d, "rect_10x8");
    const double W = 3048.0244, L = 1209.9976, B = 192.9994;
    std::map<int, std::vector<const plan::Piece*>> rows;
    for (const plan::Piece& p : list.pieces) rows[p.row].push_back(&p);
    ASSERT_EQ(rows.size(), 13u);
    for (const auto& [row, pieces] : rows) {
        SCOPED_TRACE("row " + std::to_string(row));
        const double want = row < 13 ? B : 122.4272;
        for (const plan::Piece* p : pieces) {
            EXPECT_NEAR(p->y0, (row - 1) * B, 1e-3);
            EXPECT_NEAR(p->width, want, 2e-3);
            EXPECT_TRUE(p->shape.empty());
        }
        // Laid from the right-hand wall: the first piece is a whole board or
        // half of one, every piece between two joints a whole board.
        ASSERT_GE(pieces.size(), 3u);
        EXPECT_NEAR(pieces.front()->x1, W, 1e-3);
        EXPECT_NEAR(pieces.front()->length, row % 2 ? L : L / 2, 1e-3);
        for (std::size_t i = 1; i + 1 < pieces.size(); ++i) EXPECT_NEAR(pieces[i]->length, L, 1e-3);
        EXPECT_NEAR(pieces.back()->x0, 0, 1e-9);
    }
    EXPECT_NEAR(rows[1].back()->length, 628.0292, 1e-3);
    EXPECT_EQ(list.more_boards, 0);
    EXPECT_EQ(list.boards, 39);
}

// The rooms of the report, where the drawing's pixels made pieces wider or
// longer than the board: rows are now exactly the board's width, no piece is
// longer than a board, and a wall step inside a row cuts its pieces to the
// floor.
TEST(ClassicCutList, RoomsWhereThePixelsDidNotFit) {
    struct Case {
        const char* name;
        DesignState d;
        double last_row;  // width of the ripped last row, mm
        bool rect;        // every other row a whole board wide
    };
    DesignState docs;
    reset_design(docs);
    open_design(docs, std::string(PLK_SOURCE_DIR) + "/docs/room_4x5m.pk1");
    derive_stagger(docs.style);
    docs.grid_bitmap = Bitmap(2400, 1700, 32);
    docs.layout_bitmap = Bitmap(2400, 1700, 32);
    // The L of the report: a 6976.6 x 3225.8 mm part over a 3979.4 x 2006.6 mm part.
    const Outline l_room{{0, 0}, {6976.6, 0}, {6976.6, 3225.8}, {3979.4, 3225.8}, {3979.4, 5232.4}, {0, 5232.4}};
    const Case cases[] = {
        {"2980 x 3979 mm", design_of(plan::rooms::rect(2980, 3979)), 3979 - 20 * 192, true},
        {"3979 x 4999 mm", design_of(plan::rooms::rect(3979, 4999)), 4999 - 26 * 192, true},
        {"docs 4 x 5 m", docs, 5000 - 26 * 192, true},
        {"L room", design_of(l_room), 5232.4 - 27 * 192, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ClassicCutList list = prove_classic(c.d, c.name);
        int last = 0;
        for (const plan::Piece& p : list.pieces) last = std::max(last, p.row);
        for (const plan::Piece& p : list.pieces) {
            EXPECT_NEAR(p.y0, (p.row - 1) * 192.0, 1e-3) << "piece " << p.number;
            if (p.row == last) {
                EXPECT_NEAR(p.width, c.last_row, 1e-3) << "piece " << p.number;
            } else if (c.rect) {
                EXPECT_NEAR(p.width, 192, 1e-3) << "piece " << p.number;
            }
        }
    }
}

// In the L, row 17 (y 3072 to 3264) holds the step at y 3225.8: right of the
// step's wall at x 3979.4 only 153.8 mm of floor is left; the piece whose
// cell holds that wall is notched.
TEST(ClassicCutList, PiecesAtAWallStepAreCutToTheFloor) {
    const Outline l_room{{0, 0}, {6976.6, 0}, {6976.6, 3225.8}, {3979.4, 3225.8}, {3979.4, 5232.4}, {0, 5232.4}};
    const ClassicCutList list = prove_classic(design_of(l_room), "L room");
    int notched = 0, narrow = 0;
    for (const plan::Piece& p : list.pieces) {
        if (p.row != 17) continue;
        if (p.x0 >= 3979.4 - 1e-3) {
            EXPECT_NEAR(p.width, 3225.8 - 3072, 1e-3) << "piece " << p.number;
            EXPECT_TRUE(p.shape.empty()) << "piece " << p.number;
            ++narrow;
        } else if (p.x1 > 3979.4 + 1e-3) {
            // The notched piece: the whole row wide left of the wall, 153.8 mm right of it.
            EXPECT_NEAR(p.width, 192, 1e-3);
            ASSERT_EQ(p.shape.size(), 6u) << "piece " << p.number;
            EXPECT_NEAR(plan::polygon_area(p.shape),
                        (3979.4 - p.x0) * 192 + (p.x1 - 3979.4) * (3225.8 - 3072), 1);
            ++notched;
        }
    }
    EXPECT_EQ(notched, 1);
    EXPECT_GE(narrow, 2);
}

// #example2.pk1: rows of 7.5984 in = 192.9994 mm; the step at 252 design
// pixels (2133.6169 mm) below the top wall leaves 2133.6169 - 11 x 192.9994 =
// 10.6232 mm of row 12 right of the step's wall at 288 design pixels
// (2438.4193 mm). The piece there is ripped to 10.6 mm, the one whose cell
// holds the wall is notched, and a row that narrow breaks no rule unseen:
// with rules set, the rip is named.
TEST(ClassicCutList, ExampleTwoStepLeavesTenMillimetres) {
    DesignState d;
    reset_design(d);
    open_design(d, std::string(PLK_SOURCE_DIR) + "/assets/#example2.pk1");
    derive_stagger(d.style);
    d.grid_bitmap = Bitmap(2400, 1700, 32);
    d.layout_bitmap = Bitmap(2400, 1700, 32);
    const ClassicCutList list = prove_classic(d, "#example2.pk1");
    int ripped = 0, notched = 0;
    for (const plan::Piece& p : list.pieces) {
        if (p.row != 12) continue;
        if (p.x0 >= 2438.4193 - 1e-3) {
            EXPECT_NEAR(p.width, 10.6232, 1e-3);
            ++ripped;
        } else if (!p.shape.empty()) {
            EXPECT_LT(p.x0, 2438.4193);
            EXPECT_GT(p.x1, 2438.4193);
            ++notched;
        }
    }
    EXPECT_EQ(ripped, 1);
    EXPECT_EQ(notched, 1);
}

// Where the walk's pixels let a piece be cut from an offcut that is too
// short in millimetres, the cut list takes a new board and says so; the
// Boards line stays the drawing's. A room of 404.3858 x 46.063 design pixels
// (3423.8272 x 390.0032 mm), thirds stagger, saw cut 3.81 mm: row 1 lays two
// whole boards from the right-hand wall and 3423.8272 - 2 x 1285 = 853.8272
// mm at the left wall, leaving 1285 - 853.8272 - 3.81 = 427.3628 mm. Row 2
// starts with a third of a board, 428.3333 mm: 0.97 mm too long for that
// offcut, which on the drawing's pixels (1.67 mm) was long enough.
TEST(ClassicCutList, ShortOffcutTakesANewBoardAndIsNamed) {
    DesignState d = design_of(plan::rooms::rect(100, 100), 2);
    const double x1 = 30 + 404.3858, y1 = 30 + 46.063;
    d.segments[0] = OutlineSegment{30, 30, x1, 30};
    d.segments[1] = OutlineSegment{x1, 30, x1, y1};
    d.segments[2] = OutlineSegment{x1, y1, 30, y1};
    d.segments[3] = OutlineSegment{30, y1, 30, 30};
    d.installer.min_piece_mm = 250;  // rules set: the plan line and its warnings
    const ClassicCutList list = prove_classic(d, "short offcut");
    ASSERT_EQ(list.more_boards, 1);
    EXPECT_EQ(list.short_offcut, std::vector<int>{4});
    EXPECT_NEAR(list.short_max, 428.3333 - 427.3628, 1e-3);
    const plan::Piece& p = list.pieces.at(3);
    EXPECT_EQ(p.row, 2);
    EXPECT_NEAR(p.length, 428.3333, 1e-3);
    EXPECT_EQ(p.from, "new");
    EXPECT_EQ(p.board, list.drawing_boards + 1);
    EXPECT_EQ(list.pieces.at(2).offcut, "");  // nothing is cut from that offcut now

    const std::vector<std::string> lines = run_chosen_plan(d).lines;
    ASSERT_GE(lines.size(), 7u);
    EXPECT_EQ(lines[1].rfind("Boards: " + std::to_string(list.drawing_boards) + " ", 0), 0u) << lines[1];
    EXPECT_EQ(lines[5].rfind("Classic plan: " + std::to_string(list.drawing_boards) + " boards, ", 0), 0u);
    EXPECT_EQ(lines[6], "Warning: the cut list needs 1 more board than the drawing: an offcut 1 mm too short to "
                        "cut piece #4 from");
    EXPECT_EQ(lines[7], "Warning: no expansion gap of 10 mm at the walls");
}

// A slit from the left wall parts row 1 into a strip above it and one below
// it: 354 x 118 design pixels (2997.2 x 999.1 mm, rows of 192 mm, no
// stagger), the slit 236 pixels (1998.1 mm) deep from y 76.2 to 118.53 mm.
// Row 1's cells from the right-hand wall: 1712.2 to 2997.2 mm holds the
// slit's end and is notched; 427.2 to 1712.2 mm holds two strips of 1285 mm,
// which one board cannot give: the drawing lays one board there, the list a
// second for the lower strip; 0 to 427.2 mm holds two strips of 427.2 mm,
// both cut from one board (427.2 + 3.81 + 427.2 mm).
TEST(ClassicCutList, CellPartedByAWall) {
    DesignState d = design_of(plan::rooms::rect(100, 100), 0);
    test::set_outline(d, {{30, 30}, {384, 30}, {384, 148}, {30, 148}, {30, 44}, {266, 44}, {266, 39}, {30, 39}});
    d.installer.min_piece_mm = 250;
    const ClassicCutList list = prove_classic(d, "slit");
    ASSERT_GE(list.pieces.size(), 5u);
    const std::vector<plan::Piece> row1(list.pieces.begin(), list.pieces.begin() + 5);
    for (const plan::Piece& p : row1) EXPECT_EQ(p.row, 1) << "piece " << p.number;
    EXPECT_FALSE(row1[0].shape.empty());
    // Upper strips first (laying order: right to left, then from the top).
    EXPECT_NEAR(row1[1].length, 1285, 1e-3);
    EXPECT_NEAR(row1[1].y1, 76.2, 0.01);
    EXPECT_NEAR(row1[2].length, 1285, 1e-3);
    EXPECT_NEAR(row1[2].y0, 118.53, 0.01);
    EXPECT_NE(row1[1].board, row1[2].board);
    EXPECT_EQ(row1[2].from, "new");
    EXPECT_EQ(row1[3].board, row1[4].board);
    EXPECT_EQ(row1[4].from, row1[3].offcut);
    EXPECT_FALSE(row1[4].from.empty());
    EXPECT_EQ(list.split, std::vector<int>{3});
    EXPECT_EQ(list.more_boards, 1);
    const std::vector<std::string> lines = run_chosen_plan(d).lines;
    ASSERT_GE(lines.size(), 7u);
    EXPECT_EQ(lines[6], "Warning: the cut list needs 1 more board than the drawing: piece #3, split off by a wall, "
                        "does not fit on its board");
}

TEST(ClassicCutList, WarningsOnlyWhenRulesAreSet) {
    DesignState d = test::load_design_fixture("rect_10x8.pk1");
    const std::vector<std::string> plain = run_chosen_plan(d).lines;
    ASSERT_EQ(plain.size(), 5u);  // no rules set: the classic output as ever
    EXPECT_EQ(plain[1], "Boards: 39 Cartons: 5");

    d.installer.min_piece_mm = 304.8;
    const std::vector<std::string> lines = run_chosen_plan(d).lines;
    ASSERT_GE(lines.size(), 8u);
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 5), plain);
    EXPECT_EQ(lines[5], "Classic plan: 39 boards, checked against rows along x, gap 3/8\", min piece 12\", "
                        "min joint offset 12\", min rip 2\", saw cut 0.15\"");
    EXPECT_EQ(lines[6], "Warning: no expansion gap of 3/8\" at the walls");
    EXPECT_EQ(lines[7].rfind("Warning: ", 0), 0u);
    EXPECT_NE(lines[7].find("shorter than 12\""), std::string::npos) << lines[7];
}

}  // namespace
}  // namespace plk

namespace plk {
namespace {

// What a label of the classic drawing says: the new board it names ("#12",
// "# 12", "#12 Len: …"), or the offcut a piece is cut from ("Len: … (A)",
// "(lo)Len: … (A)").
struct LabelSays {
    int board = 0;
    std::string from;
};

LabelSays read_label(const std::string& text) {
    LabelSays s;
    if (!text.empty() && text[0] == '#') {
        s.board = std::atoi(text.c_str() + (text.size() > 1 && text[1] == ' ' ? 2 : 1));
    } else {
        const std::size_t open = text.rfind('('), close = text.rfind(')');
        if (open != std::string::npos && close != std::string::npos && close > open)
            s.from = text.substr(open + 1, close - open - 1);
    }
    return s;
}

// The classic drawing and the classic cut list show the same pieces: every
// label lies, within a drawing pixel, on a piece of the list cut from the
// board or offcut it names, or from the same board as such a piece (a cell a
// wall parts in two: the label marks one part, the list names the board's
// first), or where the offcut proved too short in millimetres, on the piece
// the list gives a board of its own. Every board of the drawing the list cuts
// from carries its label, unless the drawing leaves it unlabelled: a piece
// too small to label. A cell whose floor the scan did not meet is labelled
// from the list's piece there.
TEST(ClassicCutList, DrawingShowsTheSamePieces) {
    std::vector<std::pair<std::string, DesignState>> designs;
    designs.push_back({"T room", test::load_design_fixture("../../../docs/room_t.pk1")});
    designs.push_back({"4 x 5 m room", test::load_design_fixture("../../../docs/room_4x5m.pk1")});
    designs.push_back({"L fixture", test::load_design_fixture("l_shape.pk1")});
    designs.push_back({"slanted fixture", test::load_design_fixture("slanted.pk1")});
    Gen g(4242);
    designs.push_back({"typed L", design_of(plan::rooms::l_shape(6976.6, 5232.4, 2997.2, 3225.8))});
    designs.push_back({"stepped", design_of(plan::rooms::stepped(g, 5200, 4100, 5, 4, 2), 2)});
    designs.push_back({"slanted step", design_of(plan::rooms::slanted_stepped(g, 4700, 3900), 0, false)});
    designs.push_back({"star", design_of(plan::rooms::star(g, 23, 2200))});
    for (auto& [name, design] : designs) {
        SCOPED_TRACE(name);
        std::vector<LabelRecord> labels;
        std::vector<WalkPiece> walked;
        LayoutRunHooks h;
        h.label_log = &labels;
        h.piece_log = &walked;
        const LayoutSummary s = drawlayout(design, h);
        const ClassicCutList list = classic_cut_list(design, walked, s.boards);
        EXPECT_EQ(plan::cut_list_csv(list.pieces), plan::cut_list_csv(chosen_plan_pieces(design)));
        const DrawingFrame f = drawing_frame(design);
        const double px = kMmPerFoot / f.scale;  // a drawing pixel in mm
        const std::set<int> own(list.short_offcut.begin(), list.short_offcut.end());
        auto claims = [&](const plan::Piece& p, const LabelSays& says) {
            return says.board > 0 ? p.board == says.board
                                  : p.from == says.from || (own.count(p.number) && p.from == "new");
        };
        std::set<int> labelled;
        for (const LabelRecord& l : labels) {
            const LabelSays says = read_label(l.text);
            const double x = f.mm_x(l.x), y = f.mm_y(l.y);
            bool found = false;
            for (const plan::Piece& p : list.pieces) {
                if (x < p.x0 - px || x > p.x1 + px || y < p.y0 - px || y > p.y1 + px) continue;
                for (const plan::Piece& q : list.pieces)
                    if (q.board == p.board && claims(q, says)) found = true;
            }
            EXPECT_TRUE(found) << "label " << l.text << " at " << l.x << ", " << l.y;
            if (says.board > 0) labelled.insert(says.board);
        }
        int checked = 0;
        for (const plan::Piece& p : list.pieces) {
            if (p.from != "new" || p.board > s.boards || labelled.count(p.board)) {
                checked += labelled.count(p.board) > 0;
                continue;
            }
            // Unlabelled on the drawing: the walk's piece is too small to label.
            bool why = false;
            for (const WalkPiece& w : walked)
                if (w.board == p.board) why = w.length <= 0.075;
            EXPECT_TRUE(why) << "piece " << p.number << " board " << p.board;
        }
        EXPECT_GT(checked, 10);
    }
}

}  // namespace
}  // namespace plk

namespace plk {
namespace {

// A metric drawing labels every length in millimetres, leftover pieces too:
// no label of the 4 x 5 m room (half stagger, offcuts reused) is in feet.
TEST(ClassicDrawing, LeftoverLabelsInTheDesignsUnits) {
    DesignState d = test::load_design_fixture("../../../docs/room_4x5m.pk1");
    ASSERT_EQ(d.unit_system, 2);
    std::vector<LabelRecord> labels;
    LayoutRunHooks h;
    h.label_log = &labels;
    drawlayout(d, h);
    int leftovers = 0;
    for (const LabelRecord& l : labels) {
        if (l.text.rfind("(lo)Len: ", 0) != 0) continue;
        ++leftovers;
        EXPECT_NE(l.text.find("mm"), std::string::npos) << l.text;
        EXPECT_EQ(l.text.find('\''), std::string::npos) << l.text;
    }
    EXPECT_GT(leftovers, 0);
}

}  // namespace
}  // namespace plk
