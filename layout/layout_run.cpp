#include "layout/layout_run.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "design/length_text.h"
#include "design/outline.h"
#include "helperlib/common.h"
#include "layout/classic_cut_list.h"
#include "layout/estimate.h"
#include "layout/plan_drawing.h"
#include "layout/plan_inputs.h"
#include "plan/piece_shape.h"
#include "platform/dc.h"
#include "platform/error.h"
#include "platform/gif.h"
#include "platform/numfmt.h"

namespace plk {

namespace {

// The outline's walls on the drawing, placed from its vertices in feet.
struct Walls {
    std::vector<Point> from, to;  // segment k runs from from[k] to to[k]
    // The boundary the walk's inside test follows: the outline's vertices,
    // or for a room with obstacles or doorways the floor's rings joined into
    // one by bridges that run there and back (their crossings cancel).
    std::vector<Point> ring;
    int start_x = 0;              // the right-hand wall: where every row starts
    int start_y = kNone;          // the top wall
    int max_x = 0, max_y = 0;     // the farthest wall pixels
    bool rings = false;           // walls stand away from the outline too
};

Walls place_walls(const DesignState& d, const DrawingFrame& f) {
    const OutlineBox b = outline_box(d);
    const int min_x = trunc_px(b.min_x), min_y = trunc_px(b.min_y);
    Walls w;
    const std::size_t n = static_cast<std::size_t>(d.segment_count);
    w.from.resize(n);
    w.to.resize(n);
    for (std::size_t k = 0; k < n; ++k) {
        const OutlineSegment& s = d.segments[k];
        const int x1 = static_cast<int>(f.x_ft(pixels_to_feet(d, s.x1 - min_x)));
        const int y1 = static_cast<int>(f.y_ft(pixels_to_feet(d, s.y1 - min_y)));
        const int x2 = static_cast<int>(f.x_ft(pixels_to_feet(d, s.x2 - min_x)));
        const int y2 = static_cast<int>(f.y_ft(pixels_to_feet(d, s.y2 - min_y)));
        w.from[k] = Point{x1, y1};
        w.to[k] = Point{x2, y2};
        w.start_x = std::max(w.start_x, x1);
        w.start_y = std::min(w.start_y, y1);
        w.max_x = std::max({w.max_x, x1, x2});
        w.max_y = std::max({w.max_y, y1, y2});
    }
    const plan::FloorFeatures features = features_mm(d);
    if (features.obstacles.empty() && features.doorways.empty()) {
        w.ring = w.from;
        return w;
    }
    // The floor with its openings, less the obstacles: every ring's edges
    // are walls the walk finds.
    const plan::FloorShape floor(outline_mm(d), 0, features.obstacles, features.doorways);
    std::vector<std::vector<Point>> rings;
    for (const plan::Polygon& r : floor.rings()) {
        std::vector<Point> px;
        for (const plan::Pt& q : r) px.push_back({static_cast<int>(f.x_mm(q.x)), static_cast<int>(f.y_mm(q.y))});
        if (px.size() >= 3) rings.push_back(std::move(px));
    }
    if (rings.empty()) {
        w.ring = w.from;
        return w;
    }
    w.rings = true;
    w.from.clear();
    w.to.clear();
    w.start_x = w.max_x = w.max_y = 0;
    w.start_y = kNone;
    for (const std::vector<Point>& r : rings)
        for (std::size_t k = 0; k < r.size(); ++k) {
            w.from.push_back(r[k]);
            w.to.push_back(r[(k + 1) % r.size()]);
            w.start_x = std::max(w.start_x, r[k].x);
            w.start_y = std::min(w.start_y, r[k].y);
            w.max_x = std::max(w.max_x, r[k].x);
            w.max_y = std::max(w.max_y, r[k].y);
        }
    // One ring for the inside test; the bridges leave it as it was.
    w.ring = joined_rings(rings);
    return w;
}

struct Walked {
    WalkInput in;
    int boards = 0;
    int leftovers = 0;
};

// Draws the walls in pure red on `dc` and lays the boards over them; with
// `labelled` the pieces of cells an obstacle parts are labelled from the cut
// list (the walk decides the same either way).
Walked walk(const DesignState& d, const CheckedLayout& c, const Walls& w, Dc& dc,
            const LayoutRunHooks& hooks, double progress_step, bool labelled) {
    const Pen old_pen = dc.select_pen(Pen{kPureRed, 1});
    for (std::size_t k = 0; k < w.from.size(); ++k) line(dc, w.from[k].x, w.from[k].y, w.to[k].x, w.to[k].y);
    dc.select_pen(old_pen);

    Walked out;
    WalkInput& in = out.in;
    in.scale = c.frame.scale;
    in.left_margin = c.frame.left_margin;
    in.start_x = w.start_x;
    in.start_y = w.start_y;
    // Rows stop at the bottom wall as drawn. The design's box, truncated to
    // whole design pixels, can end a few drawing pixels above or below it and
    // so leave the last strip of floor bare or lay a row on no floor.
    in.end_y = w.max_y;
    in.board_px = c.board_px;
    in.row_px = c.row_px;
    in.board_len = c.board_len;
    in.row_len = c.row_len;
    in.points = w.ring.data();
    in.n = static_cast<int>(w.ring.size());
    in.progress_step = progress_step;
    in.board_pen = getdwgpencolor();
    in.walls_within = w.rings;

    BoardWalk bw(d, dc, in);
    ClassicGrid grid(d);
    bw.set_cell_floor([&grid](int row, int cell) { return grid.has_floor(row, cell); });
    bw.set_cell_parts([&grid](int row, int cell) { return grid.cell_parts(row, cell); }, c.frame);
    bw.use_plain_rule(hooks.plain_rule);
    bw.set_label_log(hooks.label_log);
    // A room with obstacles may have cells parted in several pieces: those
    // are labelled from the cut list, which needs the walk's pieces.
    std::vector<WalkPiece> own_log;
    const bool parted = labelled && w.rings;
    std::vector<WalkPiece>* log = hooks.piece_log ? hooks.piece_log : parted ? &own_log : nullptr;
    const std::size_t logged = log ? log->size() : 0;
    std::vector<std::pair<int, int>> split;
    if (parted) bw.set_split_cells(&split);
    bw.set_piece_log(log);
    bw.set_progress(hooks.set_progress, 0);
    out.boards = bw.layboards();
    if (!split.empty()) {
        const std::vector<WalkPiece> walked(log->begin() + static_cast<std::ptrdiff_t>(logged), log->end());
        const ClassicCutList list = classic_cut_list(d, walked, out.boards);
        for (const auto& [i, text] : cell_piece_labels(d, list, walked, split)) {
            const plan::Piece& p = list.pieces[i];
            const plan::Polygon box{{p.x1, p.y0}, {p.x0, p.y0}, {p.x0, p.y1}, {p.x1, p.y1}};
            bw.show_part(list.cells[i].first, p.shape.empty() ? box : p.shape, text);
        }
    }
    out.leftovers = bw.leftovers().count();
    in.points = nullptr;  // the walls are the caller's
    return out;
}

// The holes drilled for the room's pipes, over the boards in the board pen as
// the installer drawing shows them: each pipe with the gap all round, the
// hole the classic cut list drills in the piece over it.
void draw_pipe_holes(const DesignState& d, const DrawingFrame& f, Dc& dc) {
    const plan::FloorFeatures features = features_mm(d);
    if (features.pipes.empty()) return;
    const double gap = design_rules(d).gap;
    const Pen old_pen = dc.select_pen(Pen{getdwgpencolor(), 1});
    for (const plan::FloorPipe& p : features.pipes) draw_hole(dc, f, {p.x, p.y, p.diameter + 2 * gap});
    dc.select_pen(old_pen);
}

double board_area(const MaterialSpec& m) { return (m.board_length / 12) * (m.board_width / 12); }

// The boards can never cover less than the floor's area; a count below that
// is not an estimate and is not reported.
void check_cover(double area, int boards, const MaterialSpec& m) {
    const double needed = std::ceil(area / board_area(m) - 1e-9);
    if (boards < needed)
        throw AppError("The layout found " + std::to_string(boards) + " boards, fewer than the " +
                       format_general(needed) + " the floor's area needs; no estimate is given for this design");
}

}  // namespace

LayoutSummary drawlayout(DesignState& d, const LayoutRunHooks& hooks, const std::string& export_path) {
    Bitmap drawing;
    LayoutSummary out = drawlayout(d, drawing, hooks, export_path);
    out.drawing = std::move(drawing);
    return out;
}

LayoutSummary drawlayout(DesignState& d, Bitmap& drawing, const LayoutRunHooks& hooks, const std::string& export_path) {
    LayoutSummary out;
    if (d.segment_count < 1) return out;
    const CheckedLayout c = checked_layout(d);
    out.ran = true;

    call_hook(hooks.set_wait_cursor, true);
    // Whatever fails below, the cursor and the progress bar are put back.
    struct Restore {
        const LayoutRunHooks& h;
        bool cursor = true;
        bool progress = false;
        ~Restore() {
            if (progress && h.show_progress) h.show_progress(false);
            if (cursor && h.set_wait_cursor) h.set_wait_cursor(false);
        }
    } restore{hooks};

    out.area = c.area;
    const double progress_step = out.area / board_area(d.material) * 0.01;

    auto add_line = [&](const std::string& line) {
        out.lines.push_back(line);
        call_hook(hooks.memo_add, line);
    };
    add_line(area_line(out.area));
    call_hook(hooks.set_progress, 0);
    call_hook(hooks.show_progress, true);
    restore.progress = true;

    // The drawing has room for the whole drawing area whatever the size of
    // the design canvas, so the count never depends on the canvas picture.
    const int width = c.frame.width, height = c.frame.height;
    if (drawing.width() != width || drawing.height() != height || drawing.bpp() != 32)
        drawing = Bitmap(width, height, 32);
    drawing.fill(kWhite);
    Dc dc(drawing);

    Walls walls = place_walls(d, c.frame);
    const Walked w = walk(d, c, walls, dc, hooks, progress_step, true);
    const int n = w.boards;
    out.boards = n;
    static_cast<DrawingGeometry&>(out) = w.in;
    out.leftovers = w.leftovers;
    out.outline = std::move(walls.ring);
    check_cover(out.area, n, d.material);
    draw_pipe_holes(d, c.frame, dc);

    // The footer keeps its place under the design's box.
    draw_footer(dc, static_cast<int>(c.frame.height_ft * c.frame.scale) + walls.start_y, c.frame.area_width);

    // The estimate does not depend on the picture: a failed write is reported
    // once the run is finished.
    std::string picture_error;
    if (!export_path.empty()) {
        try {
            write_gif(export_path, drawing);
        } catch (const AppError& e) {
            picture_error = e.what();
        }
    }

    call_hook(hooks.pump_messages);
    call_hook(hooks.set_wait_cursor, false);
    restore.cursor = false;

    const Estimate e = make_estimate(out.area, n, d.material);
    out.cartons = e.cartons;
    out.subtotal = e.subtotal;
    out.tax = e.tax;
    out.total = e.total;
    for (std::size_t i = 1; i < e.lines.size(); ++i) add_line(e.lines[i]);  // the area line is out already

    call_hook(hooks.show_progress, false);
    restore.progress = false;
    call_hook(hooks.show_memo, true);
    call_hook(hooks.pump_messages);
    d.edit_mode = 2;
    if (!picture_error.empty()) throw PictureWriteError(picture_error);
    return out;
}

ClassicWalk classic_walk(const DesignState& d) {
    ClassicWalk out;
    if (d.segment_count < 1) return out;
    const CheckedLayout c = checked_layout(d);
    const Walls walls = place_walls(d, c.frame);
    // The walk reads pixels only where the loose inside test holds: at most
    // one pixel beyond the walls.
    Bitmap drawing(walls.max_x + 2, walls.max_y + 2, 32);
    drawing.fill(kWhite);
    Dc dc(drawing);
    LayoutRunHooks hooks;
    hooks.piece_log = &out.pieces;
    const Walked w = walk(d, c, walls, dc, hooks, 0, false);
    check_cover(c.area, w.boards, d.material);
    out.ran = true;
    out.geometry = w.in;
    out.boards = w.boards;
    return out;
}

}  // namespace plk
