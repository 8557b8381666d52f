// The plans of a design: the installer run and drawing, the classic cut
// list proved by the cut-list checker, and the classic rule warnings.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "design/installer_settings.h"
#include "design/length_text.h"
#include "design/outline.h"
#include "layout/classic_cut_list.h"
#include "layout/layout_run.h"
#include "layout/plan_run.h"
#include "plan/cut_list.h"
#include "platform/error.h"
#include "testing/rooms.h"
#include "tests/layout/layout_fixtures.h"
#include "tests/plan/cut_list_checker.h"

namespace plk {
namespace {

using plan::rooms::Gen;
using plan::rooms::Outline;

// A metric design whose outline is the room (millimetres) from (30, 30), with
// 1285 x 192 mm boards.
DesignState design_of(const Outline& room, int stagger_style = 1, bool kerf = true) {
    DesignState d;
    reset_design(d);
    d.unit_system = kMetric;
    d.material.board_length = 1285 / 25.4;
    d.material.board_width = 192 / 25.4;
    d.style.stagger_style = stagger_style;
    d.style.kerf = kerf ? 1 : 0;
    derive_stagger(d.style);
    d.grid_bitmap = Bitmap(2400, 1700, 32);
    d.layout_bitmap = Bitmap(2400, 1700, 32);
    const double px_per_mm = d.grid_pixels / d.feet_per_grid / 304.8;
    d.segment_count = static_cast<int>(room.size());
    for (std::size_t i = 0; i < room.size(); ++i) {
        const plan::Pt& a = room[i];
        const plan::Pt& b = room[(i + 1) % room.size()];
        d.segments[i] = OutlineSegment{30 + a.x * px_per_mm, 30 + a.y * px_per_mm, 30 + b.x * px_per_mm,
                                       30 + b.y * px_per_mm};
    }
    return d;
}

std::string join(const std::vector<std::string>& v) {
    std::string s;
    for (std::size_t i = 0; i < v.size() && i < 6; ++i) s += "\n  " + v[i];
    return s;
}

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
    // Spare counted before the cartons: 83 + 5 % = 88 boards, 11 cartons of 8.
    EXPECT_EQ(r.plan.boards, 83);
    EXPECT_EQ(r.lines[1], "Boards: 88 Cartons: 11");
    EXPECT_EQ(r.lines[5], "Installer plan: 83 boards + 5 spare (5%), rows along x, gap 10 mm, min piece 300 mm, "
                          "min joint offset 300 mm, min rip 50 mm, saw cut 3.8 mm");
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

// The classic plan's cut list proved from the CSV alone, on many rooms. The
// classic walk leaves no gap and works on the pixels of the drawing: its rows
// and joints lie at the truncated exact positions and its cuts fall on
// pixels, so the check takes the board's exact length with a pixel's slack,
// its width with a pixel more (a row is at most that high) and the floor one
// pixel inside the walls; its saw cut is the walk's 3.81 mm. The laying rules
// are not checked (the classic plan does not keep them). The cut list for
// Export Cut List, made without the drawing, is the same list.
TEST(ClassicCutList, RandomRoomsProveTheirPlans) {
    Gen g(77031);
    int rooms = 0;
    for (int i = 0; i < 40; ++i) {
        const int kind = i % 6;
        const double w = g.uniform(1500, 9000), h = g.uniform(1500, 8000);
        Outline room;
        switch (kind) {
            case 0: room = plan::rooms::rect(w, h); break;
            case 1: room = plan::rooms::l_shape(w, h, w * g.uniform(0.2, 0.7), h * g.uniform(0.2, 0.7)); break;
            case 2: room = plan::rooms::u_shape(w, h, w * g.uniform(0.2, 0.5), h * g.uniform(0.2, 0.7)); break;
            case 3: room = plan::rooms::t_shape(w, h, h * g.uniform(0.2, 0.6), w * g.uniform(0.2, 0.6)); break;
            case 4: room = plan::rooms::slanted(w, h, w * g.uniform(0, 0.3), std::min(w, h) * g.uniform(0, 0.3)); break;
            default: room = plan::rooms::rect(g.uniform(300, 1400), g.uniform(300, 700)); break;
        }
        const int stagger = g.below(3);
        const bool kerf = g.below(2) != 0;
        DesignState d = design_of(room, stagger, kerf);
        const std::vector<plan::Piece> alone = chosen_plan_pieces(d);
        const ChosenPlanRun r = run_chosen_plan(d);
        ASSERT_TRUE(r.ran);
        EXPECT_EQ(plan::cut_list_csv(alone), plan::cut_list_csv(r.pieces)) << "room " << i;
        int boards = 0;
        for (const plan::Piece& p : r.pieces) boards = std::max(boards, p.board);
        const std::string boards_line = r.lines[1];
        ASSERT_EQ(boards_line.rfind("Boards: " + std::to_string(boards) + " ", 0), 0u) << boards_line;

        // The drawing's pixel in millimetres, at the scale the run reports.
        const double px_mm = 304.8 / r.scale;
        // The board as laid: its exact length; rows at most a pixel higher.
        plan::Board board{1285, 192 + px_mm, kerf ? 3.81 : 0};
        plan::Rules rules;
        rules.gap = px_mm;
        const plan::testing::CutListReport rep =
            plan::testing::check_cut_list(plan::cut_list_csv(r.pieces), outline_mm(d), board, rules, boards, px_mm);
        // Taking a board's factory ends into account is a laying rule the
        // classic walk does not keep either.
        std::vector<std::string> faults;
        for (const std::string& f : rep.faults) {
            if (f.find("same factory end") != std::string::npos) continue;
            faults.push_back(f);
        }
        EXPECT_TRUE(faults.empty()) << "room " << i << " kind " << kind << " stagger " << stagger
                                        << join(faults);
        ++rooms;
    }
    EXPECT_EQ(rooms, 40);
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

// The classic cut list measures the drawing's pixels. In the 10 x 8 ft room
// (168.7487 px per foot, a pixel 1.806237 mm) rows start at
// 80 + trunc(106.85 k): row 1 is 106 px = 191.461 mm wide, rows 2 to 6 are
// 107 px = 193.267 mm, row 7 106 px again; the 13th row, from 1362 down past
// the wall at 1430, is held to the room: 2438.420 - 2315.595 = 122.824 mm.
TEST(ClassicCutList, RowWidthsAreTheDrawingsPixels) {
    DesignState d = test::load_design_fixture("rect_10x8.pk1");
    const ChosenPlanRun r = run_chosen_plan(d);
    std::map<int, double> width;
    for (const plan::Piece& p : r.pieces) {
        const auto [it, first] = width.insert({p.row, p.width});
        if (!first) {
            EXPECT_NEAR(p.width, it->second, 1e-9) << "piece " << p.number;
        }
    }
    ASSERT_EQ(width.size(), 13u);
    const struct {
        int row;
        double mm;
    } rows[] = {{1, 191.461}, {2, 193.267}, {6, 193.267}, {7, 191.461}, {8, 193.267}, {13, 122.824}};
    for (const auto& w : rows) EXPECT_NEAR(width[w.row], w.mm, 0.001) << "row " << w.row;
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
