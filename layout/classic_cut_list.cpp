#include "layout/classic_cut_list.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "design/length_text.h"
#include "design/offcut_tag.h"
#include "design/outline.h"
#include "layout/drawing_frame.h"
#include "plan/plan_rules.h"

namespace plk {

std::vector<plan::Piece> classic_pieces(const DesignState& d, const DrawingGeometry& g,
                                        const std::vector<WalkPiece>& log) {
    std::vector<plan::Piece> out;
    if (!(g.scale > 0) || g.row_px <= 0) return out;
    const DrawingFrame f = drawing_frame(d);
    const OutlineBox b = outline_box(d);
    const double width = pixels_to_feet(d, b.max_x - b.min_x) * kMmPerFoot;
    const double height = pixels_to_feet(d, b.max_y - b.min_y) * kMmPerFoot;
    auto mm_x = [&](int px) { return std::clamp(f.mm_x(px), 0.0, width); };
    auto mm_y = [&](int px) { return std::clamp(f.mm_y(px), 0.0, height); };

    std::map<int, std::size_t> maker;  // leftover -> the piece whose cut left it
    std::map<int, bool> used;
    for (const WalkPiece& w : log)
        if (w.from >= 0) used[w.from] = true;
    for (const WalkPiece& w : log) {
        plan::Piece p;
        p.number = static_cast<int>(out.size()) + 1;
        // Row tops sit at the truncated exact row positions.
        p.row = static_cast<int>(std::floor((w.top - g.start_y) / g.row_height_px() + 0.5)) + 1;
        p.x0 = mm_x(w.left);
        p.x1 = mm_x(w.right);
        p.y0 = mm_y(w.top);
        p.y1 = mm_y(w.bottom);
        p.length = p.x1 - p.x0;
        p.width = p.y1 - p.y0;
        if (w.from >= 0) {
            auto it = maker.find(w.from);
            p.board = it == maker.end() ? 0 : out[it->second].board;
            p.from = leftover_tag(w.from);
        } else {
            p.board = w.board;
            p.from = "new";
        }
        if (w.leaves >= 0) {
            maker[w.leaves] = out.size();
            if (used.count(w.leaves)) p.offcut = leftover_tag(w.leaves);
        }
        out.push_back(std::move(p));
    }
    return out;
}

std::vector<std::string> classic_warnings(const std::vector<plan::Piece>& pieces, const plan::Rules& rules,
                                          const plan::LengthFormat& fmt) {
    std::vector<std::string> out;
    if (rules.gap > 0) out.push_back("no expansion gap of " + fmt(rules.gap) + " at the walls");
    for (std::string& w : plan::check_rules(pieces, rules, plan::RowDirection::X, fmt)) out.push_back(std::move(w));
    return out;
}

}  // namespace plk
