#include "commands/layout_commands.h"

#include <string>

#include "commands/design_commands.h"
#include "commands/layout_run_hooks.h"
#include "commands/plan_commands.h"
#include "layout/layout_run.h"
#include "layout/texture_fill.h"

namespace plk {

namespace {

// The classic texture: rows of the tile with the style's stagger.
void restore_and_fill_classic(DesignState& d, LayoutHost& host) {
    restore_and_fill(d, host, [&d](const std::string& sheet, const std::string& tile) { fillboards(d, sheet, tile); });
}

}  // namespace

void idm_layout_command(DesignState& d, LayoutHost& host) {
    if (plan_layout_command(d, host, false)) return;  // installer plan, or rules to check
    host.memo_clear();
    const LayoutSummary s = drawlayout(d, hooks_for(host), "");
    restore_and_fill_classic(d, host);
    // Without walls nothing was laid out, so there is no drawing to view.
    host.enable_view_drawing(s.ran);
}

void idm_pricecalc_command(DesignState& d, LayoutHost& host) {
    if (plan_layout_command(d, host, true)) return;
    host.memo_clear();
    LayoutSummary s;
    try {
        s = drawlayout(d, hooks_for(host), kDrawingFile);
    } catch (const PictureWriteError&) {
        // The estimate is out; the view comes back before the failure is told.
        restore_and_fill_classic(d, host);
        throw;
    }
    restore_and_fill_classic(d, host);
    // Only a picture this run wrote is shown, never one left by another design.
    if (!s.ran) return;

    run_drawing_viewer();

    host.pump_messages();
    redraw_with_dimensions(d, host);
    host.pump_messages();
    redraw_with_dimensions(d, host);
}

}  // namespace plk
