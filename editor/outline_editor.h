#pragma once
// Drawing the floor outline with the mouse on the panel: the chain of
// segments and its end. Plain C++ on DesignState and the ViewHost.
#include "design/design_state.h"
#include "editor/outline_draw.h"
#include "editor/view_host.h"

namespace plk {

enum class MouseButton { Left, Right, Middle };

// Status text when a chain has no room left for its closing segment.
inline constexpr const char* kOutlineFullText =
    "The outline holds at most 100 walls: click in place to close it.";

// The panel's mouse handlers. X and Y are panel coordinates.
class OutlineEditor {
public:
    OutlineEditor(DesignState& d, ViewHost& host) : d_(d), host_(host) {}

    void mouse_down(MouseButton button, int X, int Y);
    // Returns true when the panel should show the cross cursor (no chain drawn).
    bool mouse_move(int X, int Y);

    Point draw_start() const { return draw_start_; }
    Point draw_end() const { return draw_end_; }

private:
    Point canvas_point(int X, int Y) const;
    // Appends draw_start -> s; false (with a status text) when the outline has
    // no room left for it and its closing segment.
    bool append_segment(Point s);
    // The end of a chain: labels, closing, flash, repaint with dimensions,
    // edit_mode 2 and the Layout command enabled.
    void finish_chain();

    DesignState& d_;
    ViewHost& host_;
    Point draw_start_{};
    Point draw_end_{};
};

}  // namespace plk
