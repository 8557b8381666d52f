#include "layout/plan_drawing.h"

#include <cmath>
#include <string>

#include "design/length_text.h"
#include "helperlib/common.h"
#include "layout/drawing_frame.h"
#include "layout/layout_check.h"
#include "layout/plan_inputs.h"
#include "platform/dc.h"
#include "platform/region.h"

namespace plk {

namespace {

bool whole_board(const plan::Piece& p, const plan::Board& board) {
    return std::fabs(p.length - board.length) < 0.05 && std::fabs(p.width - board.width) < 0.05;
}

std::string piece_label(const DesignState& d, const plan::Piece& p, const plan::Board& board) {
    std::string text = "#" + std::to_string(p.number);
    if (whole_board(p, board)) return text;
    text += " Len: " + format_length(d, p.length / kMmPerFoot);
    // The tags link a piece to the offcut it comes from and the one it leaves.
    std::string tags;
    if (p.from != "new") tags = p.from;
    if (!p.offcut.empty()) tags += (tags.empty() ? "" : ", ") + p.offcut;
    if (!tags.empty()) text += " (" + tags + ")";
    return text;
}

}  // namespace

void draw_plan(const DesignState& d, const std::vector<plan::Piece>& pieces, const plan::Board& board,
               Bitmap& drawing, std::vector<LabelRecord>* log) {
    // A floor beyond the drawing's limits is refused before its drawing is made.
    const DrawingFrame f = d.segment_count >= 1 ? checked_layout(d).frame : drawing_frame(d);
    drawing = Bitmap(f.width, f.height, 32);
    drawing.fill(kWhite);
    std::vector<Point> walls;
    for (const plan::Pt& p : outline_mm(d))
        walls.push_back({static_cast<int>(f.x_mm(p.x)), static_cast<int>(f.y_mm(p.y))});

    Dc dc(drawing);
    // The boards, clipped to the outline so slanted cuts show at the wall.
    const Region clip(walls);
    dc.set_clip(&clip);
    dc.select_pen(Pen{getdwgpencolor(), 1});
    for (const plan::Piece& p : pieces)
        Box(dc, static_cast<int>(f.x_mm(p.x0)), static_cast<int>(f.y_mm(p.y0)), static_cast<int>(f.x_mm(p.x1)),
            static_cast<int>(f.y_mm(p.y1)));
    dc.set_clip(nullptr);

    // The walls over them, pure red as in the classic drawing.
    dc.select_pen(Pen{kPureRed, 1});
    for (std::size_t i = 0; i < walls.size(); ++i) {
        const Point& a = walls[i];
        const Point& b = walls[(i + 1) % walls.size()];
        line(dc, a.x, a.y, b.x, b.y);
    }

    dc.set_text_color(kLabelColor);
    dc.set_text_align(TextAlign::CenterBaseline);
    dc.set_bk_mode(BkMode::Transparent);
    dc.select_font(kLabelFont);
    for (const plan::Piece& p : pieces) {
        const int x = static_cast<int>(midpoint(f.x_mm(p.x0), f.x_mm(p.x1)));
        const int y = static_cast<int>(midpoint(f.y_mm(p.y0), f.y_mm(p.y1)));
        const std::string text = piece_label(d, p, board);
        dc.text_out(x, y, text);
        if (log) log->push_back({x, y, text});
    }

    draw_footer(dc, f.bottom(), f.area_width);
}

}  // namespace plk
