#include "commands/plan_commands.h"

#include <algorithm>
#include <cstring>

#include "commands/design_commands.h"
#include "editor/view.h"
#include "helperlib/common.h"
#include "layout/plan_run.h"
#include "layout/texture_fill.h"
#include "plan/cut_list.h"
#include "platform/error.h"
#include "platform/files.h"
#include "platform/gif.h"

namespace plk {

namespace {

constexpr const char* kDrawingFile = "fdraw.gif";

LayoutRunHooks hooks_for(LayoutHost& host) {
    LayoutRunHooks h;
    h.memo_add = [&host](const std::string& line) { host.memo_add(line); };
    h.show_memo = [&host](bool on) { host.show_memo(on); };
    h.set_progress = [&host](int pos) { host.set_progress(pos); };
    h.show_progress = [&host](bool on) { host.show_progress(on); };
    h.pump_messages = [&host] { host.pump_messages(); };
    h.set_wait_cursor = [&host](bool on) { host.set_wait_cursor(on); };
    return h;
}

}  // namespace

bool plan_layout_command(DesignState& d, LayoutHost& host, bool view_drawing) {
    if (d.installer.plan != kInstallerPlan && !d.installer.rules_set()) return false;
    d.export_drawing = 0;
    host.memo_clear();
    const ChosenPlanRun r = run_chosen_plan(d, d.layout_bitmap, hooks_for(host));
    if (view_drawing && r.ran) write_gif(kDrawingFile, r.installer ? r.drawing : d.layout_bitmap);

    // The grid back on the view, the boards' texture in the outline, the dimensions over it.
    host.pump_messages();
    show_grid(d, host);
    host.show_dimlabel(false);
    repaint_view(d, host);
    host.pump_messages();
    if (r.installer) fill_plan_boards(d, r.plan);
    else fillboards(d);
    host.pump_messages();
    redraw_with_dimensions(d, host);
    host.enable_view_drawing(r.ran);
    if (!view_drawing || !r.ran) return true;

    char command[256];
    std::strncpy(command, (std::string("imgview.exe ") + kDrawingFile).c_str(), sizeof command - 1);
    command[sizeof command - 1] = '\0';
    WinExecAndWait32(command);
    host.pump_messages();
    redraw_with_dimensions(d, host);
    return true;
}

std::string chosen_cut_list(DesignState& d) {
    if (d.segment_count < 1) throw AppError("There is no outline to make a cut list for");
    // The classic walk draws as it lays: on a canvas of its own, so the view stays.
    Bitmap canvas(std::max(1, d.layout_bitmap.width()), std::max(1, d.layout_bitmap.height()), 32);
    DesignState work = d;
    const ChosenPlanRun r = run_chosen_plan(work, canvas);
    return plan::cut_list_csv(r.pieces);
}

void export_cut_list(DesignState& d, const std::string& path) { write_file_atomic(path, chosen_cut_list(d)); }

}  // namespace plk
