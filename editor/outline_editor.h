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
    // Drops the chain being drawn: its segments, the rubber band and the size
    // label go, and the next click starts a new chain. False when no chain was
    // being drawn (nothing changes then).
    bool cancel_chain();
    // After the panel was repainted from the canvas in the middle of a chain
    // (scrolling, resizing, a window command): puts the rubber band back, so
    // that the next move erases it instead of leaving a copy behind.
    void redraw_band();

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
    // Shows kOutlineFullText, or clears it when this editor showed it.
    void report_full(bool full);

    DesignState& d_;
    ViewHost& host_;
    Point draw_start_{};
    Point draw_end_{};
    bool full_reported_ = false;
};

}  // namespace plk
