#pragma once
// A copy of everything the user changes in a design, for undo and redo: the
// outline (exact coordinates), its scale and units, the material, the style,
// the plan choice and laying rules,
// whether the outline is finished, and the chain being drawn. The canvases,
// the file name and the program's folders are not part of it.
//
// An explicit record rather than the design file text: the file keeps 15
// digits of the material values and nothing of a chain being drawn, while an
// undo must bring back exactly what was there.
#include <vector>

#include "design/design_state.h"
#include "design/wall_edit.h"

namespace plk {

struct DesignSnapshot {
    std::vector<OutlineSegment> segments;  // the stored ones
    std::int32_t grid_pixels = 3;
    double feet_per_grid = 0.083334;
    std::int32_t unit_system = kEnglish;
    std::int32_t edit_mode = 1;
    Point outline_centre{kNone, kNone};
    MaterialSpec material;
    LayoutStyle style;
    InstallerSettings installer;  // plan choice and laying rules
    // A chain being drawn and where its next wall starts.
    std::int32_t drawing_active = 0;
    CanvasPoint chain_end;

    bool operator==(const DesignSnapshot& o) const;
};

DesignSnapshot take_snapshot(const DesignState& d, CanvasPoint chain_end = {});
// Puts the snapshot's values back into the design.
void restore_snapshot(DesignState& d, const DesignSnapshot& s);

}  // namespace plk
