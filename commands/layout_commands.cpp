#include "commands/layout_commands.h"

#include <string>

#include "commands/design_commands.h"
#include "commands/layout_run_hooks.h"
#include "layout/plan_run.h"
#include "layout/texture_fill.h"
#include "platform/error.h"
#include "platform/gif.h"

namespace plk {

namespace {

// Layout (view_drawing false) and View Drawing (true).
void run_layout_command(DesignState& d, LayoutHost& host, bool view_drawing) {
    host.memo_clear();
    // Layout shows the boards on the canvas; only View Drawing needs the
    // numbered drawing (the classic walk makes it in any case).
    const ChosenPlanRun r = run_chosen_plan(d, hooks_for(host), view_drawing);
    // The estimate does not depend on the picture: a failed write is reported
    // once the view is back.
    std::string picture_error;
    if (view_drawing && r.ran) {
        try {
            write_gif(kDrawingFile, r.drawing);
        } catch (const AppError& e) {
            picture_error = e.what();
        }
    }
    restore_and_fill(d, host, [&](const std::string& sheet, const std::string& tile) {
        if (r.installer)
            fill_plan_boards(d, r.plan, sheet, tile);
        else
            fill_classic_boards(d, r.pieces, sheet, tile);
    });
    // Without walls nothing was laid out, so there is no drawing to view.
    host.enable_view_drawing(r.ran);
    if (!picture_error.empty()) throw PictureWriteError(picture_error);
    // Only a picture this run wrote is shown, never one left by another design.
    if (!view_drawing || !r.ran) return;

    run_drawing_viewer();

    host.pump_messages();
    redraw_with_dimensions(d, host);
    host.pump_messages();
    redraw_with_dimensions(d, host);
}

}  // namespace

void idm_layout_command(DesignState& d, LayoutHost& host) { run_layout_command(d, host, false); }

void idm_pricecalc_command(DesignState& d, LayoutHost& host) { run_layout_command(d, host, true); }

}  // namespace plk
