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
    r.direction = s.direction == kRowsAlongY ? plan::RowDirection::Y
                  : s.direction == kRowsAuto ? plan::RowDirection::Auto
                                             : plan::RowDirection::X;
    r.spare_percent = s.spare_percent;
    return r;
}

double saw_cut_mm(const DesignState& d) { return d.style.kerf ? d.installer.saw_cut_mm : 0; }

plan::Board design_board(const DesignState& d) {
    plan::Board b;
    b.length = d.material.board_length * 25.4;
    b.width = d.material.board_width * 25.4;
    b.kerf = saw_cut_mm(d);
    return b;
}

std::vector<plan::Pt> outline_mm(const DesignState& d) {
    const OutlineBox b = outline_box(d);
    std::vector<plan::Pt> out;
    const int n = stored_segments(d);
    out.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const OutlineSegment& s = d.segments[static_cast<std::size_t>(i)];
        out.push_back({pixels_to_feet(d, s.x1 - b.min_x) * kMmPerFoot, pixels_to_feet(d, s.y1 - b.min_y) * kMmPerFoot});
    }
    return out;
}

plan::LengthFormat design_length_format(const DesignState& d) {
    const int units = d.unit_system;
    return [units](double mm) { return rule_length_text(mm, units); };
}

std::string rules_phrase(const plan::Rules& r, const plan::Board& board, const plan::LengthFormat& fmt) {
    const char* dir = r.direction == plan::RowDirection::Y ? "y" : r.direction == plan::RowDirection::Auto ? "auto" : "x";
    return std::string("rows along ") + dir + ", gap " + fmt(r.gap) + ", min piece " + fmt(r.min_piece) +
           ", min joint offset " + fmt(r.min_offset) + ", min rip " + fmt(r.min_rip) + ", saw cut " + fmt(board.kerf);
}

}  // namespace plk
