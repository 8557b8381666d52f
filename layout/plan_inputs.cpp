/*
 * Turns a design's stored state into the installer plan's inputs: rules from the installer
 * settings in the design's unit system, the board with its saw cut, and the outline and room
 * features moved to the outline's bounding box and converted from canvas pixels through feet to
 * millimetres. design_plan hands these to make_plan, and design_length_format and rules_phrase
 * word the same figures for the summary lines.
 */
#include "layout/plan_inputs.h"

#include "design/installer_settings.h"
#include "design/length_text.h"
#include "design/outline.h"

namespace plk {

plan::Rules design_rules(const DesignState& d) {
    const InstallerSettings& s = d.installer;
    plan::Rules r;
    r.gap = rule_mm(s, RuleLength::Gap, d.unit_system);
    r.min_piece = rule_mm(s, RuleLength::MinPiece, d.unit_system);
    r.min_offset = rule_mm(s, RuleLength::MinOffset, d.unit_system);
    r.min_rip = rule_mm(s, RuleLength::MinRip, d.unit_system);
    // Any stored direction other than the rows-along-y and auto values means rows along x.
    r.direction = s.direction == kRowsAlongY ? plan::RowDirection::Y
                  : s.direction == kRowsAuto ? plan::RowDirection::Auto
                                             : plan::RowDirection::X;
    r.spare_percent = s.spare_percent;
    return r;
}

double saw_cut_mm(const DesignState& d) { return d.style.kerf ? d.installer.saw_cut_mm : 0; }

plan::Board design_board(const DesignState& d) {
    plan::Board b;
    // Board sizes are stored in inches, so an 8-inch-wide board becomes 203.2 mm.
    b.length = d.material.board_length * 25.4;
    b.width = d.material.board_width * 25.4;
    b.kerf = saw_cut_mm(d);
    return b;
}

std::vector<plan::Pt> outline_mm(const DesignState& d) {
    const OutlineBox b = outline_box(d);
    std::vector<plan::Pt> out;
    // Each stored segment gives only its start point, so n segments give n vertices.
    const int n = stored_segments(d);
    out.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const OutlineSegment& s = d.segments[static_cast<std::size_t>(i)];
        out.push_back({pixels_to_feet(d, s.x1 - b.min_x) * kMmPerFoot, pixels_to_feet(d, s.y1 - b.min_y) * kMmPerFoot});
    }
    return out;
}

plan::FloorFeatures features_mm(const DesignState& d) {
    plan::FloorFeatures f;
    if (d.room.empty()) return f;
    const OutlineBox b = outline_box(d);
    auto mm = [&](double px) { return pixels_to_feet(d, px) * kMmPerFoot; };
    for (const Obstacle& o : d.room.obstacles) {
        std::vector<plan::Pt> corners;
        corners.reserve(o.corners.size());
        for (const RoomPoint& p : o.corners) corners.push_back({mm(p.x - b.min_x), mm(p.y - b.min_y)});
        f.obstacles.push_back(std::move(corners));
    }
    for (const Doorway& w : d.room.doorways) {
        plan::FloorDoorway fw;
        // The file counts walls from 1; a wall before the first is no wall.
        fw.wall = w.wall >= 1 ? static_cast<std::size_t>(w.wall - 1) : static_cast<std::size_t>(-1);
        fw.offset = mm(w.offset);
        fw.width = mm(w.width);
        fw.depth = mm(w.depth);
        fw.undercut = mm(w.undercut);
        f.doorways.push_back(fw);
    }
    // Only the pipe's position is moved by the box; its diameter is a size and is only converted.
    for (const Pipe& p : d.room.pipes) f.pipes.push_back({mm(p.x - b.min_x), mm(p.y - b.min_y), mm(p.diameter)});
    return f;
}

plan::PlanResult design_plan(const DesignState& d, const plan::Rules& rules) {
    return plan::make_plan(outline_mm(d), features_mm(d), design_board(d), rules, design_length_format(d));
}

plan::LengthFormat design_length_format(const DesignState& d) {
    const int units = d.unit_system;
    // The unit system is captured by value, so the formatter does not refer back to the design.
    return [units](double mm) { return rule_length_text(mm, units); };
}

std::string rules_phrase(const plan::Rules& r, const plan::Board& board, const plan::LengthFormat& fmt) {
    const char* dir = r.direction == plan::RowDirection::Y ? "y" : r.direction == plan::RowDirection::Auto ? "auto" : "x";
    return std::string("rows along ") + dir + ", gap " + fmt(r.gap) + ", min piece " + fmt(r.min_piece) +
           ", min joint offset " + fmt(r.min_offset) + ", min rip " + fmt(r.min_rip) + ", saw cut " + fmt(board.kerf);
}

}  // namespace plk
