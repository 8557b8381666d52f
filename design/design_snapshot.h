#pragma once
// What undo and redo bring back: the design as a value, and beside it the
// state of the outline being drawn (whether it is finished, its centre, the
// chain being drawn and where its next wall starts). The canvases, the file
// name and the program's folders are not part of it.
//
// The design is copied exactly, not through the design file text: the file
// keeps 15 digits of the material values and nothing of a chain being drawn,
// while an undo must bring back exactly what was there.
#include "design/design_state.h"
#include "design/wall_edit.h"

namespace plk {

struct DesignSnapshot {
    Design design;  // taken with design_value
    std::int32_t edit_mode = 1;
    Point outline_centre{kNone, kNone};
    std::int32_t drawing_active = 0;
    // Where the next wall of the chain being drawn starts; (0, 0) when no
    // chain is drawn, so it only tells snapshots apart while one is.
    CanvasPoint chain_end;

    bool operator==(const DesignSnapshot&) const = default;
};

DesignSnapshot take_snapshot(const DesignState& d, CanvasPoint chain_end = {});
// Puts the snapshot's values back into the design.
void restore_snapshot(DesignState& d, const DesignSnapshot& s);

}  // namespace plk
