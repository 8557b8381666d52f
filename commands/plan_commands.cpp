#include "commands/plan_commands.h"

#include <algorithm>

#include "commands/design_commands.h"
#include "commands/layout_run_hooks.h"
#include "editor/view.h"
#include "layout/plan_run.h"
#include "layout/texture_fill.h"
#include "plan/cut_list.h"
#include "platform/datadirs.h"
#include "platform/error.h"
#include "platform/files.h"
#include "platform/gif.h"

namespace plk {

bool plan_layout_command(DesignState& d, LayoutHost& host, bool view_drawing) {
    if (d.installer.plan != kInstallerPlan && !d.installer.rules_set()) return false;
    host.memo_clear();
    const ChosenPlanRun r = run_chosen_plan(d, hooks_for(host));

    restore_and_fill(d, host, [&](const std::string& sheet, const std::string& tile) {
        if (r.installer)
            fill_plan_boards(d, r.plan, sheet, tile);
        else
            fillboards(d, sheet, tile);
    });
    // Without walls nothing was laid out, so there is no drawing to view.
    host.enable_view_drawing(r.ran);
    if (!view_drawing || !r.ran) return true;
    // Written once the estimate and the view are back, so a failure to write
    // it is told over a finished run.
    write_gif(kDrawingFile, r.drawing);

    run_drawing_viewer();
    host.pump_messages();
    redraw_with_dimensions(d, host);
    return true;
}

std::string chosen_cut_list(DesignState& d) {
    if (d.segment_count < 1) throw AppError("There is no outline to make a cut list for");
    // A run of its own on a copy, so the view and the design stay as they are.
    DesignState work = d;
    const ChosenPlanRun r = run_chosen_plan(work);
    return plan::cut_list_csv(r.pieces);
}

void export_cut_list(DesignState& d, const std::string& path) { write_file_atomic(path, chosen_cut_list(d)); }

}  // namespace plk
