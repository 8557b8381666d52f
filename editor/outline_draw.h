#pragma once
// The outline on the panel: snapping to the grid, the outline (or the prompt)
// drawn on every repaint, the XOR rubber band and the blue flash after closing.
// Plain C++ on DesignState and the ViewHost.
#include "design/design_state.h"
#include "editor/view_host.h"

namespace plk {

constexpr Color kOutlineColor = rgb(0, 200, 0);
constexpr Color kCloseFlashColor = rgb(0, 0, 255);
constexpr Color kPromptColor = rgb(255, 0, 0);
inline constexpr const char* kDrawPrompt = "Draw outline using mouse";

// The grid point a canvas point snaps to (adjustcoordstogrid on grid_bitmap).
Point snap_point(DesignState& d, Point p);

// The green outline when more than one segment exists, the prompt when there is
// none, nothing with exactly one. Drawn on the panel at the scroll positions.
void draw_outline(DesignState& d, ViewHost& host);

// XOR-erases a..old_end, XOR-draws a..new_end (white pen); when final, also
// draws a..new_end solid black. Points are canvas points.
void draw_rubber_band(DesignState& d, ViewHost& host, Point a, Point old_end, Point new_end, bool final);

// The blue flash over every segment after the outline has been closed.
void flash_outline(DesignState& d, ViewHost& host);

}  // namespace plk
