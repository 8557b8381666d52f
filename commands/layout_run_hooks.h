#pragma once
// What the layout commands share: the run's hooks into the window, the
// numbered drawing's file and the viewer that shows it.
#include <functional>
#include <string>

#include "commands/design_commands.h"
#include "commands/layout_host.h"
#include "editor/view.h"
#include "layout/run_hooks.h"
#include "platform/datadirs.h"
#include "platform/shell.h"

namespace plk {

// The numbered drawing View Drawing saves and shows, in the working directory.
inline constexpr const char* kDrawingFile = "fdraw.gif";

// The layout run's hooks, all reaching the window through `host`.
inline LayoutRunHooks hooks_for(LayoutHost& host) {
    LayoutRunHooks h;
    h.memo_add = [&host](const std::string& line) { host.memo_add(line); };
    h.show_memo = [&host](bool on) { host.show_memo(on); };
    h.set_progress = [&host](int pos) { host.set_progress(pos); };
    h.show_progress = [&host](bool on) { host.show_progress(on); };
    h.pump_messages = [&host] { host.pump_messages(); };
    h.set_wait_cursor = [&host](bool on) { host.set_wait_cursor(on); };
    return h;
}

// What the commands do after a layout run: the grid back on the view, the
// boards' texture in the outline (`fill`, given the sample sheet and tile
// files), the dimensions over it.
inline void restore_and_fill(DesignState& d, LayoutHost& host,
                             const std::function<void(const std::string&, const std::string&)>& fill) {
    host.pump_messages();
    show_grid(d, host);
    host.show_dimlabel(false);
    repaint_view(d, host);
    host.pump_messages();
    fill(find_data_file("lcolours.qvp"), find_data_file("lcolorT.qvp"));
    host.pump_messages();
    redraw_with_dimensions(d, host);
}

// Starts the picture viewer on the drawing and waits until it ends. The
// viewer is the one beside the program (as built or installed), else the first
// on PATH, "imgview.exe" or "imgview"; the file name is its one argument,
// never read as a command line. Nothing happens when it cannot be started.
inline void run_drawing_viewer() { (void)run_and_wait({"imgview.exe", kDrawingFile}); }

}  // namespace plk
