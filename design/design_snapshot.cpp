/*
 * Copies the design and the outline-drawing state into a snapshot for undo and redo, and writes
 * them back into a DesignState.
 */
#include "design/design_snapshot.h"

namespace plk {

DesignSnapshot take_snapshot(const DesignState& d, CanvasPoint chain_end) {
    DesignSnapshot s;
    s.design = design_value(d);
    s.edit_mode = d.edit_mode;
    s.outline_centre = d.outline_centre;
    s.drawing_active = d.drawing_active;
    // chain_end stays at (0, 0) unless a chain is being drawn, so snapshots taken while idle
    // compare equal.
    if (d.drawing_active != 0) s.chain_end = chain_end;
    return s;
}

void restore_snapshot(DesignState& d, const DesignSnapshot& s) {
    // Assigning through the Design base leaves the canvases, file name and folders as they are.
    static_cast<Design&>(d) = s.design;
    d.edit_mode = s.edit_mode;
    d.outline_centre = s.outline_centre;
    d.drawing_active = s.drawing_active;
}

}  // namespace plk
