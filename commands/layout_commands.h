#pragma once
// The two layout commands of the Edit menu. The main window calls these; they
// drive Memo1, progress1 and "&View Drawing" through the host.
#include "design/design_state.h"
#include "commands/layout_host.h"

namespace plk {

// "&Layout": empties the summary, runs the layout without saving the drawing,
// restores the grid, fills the outline with the board texture, redraws the
// dimensions and enables "&View Drawing" (disables it when there are no walls:
// then nothing was laid out).
void idm_layout_command(DesignState& d, LayoutHost& host);

// "&View Drawing": the same, but the layout run saves "fdraw.gif"; then the
// picture viewer is started on it ("imgview.exe fdraw.gif") and waited for,
// and the view is repainted twice. Without walls no picture is written and
// none is shown. When the picture cannot be written, the estimate is shown
// and the view restored first; then the failure is thrown (PictureWriteError).
void idm_pricecalc_command(DesignState& d, LayoutHost& host);

}  // namespace plk
