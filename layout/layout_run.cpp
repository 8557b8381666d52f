#include "layout/layout_run.h"

#include <algorithm>
#include <cmath>

#include "design/length_text.h"
#include "design/outline.h"
#include "helperlib/common.h"
#include "platform/dc.h"
#include "platform/error.h"
#include "platform/gif.h"
#include "platform/numfmt.h"

namespace plk {

namespace {

constexpr double kDrawingWidth = 2400;  // the drawing area, layout-canvas pixels
constexpr int kTopMargin = 80;
// A board whose side is longer than this on the layout canvas cannot be drawn.
constexpr double kMaxBoardPixels = 1e6;
// More cells than this would keep the walk busy for minutes.
constexpr double kMaxCells = 1e6;
// The least a board's length or width may be on the drawing.
constexpr double kMinBoardPixels = 2;

const char* const kFooter = "FOR NON-COMMERCIAL USE ONLY";

// Calls a hook when it is set.
template <class F, class... A>
void call(const F& f, A&&... a) {
    if (f) f(std::forward<A>(a)...);
}

// The outline's bounding box, design-canvas pixels, truncated.
struct Box4 {
    int min_x, min_y, max_x, max_y;
};

Box4 bounding_box(const DesignState& d) {
    const OutlineBox b = outline_box(d);
    return {trunc_px(b.min_x), trunc_px(b.min_y), trunc_px(b.max_x), trunc_px(b.max_y)};
}

std::string inches(double v) { return format_general(v); }

// Everything a run derives before it draws; the start and end of the rows
// follow once the outline is on the canvas.
struct Geometry : DrawingGeometry {
    Box4 box{};
    double width_ft = 0;
    double height_ft = 0;
    // The outline in feet from the box's corner, one entry per segment.
    std::vector<double> fx1, fy1, fx2, fy2;
    double area = 0;  // square feet
};

// The outline in feet, measured from the bounding box's top-left corner.
void outline_in_feet(const DesignState& d, Geometry& g) {
    const std::size_t n = static_cast<std::size_t>(d.segment_count);
    g.fx1.resize(n), g.fy1.resize(n), g.fx2.resize(n), g.fy2.resize(n);
    for (std::size_t k = 0; k < n; ++k) {
        const OutlineSegment& s = d.segments[k];
        g.fx1[k] = pixels_to_feet(d, s.x1 - g.box.min_x);
        g.fy1[k] = pixels_to_feet(d, s.y1 - g.box.min_y);
        g.fx2[k] = pixels_to_feet(d, s.x2 - g.box.min_x);
        g.fy2[k] = pixels_to_feet(d, s.y2 - g.box.min_y);
    }
    g.area = polyarea(d.segment_count, g.fx1.data(), g.fy1.data());
}

// Money amounts are shown to the cent in at most 15 significant digits; a
// larger one (or one that is not a number at all) is an overflow.
constexpr double kMaxMoney = 1e15;

bool money_fits(double v) { return std::isfinite(v) && std::fabs(v) < kMaxMoney; }

// Refuses a price that would overflow for any count the walk can give:
// at most one board per cell it visits.
void check_money(const MaterialSpec& m, double max_boards) {
    const double cartons = std::ceil(max_boards / m.units_per_carton);
    const double subtotal = cartons * m.price_per_carton;
    const double tax = subtotal * (m.tax_percent * 0.01);
    if (!money_fits(m.price_per_carton) || !money_fits(m.tax_percent) || !money_fits(subtotal) ||
        !money_fits(tax) || !money_fits(std::fabs(subtotal) + std::fabs(tax)))
        throw AppError("Floating point overflow (the price of up to " + format_general(cartons) +
                       " cartons at " + format_general(m.price_per_carton) + " with " +
                       format_general(m.tax_percent) + "% tax cannot be shown)");
}

// Works out the geometry and throws AppError for a design that cannot be laid
// out. Touches nothing.
Geometry plan(const DesignState& d) {
    const MaterialSpec& m = d.material;
    // Each of these would divide by zero or never finish a row or a carton.
    if (!(m.board_length > 0) || !std::isfinite(m.board_length))
        throw AppError("Board length must be greater than 0 (it is " + inches(m.board_length) + " inches)");
    if (!(m.board_width > 0) || !std::isfinite(m.board_width))
        throw AppError("Board width must be greater than 0 (it is " + inches(m.board_width) + " inches)");
    if (m.units_per_carton <= 0)
        throw AppError("Boards per carton must be at least 1 (it is " + std::to_string(m.units_per_carton) + ")");
    if (d.grid_pixels <= 0 || !(d.feet_per_grid > 0) || !std::isfinite(d.feet_per_grid))
        throw AppError("The grid scale must be greater than 0 (it is " + format_general(d.feet_per_grid) + " feet per " +
                       std::to_string(d.grid_pixels) + " pixels)");
    // The most vertices a layout takes.
    if (d.segment_count > kMaxPolygonPoints)
        throw AppError("The outline has " + std::to_string(d.segment_count) + " walls; at most " +
                       std::to_string(kMaxPolygonPoints) + " can be laid out");
    for (int i = 0; i < d.segment_count; ++i) {
        const OutlineSegment& s = d.segments[static_cast<std::size_t>(i)];
        for (double v : {s.x1, s.y1, s.x2, s.y2}) {
            if (!std::isfinite(v) || std::fabs(v) > kMaxCoordinate)
                throw AppError("Outline point " + format_general(v) + " is out of range");
        }
    }

    Geometry g;
    g.box = bounding_box(d);
    g.width_ft = pixels_to_feet(d, g.box.max_x - g.box.min_x);
    g.height_ft = pixels_to_feet(d, g.box.max_y - g.box.min_y);
    // The scale divides by the height or the width.
    if (!(g.width_ft > 0)) throw AppError("The outline has no width and cannot be laid out");
    if (!(g.height_ft > 0)) throw AppError("The outline has no height and cannot be laid out");
    g.scale = layout_scale(g.width_ft, g.height_ft);
    g.left_margin = static_cast<int>((kDrawingWidth - g.width_ft * g.scale) * 0.5);
    // Two open walls, or one, or walls that go back along themselves.
    outline_in_feet(d, g);
    if (!(g.area * g.scale * g.scale >= 1))
        throw AppError("The outline encloses no area and cannot be laid out");
    const double board_len = m.board_length / 12 * g.scale;
    const double row_len = m.board_width / 12 * g.scale;
    const double board_px = std::ceil(board_len);
    const double row_px = std::ceil(row_len);
    if (board_px > kMaxBoardPixels)
        throw AppError("Board length " + inches(m.board_length) + " inches is too large to lay out");
    if (row_px > kMaxBoardPixels)
        throw AppError("Board width " + inches(m.board_width) + " inches is too large to lay out");
    // The walk finds walls and measures pieces in drawing pixels; a board
    // under 2 pixels cannot be told from a wall or a cut.
    if (board_len < kMinBoardPixels || row_len < kMinBoardPixels)
        throw AppError("Boards of " + inches(m.board_length) + " x " + inches(m.board_width) +
                       " inches are too small to lay out on this floor (" + format_fixed(g.width_ft, 1) + " x " +
                       format_fixed(g.height_ft, 1) + " ft): on its drawing a board would be " +
                       format_fixed(board_len, 2) + " x " + format_fixed(row_len, 2) +
                       " pixels, under the 2 pixels the layout needs");
    // Cells the walk visits: rows over the height, cells from the right-hand
    // end to one board beyond the left margin.
    const double rows = std::floor(g.height_ft * g.scale) / row_len + 2;
    const double cols = (g.width_ft * g.scale + 2) / board_len + 3;
    if (rows * cols > kMaxCells)
        throw AppError("Boards of " + inches(m.board_length) + " x " + inches(m.board_width) +
                       " inches are too small to lay out on this floor");
    check_money(m, std::ceil(rows) * std::ceil(cols));
    g.board_px = static_cast<int>(board_px);
    g.row_px = static_cast<int>(row_px);
    g.board_len = board_len;
    g.row_len = row_len;
    return g;
}

}  // namespace

double polyarea(int count, const double* xs, const double* ys) {
    double sum = 0;
    for (int i = 0; i < count; ++i) {
        const int j = (i + 1) % count;
        sum += xs[i] * ys[j] - ys[i] * xs[j];
    }
    return std::fabs(sum * 0.5);
}

double layout_scale(double width_ft, double height_ft) {
    double scale = width_ft > height_ft ? 2050 / width_ft : 1400 / height_ft;
    int limit = 1400;
    // The limit only ever needs one step; the bound keeps it finite regardless.
    while (limit > 50 && std::trunc(scale * height_ft) > limit) {
        limit -= 50;
        scale = limit / height_ft;
    }
    return scale;
}

int carton_count(int boards, int per_carton) {
    if (per_carton <= 0) return 0;
    return static_cast<int>(std::ceil(static_cast<double>(boards) / per_carton));
}

void check_layout_design(const DesignState& d) {
    if (d.segment_count >= 1) plan(d);
}

int drawing_width(const DesignState& d) { return std::max(kMinDrawingWidth, d.layout_bitmap.width()); }
int drawing_height(const DesignState& d) { return std::max(kMinDrawingHeight, d.layout_bitmap.height()); }

LayoutSummary drawlayout(DesignState& d, const LayoutRunHooks& hooks, const std::string& export_path) {
    Bitmap drawing;
    LayoutSummary out = drawlayout(d, drawing, hooks, export_path);
    out.drawing = std::move(drawing);
    return out;
}

LayoutSummary drawlayout(DesignState& d, Bitmap& drawing, const LayoutRunHooks& hooks, const std::string& export_path) {
    LayoutSummary out;
    if (d.segment_count < 1) return out;
    Geometry g = plan(d);
    out.ran = true;

    call(hooks.set_wait_cursor, true);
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

    const int n_seg = d.segment_count;
    out.area = g.area;
    const double board_ft2 = (d.material.board_length / 12) * (d.material.board_width / 12);
    const double progress_step = out.area / board_ft2 * 0.01;

    auto add_line = [&](const std::string& line) {
        out.lines.push_back(line);
        call(hooks.memo_add, line);
    };
    add_line("Area " + format_fixed(out.area, 1) + " sq ft " + format_fixed(out.area * 0.09290304, 2) + " m2");
    call(hooks.set_progress, 0);
    call(hooks.show_progress, true);
    restore.progress = true;

    // The drawing has room for the whole drawing area whatever the size of
    // the design canvas, so the count never depends on the canvas picture.
    const int width = drawing_width(d), height = drawing_height(d);
    if (drawing.width() != width || drawing.height() != height || drawing.bpp() != 32)
        drawing = Bitmap(width, height, 32);
    drawing.fill(kWhite);
    Dc dc(drawing);

    int start_x = 0;
    int start_y = kNone;
    std::vector<Point>& points = out.outline;
    points.resize(static_cast<std::size_t>(n_seg));
    const Pen old_pen = dc.select_pen(Pen{kPureRed, 1});
    for (int i = 0; i < n_seg; ++i) {
        const std::size_t k = static_cast<std::size_t>(i);
        const int x1 = static_cast<int>(g.left_margin + g.fx1[k] * g.scale);
        const int y1 = static_cast<int>(kTopMargin + g.fy1[k] * g.scale);
        const int x2 = static_cast<int>(g.left_margin + g.fx2[k] * g.scale);
        const int y2 = static_cast<int>(kTopMargin + g.fy2[k] * g.scale);
        line(dc, x1, y1, x2, y2);
        points[k] = Point{x1, y1};
        start_x = std::max(start_x, x1);
        start_y = std::min(start_y, y1);
    }
    dc.select_pen(old_pen);

    g.start_x = start_x;
    g.start_y = start_y;
    g.end_y = static_cast<int>(g.height_ft * g.scale) + start_y;

    WalkInput in;
    static_cast<DrawingGeometry&>(in) = g;
    in.points = points.data();
    in.n = n_seg;
    in.progress_step = progress_step;
    in.board_pen = getdwgpencolor();

    BoardWalk walk(d, dc, in);
    walk.use_plain_rule(hooks.plain_rule);
    walk.set_label_log(hooks.label_log);
    walk.set_piece_log(hooks.piece_log);
    walk.set_progress(hooks.set_progress, 0);
    const int n = walk.layboards();
    out.boards = n;
    static_cast<DrawingGeometry&>(out) = in;
    out.leftovers = walk.leftovers().count();

    // The boards can never cover less than the floor's area; a count below
    // that is not an estimate and is not reported.
    const double needed = std::ceil(out.area / board_ft2 - 1e-9);
    if (n < needed)
        throw AppError("The layout found " + std::to_string(n) + " boards, fewer than the " + format_general(needed) +
                       " the floor's area needs; no estimate is given for this design");

    // The footer, in the label colour the walk left selected.
    const Font old_font = dc.select_font(Font{"Arial", 64, 400, false});
    dc.set_text_color(kLabelColor);
    dc.set_text_align(TextAlign::CenterBaseline);
    dc.text_out(1200, in.end_y + 75, kFooter);
    dc.select_font(old_font);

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

    call(hooks.pump_messages);
    call(hooks.set_wait_cursor, false);
    restore.cursor = false;

    const MaterialSpec& m = d.material;
    out.cartons = carton_count(n, m.units_per_carton);
    add_line("Boards: " + std::to_string(n) + " Cartons: " + std::to_string(out.cartons));
    out.subtotal = out.cartons * m.price_per_carton;
    add_line("Subtotal: " + format_money(out.subtotal));
    out.tax = out.subtotal * (m.tax_percent * 0.01);
    add_line("Tax: " + format_money(out.tax) + " @ " + format_fixed(m.tax_percent, 3) + "%");
    out.total = out.tax + out.subtotal;
    add_line("Total: " + format_money(out.total));

    call(hooks.show_progress, false);
    restore.progress = false;
    call(hooks.show_memo, true);
    call(hooks.pump_messages);
    d.edit_mode = 2;
    if (!picture_error.empty()) throw PictureWriteError(picture_error);
    return out;
}

}  // namespace plk
