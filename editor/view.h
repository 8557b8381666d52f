#pragma once
// The design view: the visible part of layout_bitmap copied onto the panel,
// then the dimensions and the outline drawn over it. repaint_view is the one
// composer of the view; what it calls draws one layer and calls nothing back.
#include "design/design_state.h"
#include "editor/view_host.h"

namespace plk {

// Copy of layout_bitmap at the scroll positions, overall dimensions, segment
// dimensions, then the outline or the drawing prompt, then the room's
// obstacles, doorways and pipes.
void repaint_view(DesignState& d, ViewHost& host);
// Clears both canvases white and draws the grid on grid_bitmap.
void draw_grid(DesignState& d);
// Shows the blank grid on the panel (unscrolled), copies it onto layout_bitmap,
// sets grid_ready.
void show_grid(DesignState& d, ViewHost& host);
// Scroll maxima = canvas size - panel size (never negative).
void set_scroll_ranges(DesignState& d, ViewHost& host);

// repaint_view, then the segment and the overall dimensions drawn again on
// top: the view after anything that changed the outline or its units.
void repaint_with_dimensions(DesignState& d, ViewHost& host);

}  // namespace plk
