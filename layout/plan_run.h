#pragma once
// The installer plan of a design: its rules, board and outline in
// millimetres, the run that lays it (summary lines, numbered drawing in the
// classic drawing's style, picture), and the textured view of its boards.
#include <string>
#include <vector>

#include "design/design_state.h"
#include "layout/layout_run.h"
#include "plan/plan_types.h"

namespace plk {

// The rules in force: the design's stored ones, the usual figures for its
// unit system where none is stored.
plan::Rules design_rules(const DesignState& d);
// The design's board in millimetres; a 3 mm saw cut when the Kerf box is ticked.
plan::Board design_board(const DesignState& d);
// The outline's vertices in millimetres, origin at its bounding box's
// top-left corner, x to the right, y down.
std::vector<plan::Pt> outline_mm(const DesignState& d);
// Lengths worded in the design's unit system (rule_length_text).
plan::LengthFormat design_length_format(const DesignState& d);
// The rules as one phrase: "rows along x, gap 10 mm, min piece 300 mm,
// min joint offset 300 mm, min rip 50 mm, saw cut 3 mm".
std::string rules_phrase(const plan::Rules& rules, const plan::Board& board, const plan::LengthFormat& fmt);

// What one installer run worked out.
struct PlanSummary {
    bool ran = false;  // false: no outline, nothing happened
    plan::PlanResult plan;
    int boards = 0;  // to buy: the plan's boards and the spare
    int cartons = 0;
    double subtotal = 0, tax = 0, total = 0;
    // The five summary lines, the plan line, then one line per warning.
    std::vector<std::string> lines;
    Bitmap drawing;  // the numbered drawing
};

// The installer run: plans the floor under `rules`, draws the numbered drawing
// (walls pure red, boards in the board pen, "#n" / "#n Len: ... (tags)"
// labels, the footer) and writes it as a GIF to export_path unless that is
// empty. The summary lines go to hooks.memo_add as well. Does nothing when
// segment_count < 1. Throws AppError, with nothing written, for a design the
// classic run refuses or a plan the rules do not allow.
PlanSummary run_installer_plan(DesignState& d, const plan::Rules& rules, const LayoutRunHooks& hooks = {},
                               const std::string& export_path = {});

// Draws the pieces on `drawing` as the installer drawing does (cleared
// white, sized by drawing_width/height). Labels are logged when `log` is set.
void draw_plan(const DesignState& d, const std::vector<plan::Piece>& pieces, const plan::Board& board,
               Bitmap& drawing, std::vector<LabelRecord>* log = nullptr);

// The textured design view of a plan: each piece's rectangle filled with the
// board texture on layout_bitmap, clipped to the outline. Throws AppError
// naming the file when the sample sheet or tile cannot be read.
void fill_plan_boards(DesignState& d, const plan::PlanResult& plan, const std::string& sheet_path = "lcolours.qvp",
                      const std::string& tile_path = "lcolorT.qvp");

// One run of the design's chosen plan (installer or classic).
struct ChosenPlanRun {
    bool ran = false;
    bool installer = false;
    // The five summary lines; then, for the installer plan or when rules are
    // set, the plan line and the warnings.
    std::vector<std::string> lines;
    std::vector<plan::Piece> pieces;  // the cut list
    plan::PlanResult plan;            // the installer plan (empty for the classic)
    Bitmap drawing;                   // the numbered drawing of either plan
    double scale = 0;                 // of the drawing, pixels per foot
};

// Runs the chosen plan with the design's rules. The classic plan draws as the
// classic run does, on a drawing of its own, and, when rules are set, has them
// checked first (rules that cannot be met are refused before anything is
// drawn) and adds its plan line and warnings. Lines go to hooks.memo_add too.
// Writes no file. Throws AppError.
ChosenPlanRun run_chosen_plan(DesignState& d, const LayoutRunHooks& hooks = {});

}  // namespace plk
