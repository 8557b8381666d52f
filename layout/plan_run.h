#pragma once
// The runs of the design's plans: the installer run (summary lines, numbered
// drawing, picture) and the run of whichever plan the design chose, in full
// or for its cut list alone.
#include <string>
#include <vector>

#include "design/design_state.h"
#include "layout/plan_drawing.h"
#include "layout/plan_inputs.h"
#include "layout/run_hooks.h"
#include "plan/installer_plan.h"
#include "platform/bitmap.h"

namespace plk {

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
// (draw_plan) when `drawn` and writes it as a GIF to export_path unless that
// is empty (a path asks for the drawing). The summary lines go to
// hooks.memo_add as well. Does nothing when segment_count < 1. Throws
// AppError, with nothing written, for a design the classic run refuses (the
// drawing's limits only when drawn) or a plan the rules do not allow. A
// picture that cannot be written is reported (PictureWriteError) once the
// run is finished.
PlanSummary run_installer_plan(DesignState& d, const plan::Rules& rules, const LayoutRunHooks& hooks = {},
                               const std::string& export_path = {}, bool drawn = true);

// One run of the design's chosen plan (installer or classic).
struct ChosenPlanRun {
    bool ran = false;
    bool installer = false;
    // The five summary lines; then, for the installer plan or when rules are
    // set, the plan line and the warnings.
    std::vector<std::string> lines;
    std::vector<plan::Piece> pieces;  // the cut list
    plan::PlanResult plan;            // the installer plan (empty for the classic)
    Bitmap drawing;                   // the numbered drawing of either plan (empty when not drawn)
    double scale = 0;                 // of the drawing, pixels per foot (0 when not drawn)
};

// Runs the chosen plan with the design's rules. The installer plan is drawn
// only when `drawing` is asked for (it plans without one). The classic plan
// draws as the classic run does, on a drawing of its own, whatever
// `drawing` says (its walk works on the drawing's pixels), and, when rules
// are set, is checked against them and adds its plan line and warnings; a
// rule no plan could meet on the floor is one of the warnings. Lines go to
// hooks.memo_add too. Writes no file. Throws AppError.
ChosenPlanRun run_chosen_plan(DesignState& d, const LayoutRunHooks& hooks = {}, bool drawing = true);

// The chosen plan's cut list alone: the installer plan is planned and not
// drawn; the classic walk runs as classic_walk does. Refuses what
// run_chosen_plan refuses; an empty list without an outline. The design is
// not changed.
std::vector<plan::Piece> chosen_plan_pieces(const DesignState& d);

}  // namespace plk
