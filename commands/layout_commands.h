#pragma once
// The two layout commands of the Edit menu, for whichever plan the design
// chose. The main window calls these; they drive Memo1, progress1 and
// "&View Drawing" through the host.
#include "commands/layout_host.h"
#include "design/design_state.h"

namespace plk {

// "&Layout": empties the summary, runs the chosen plan without saving its
// drawing, restores the grid, fills the outline with the texture of the
// plan's boards, redraws the dimensions and enables "&View Drawing"
// (disables it when there are no walls: then nothing was laid out). The
// summary is the five estimate lines; the installer plan, or the classic
// plan with rules set, adds its plan line and warnings.
void idm_layout_command(DesignState& d, LayoutHost& host);

// "&View Drawing": the same, and the run's numbered drawing is saved as
// "fdraw.gif"; then the picture viewer is started on it ("imgview.exe
// fdraw.gif") and waited for, and the view is repainted twice. Without walls
// no picture is written and none is shown. When the picture cannot be
// written, the estimate is shown and the view restored first; then the
// failure is thrown (PictureWriteError).
void idm_pricecalc_command(DesignState& d, LayoutHost& host);

}  // namespace plk
