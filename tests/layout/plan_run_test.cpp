// The plans of a design: the installer run and drawing, the classic cut
// list proved by the cut-list checker, and the classic rule warnings.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "design/installer_settings.h"
#include "design/length_text.h"
#include "design/outline.h"
#include "layout/classic_cut_list.h"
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
                          "min joint offset 300 mm, min rip 50 mm, saw cut 3 mm");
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
    d.installer.plan = kClassicPlan;  // rules set: checked for the classic plan too
    EXPECT_THROW(run_chosen_plan(d), AppError);
}

// The classic plan's cut list proved from the CSV alone, on many rooms. The
// classic walk leaves no gap and works on the pixels of the drawing: its rows
// and joints lie at the truncated exact positions and its cuts fall on
// pixels, so the check takes the board's exact length with a pixel's slack,
// its width rounded up to whole pixels (the highest a row is) and the floor
// one pixel inside the walls; its saw cut is the walk's 3.81 mm. The laying
// rules are not checked (the classic plan does not keep them).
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
        const ChosenPlanRun r = run_chosen_plan(d);
        ASSERT_TRUE(r.ran);
        int boards = 0;
        for (const plan::Piece& p : r.pieces) boards = std::max(boards, p.board);
        const std::string boards_line = r.lines[1];
        ASSERT_EQ(boards_line.rfind("Boards: " + std::to_string(boards) + " ", 0), 0u) << boards_line;

        // The drawing's pixel in millimetres.
        const OutlineBox b = outline_box(d);
        const double wft = pixels_to_feet(d, trunc_px(b.max_x) - trunc_px(b.min_x));
        const double hft = pixels_to_feet(d, trunc_px(b.max_y) - trunc_px(b.min_y));
        const double scale = layout_scale(wft, hft);
        const double px_mm = 304.8 / scale;
        // The board as laid: its exact length; rows at most a whole pixel higher.
        const double row_px = std::ceil(192 / 304.8 * scale);
        plan::Board board{1285, row_px * px_mm, kerf ? 0.0125 * 304.8 : 0};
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
