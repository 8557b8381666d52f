#pragma once
// What the installer plan is given from a design: its rules, its board and
// outline in millimetres, how it words a length, and the rules as one phrase.
#include <string>
#include <vector>

#include "design/design_state.h"
#include "plan/installer_plan.h"

namespace plk {

// The rules in force: the design's stored ones, the usual figures for its
// unit system where none is stored.
plan::Rules design_rules(const DesignState& d);
// The saw cut in force, millimetres: the design's width (0.15" = 3.81 mm
// unless it sets another) when the Kerf box is ticked, else 0. Both plans,
// the classic walk included, allow this much for every cut.
double saw_cut_mm(const DesignState& d);
// The design's board in millimetres, with the saw cut in force.
plan::Board design_board(const DesignState& d);
// The outline's vertices in millimetres, origin at its bounding box's
// top-left corner, x to the right, y down.
std::vector<plan::Pt> outline_mm(const DesignState& d);
// The design's obstacles, doorways and pipes in the frame of outline_mm:
// millimetres from the outline's bounding box, doorway walls counted from 0.
plan::FloorFeatures features_mm(const DesignState& d);
// The installer plan of the design's room under `rules`: make_plan on
// outline_mm and features_mm.
plan::PlanResult design_plan(const DesignState& d, const plan::Rules& rules);
// Lengths worded in the design's unit system (rule_length_text).
plan::LengthFormat design_length_format(const DesignState& d);
// The rules as one phrase: "rows along x, gap 10 mm, min piece 300 mm,
// min joint offset 300 mm, min rip 50 mm, saw cut 3.8 mm".
std::string rules_phrase(const plan::Rules& rules, const plan::Board& board, const plan::LengthFormat& fmt);

}  // namespace plk
