#pragma once
// Layout and View Drawing for the installer plan (and for the classic plan
// when rules are set, which adds its warnings), and Export Cut List.
#include <string>

#include "commands/layout_host.h"
#include "design/design_state.h"

namespace plk {

// Does Layout (view_drawing false) or View Drawing (true) when the installer
// plan is chosen or rules are set, as the classic commands do it: summary in
// Memo1, the drawing saved as "fdraw.gif" and shown for View Drawing, the
// texture of the plan's boards in the view. Returns false, doing nothing,
// when the classic command should run unchanged.
bool plan_layout_command(DesignState& d, LayoutHost& host, bool view_drawing);

// The chosen plan's cut list (CSV), made by running the plan again on a
// drawing of its own. Throws AppError when the design cannot be planned.
std::string chosen_cut_list(DesignState& d);

// File > Export Cut List: the chosen plan's cut list written atomically to
// `path`; the file is left as it was when anything fails.
void export_cut_list(DesignState& d, const std::string& path);

}  // namespace plk
