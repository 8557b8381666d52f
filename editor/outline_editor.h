#pragma once
// Drawing the floor outline with the mouse on the panel: the chain of
// segments and its end. Plain C++ on DesignState and the ViewHost.
#include <string>

#include "design/design_state.h"
#include "design/wall_edit.h"
#include "editor/outline_draw.h"
#include "editor/view_host.h"

namespace plk {

enum class MouseButton { Left, Right, Middle };

// Status text when a chain has no room left for its closing segment.
inline constexpr const char* kOutlineFullText =
    "The outline holds at most 100 walls: click in place to close it.";

// The panel's mouse handlers. X and Y are panel coordinates.
// The length typed for a wall or side, in canvas pixels; 0 when it cannot be
// used, after the reason is put in the status bar. `line` names what is drawn
// ("wall", "side").
double typed_length_pixels(const DesignState& d, const std::string& typed, const std::string& line, ViewHost& host);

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

    // Typing a wall length while a chain is drawn. The length is read in the
    // design's unit system; Enter ends the wall being drawn at that length in
    // the direction the rubber band points (lock_45: the nearest multiple of
    // 45 degrees; a band within one grid step of level or plumb counts as
    // level or plumb), and the next wall starts there. A wall that ends on the
    // chain's start closes the outline. The live size label shows the text.
    //
    // Adds text to the typed length; false (nothing kept) when no chain is drawn.
    bool type_text(const std::string& text);
    // Removes the last typed character; false when nothing is typed.
    bool type_backspace();
    // Confirms the typed length; false when nothing is typed. A wrong length,
    // a wall without direction or one that would leave the canvas puts a
    // message in the status bar and changes nothing.
    bool confirm_typed_length(bool lock_45);
    // Drops the typed text; false when nothing was typed (then Escape is the
    // window's to handle).
    bool cancel_typing();
    bool typing() const { return !typed_.empty(); }
    const std::string& typed_text() const { return typed_; }

    // Where the next wall of the chain starts, exactly (typed walls end
    // between grid points).
    CanvasPoint chain_end() const;
    // Puts a chain back as it was (undo): drawing_active and the segments are
    // already restored; the next wall starts at `end`. Drops any typing.
    void resume_chain(CanvasPoint end);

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

    // Appends the wall from..to; false (with a status text) when no room is left.
    bool append_wall(CanvasPoint from, CanvasPoint to);
    // Whether a wall from the chain's end to `to` keeps the chain from
    // crossing or touching itself; false with the reason in the status bar.
    bool wall_fits(CanvasPoint to);
    // Whether ending the chain now, as finish_chain closes it, gives an
    // outline that does not cross itself; false with the reason in the status
    // bar. The chain is left as it was either way.
    bool closes_simply();
    // Whether `to` is the chain's start and a wall to it would be the third
    // or a later one: that wall closes the outline.
    bool ends_on_start(CanvasPoint to) const;

    DesignState& d_;
    ViewHost& host_;
    Point draw_start_{};
    Point draw_end_{};
    bool full_reported_ = false;
    std::string typed_;
};

}  // namespace plk
