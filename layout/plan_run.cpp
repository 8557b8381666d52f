#include "layout/plan_run.h"

#include <string>

#include "design/installer_settings.h"
#include "layout/classic_cut_list.h"
#include "layout/drawing_frame.h"
#include "layout/estimate.h"
#include "layout/layout_check.h"
#include "layout/layout_run.h"
#include "platform/error.h"
#include "platform/gif.h"
#include "platform/numfmt.h"

namespace plk {

namespace {

// Rules set on a classic design: the classic plan is only checked against
// them, so a rule that no plan could meet on this floor (a gap that leaves no
// floor, a piece longer than half a board) is not a refusal but a warning,
// returned in `unmet` ("" when every rule can be met). What the classic run
// itself refuses still is. True when rules are set.
bool check_classic_rules(const DesignState& d, const plan::Rules& rules, std::string& unmet) {
    unmet.clear();
    if (!d.installer.rules_set() || d.segment_count < 1) return false;
    check_layout_design(d);
    try {
        plan::check_plan_input(outline_mm(d), features_mm(d), design_board(d), rules, design_length_format(d));
    } catch (const AppError& e) {
        unmet = e.what();
        // A warning line reads on in lower case ("Warning: no floor is left ...").
        if (!unmet.empty() && unmet[0] >= 'A' && unmet[0] <= 'Z') unmet[0] = static_cast<char>(unmet[0] - 'A' + 'a');
    }
    return true;
}

}  // namespace

PlanSummary run_installer_plan(DesignState& d, const plan::Rules& rules, const LayoutRunHooks& hooks,
                               const std::string& export_path, bool drawn) {
    PlanSummary out;
    if (d.segment_count < 1) return out;
    // What the classic run refuses, this one does too; the drawing's limits
    // only when there is one (the plan itself needs none).
    drawn = drawn || !export_path.empty();
    check_layout_design(d, drawn);
    const plan::Board board = design_board(d);
    const plan::LengthFormat fmt = design_length_format(d);
    call_hook(hooks.set_wait_cursor, true);
    struct Restore {
        const LayoutRunHooks& h;
        ~Restore() {
            if (h.set_wait_cursor) h.set_wait_cursor(false);
        }
    } restore{hooks};

    out.plan = plan::make_plan(outline_mm(d), features_mm(d), board, rules, fmt);
    out.ran = true;
    if (drawn) draw_plan(d, out.plan.pieces, board, out.drawing);
    // The estimate does not depend on the picture: a failed write is reported
    // once the run is finished.
    std::string picture_error;
    if (!export_path.empty()) {
        try {
            write_gif(export_path, out.drawing);
        } catch (const AppError& e) {
            picture_error = e.what();
        }
    }

    const Estimate e = make_estimate(floor_area(d), out.plan.boards + out.plan.spare, d.material);
    out.boards = e.boards;
    out.cartons = e.cartons;
    out.subtotal = e.subtotal;
    out.tax = e.tax;
    out.total = e.total;
    auto add_line = [&](const std::string& line) {
        out.lines.push_back(line);
        call_hook(hooks.memo_add, line);
    };
    for (const std::string& line : e.lines) add_line(line);
    plan::Rules shown = rules;
    shown.direction = out.plan.direction;
    std::string plan_line = "Installer plan: " + std::to_string(out.plan.boards) + " boards";
    plan_line += out.plan.boards <= out.plan.bound ? " (fewest possible under these rules)"
                                                   : " (at least " + std::to_string(out.plan.bound) + " needed)";
    if (out.plan.spare > 0 || rules.spare_percent > 0)
        plan_line += " + " + std::to_string(out.plan.spare) + " spare (" + format_general(rules.spare_percent) + "%)";
    plan_line += ", " + rules_phrase(shown, board, fmt);
    if (rules.direction == plan::RowDirection::Auto) plan_line += " (chosen)";
    add_line(plan_line);
    for (const std::string& w : out.plan.warnings) add_line("Warning: " + w);

    call_hook(hooks.show_memo, true);
    call_hook(hooks.pump_messages);
    d.edit_mode = 2;
    if (!picture_error.empty()) throw PictureWriteError(picture_error);
    return out;
}

ChosenPlanRun run_chosen_plan(DesignState& d, const LayoutRunHooks& hooks, bool drawing) {
    ChosenPlanRun out;
    const plan::Rules rules = design_rules(d);
    if (d.installer.plan == kInstallerPlan) {
        PlanSummary s = run_installer_plan(d, rules, hooks, {}, drawing);
        out.ran = s.ran;
        out.installer = true;
        out.lines = std::move(s.lines);
        out.pieces = s.plan.pieces;
        out.plan = std::move(s.plan);
        out.drawing = std::move(s.drawing);
        if (out.ran && drawing) out.scale = drawing_frame(d).scale;
        return out;
    }
    std::string unmet;
    const bool checked = check_classic_rules(d, rules, unmet);
    std::vector<WalkPiece> log;
    LayoutRunHooks h = hooks;
    h.piece_log = &log;
    LayoutSummary s = drawlayout(d, h, "");
    out.ran = s.ran;
    out.lines = s.lines;
    out.drawing = std::move(s.drawing);
    out.scale = s.scale;
    if (!s.ran) return out;
    ClassicCutList list = classic_cut_list(d, log, s.boards);
    if (checked) {
        // The classic plan has no gap and no spare; only the other rules are checked.
        const plan::LengthFormat fmt = design_length_format(d);
        auto add_line = [&](const std::string& line) {
            out.lines.push_back(line);
            call_hook(hooks.memo_add, line);
        };
        add_line("Classic plan: " + std::to_string(s.boards) + " boards, checked against " +
                 rules_phrase(rules, design_board(d), fmt));
        if (!unmet.empty()) add_line("Warning: " + unmet);
        for (const std::string& w : classic_warnings(list, rules, fmt)) add_line("Warning: " + w);
    }
    out.pieces = std::move(list.pieces);
    return out;
}

std::vector<plan::Piece> chosen_plan_pieces(const DesignState& d) {
    if (d.segment_count < 1) return {};
    const plan::Rules rules = design_rules(d);
    if (d.installer.plan == kInstallerPlan) {
        check_layout_design(d, false);  // planned, not drawn
        return design_plan(d, rules).pieces;
    }
    std::string unmet;  // a warning of the full run; the cut list goes on without it
    check_classic_rules(d, rules, unmet);
    const ClassicWalk w = classic_walk(d);
    return classic_cut_list(d, w.pieces, w.boards).pieces;
}

}  // namespace plk
