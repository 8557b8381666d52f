#pragma once
// Placing the room's obstacles, doorways and pipes on the drawing: the tool
// the panel's clicks serve, and what each feature tool does with them. An
// obstacle is drawn corner by corner as the outline is (clicks snap to the
// grid; a typed length and Enter put the next corner that far the way the
// pointer points); clicking its first corner again or the right button ends
// it. A click on a wall places a doorway there, a click inside the floor a
// pipe, both of the sizes in `defaults`. Every new feature is checked against
// the outline and the others: a refused one is named in the status bar and
// nothing changes. Plain C++ on DesignState and the ViewHost.
#include <string>
#include <vector>

#include "design/design_state.h"
#include "design/room_features.h"
#include "editor/outline_editor.h"
#include "editor/view_host.h"

namespace plk {

enum class DrawTool { Outline, Obstacle, Doorway, Pipe };

class FeatureEditor {
public:
    FeatureEditor(DesignState& d, ViewHost& host) : d_(d), host_(host) {}

    // The sizes given to doorways and pipes placed on the drawing, in mm.
    FeatureDefaults defaults;

    DrawTool tool() const { return tool_; }
    // Chooses the tool; an obstacle being drawn is dropped.
    void set_tool(DrawTool tool);

    // A click with a feature tool; X and Y are panel coordinates. False when
    // the outline tool is chosen (the click is the outline editor's).
    bool mouse_down(MouseButton button, int X, int Y);
    // The pointer moved: the side being drawn follows it.
    void mouse_move(int X, int Y);
    // After the panel was repainted: the obstacle being drawn is drawn again.
    void redraw_pending();

    // Typed side lengths while an obstacle is drawn, as for walls.
    bool type_text(const std::string& text);
    bool type_backspace();
    bool confirm_typed_length(bool lock_45);
    bool cancel_typing();
    bool typing() const { return !typed_.empty(); }
    // Drops the obstacle being drawn; false when none was.
    bool cancel_obstacle();
    bool drawing_obstacle() const { return !pending_.empty(); }
    const std::vector<RoomPoint>& pending() const { return pending_; }

private:
    RoomPoint canvas_point(int X, int Y) const;
    RoomPoint snapped(int X, int Y);
    bool room_closed();
    // Adds the corner; ends the obstacle when it is back on the first corner.
    void add_corner(RoomPoint p);
    void finish_obstacle();
    void place_doorway(RoomPoint p);
    void place_pipe(RoomPoint p);
    // Adds the features `f` (the design's with one more) when they pass the
    // checks; else says why in the status bar. True when added.
    bool adopt(const RoomFeatures& f, const std::string& what);
    void repaint();

    DesignState& d_;
    ViewHost& host_;
    DrawTool tool_ = DrawTool::Outline;
    std::vector<RoomPoint> pending_;
    RoomPoint pointer_;
    std::string typed_;
};

}  // namespace plk
