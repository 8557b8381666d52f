#include "layout/plan_run.h"

#include <algorithm>
#include <cmath>

#include "design/installer_settings.h"
#include "design/length_text.h"
#include "design/outline.h"
#include "helperlib/common.h"
#include "layout/classic_cut_list.h"
#include "layout/texture_fill.h"
#include "plan/installer_plan.h"
#include "platform/dc.h"
#include "platform/error.h"
#include "platform/gif.h"
#include "platform/numfmt.h"
#include "platform/region.h"

namespace plk {

namespace {

constexpr double kMmPerFoot = 304.8;
// The classic drawing's area and margins, layout-canvas pixels.
constexpr double kDrawingArea = 2400;
constexpr int kTopMargin = 80;
const char* const kFooter = "FOR NON-COMMERCIAL USE ONLY";

template <class F, class... A>
void call(const F& f, A&&... a) {
    if (f) f(std::forward<A>(a)...);
}

// Millimetres of the plan to layout-canvas pixels, as the classic run scales
// the outline (its box truncated to whole design pixels).
struct MmToCanvas {
    double scale = 0;  // pixels per foot
    double left = 0;   // canvas x of the plan's x 0
    double top = 0;    // canvas y of the plan's y 0
    int end_y = 0;     // the bottom of the outline, where the footer goes under
    double x(double mm) const { return left + mm / kMmPerFoot * scale; }
    double y(double mm) const { return top + mm / kMmPerFoot * scale; }
};

MmToCanvas canvas_mapping(const DesignState& d) {
    const OutlineBox b = outline_box(d);
    const double tx = trunc_px(b.min_x), ty = trunc_px(b.min_y);
    const double width_ft = pixels_to_feet(d, trunc_px(b.max_x) - tx);
    const double height_ft = pixels_to_feet(d, trunc_px(b.max_y) - ty);
    MmToCanvas m;
    m.scale = layout_scale(width_ft, height_ft);
    const int left_margin = static_cast<int>((kDrawingArea - width_ft * m.scale) * 0.5);
    m.left = left_margin + pixels_to_feet(d, b.min_x - tx) * m.scale;
    m.top = kTopMargin + pixels_to_feet(d, b.min_y - ty) * m.scale;
    m.end_y = static_cast<int>(height_ft * m.scale) + kTopMargin;
    return m;
}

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

// The tile turned a quarter for rows along y.
Bitmap turned(const Bitmap& tile) {
    Bitmap out(tile.height(), tile.width(), 32);
    for (int y = 0; y < tile.height(); ++y)
        for (int x = 0; x < tile.width(); ++x) out.set_pixel32(y, x, tile.pixel32(x, y));
    return out;
}

}  // namespace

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

plan::Board design_board(const DesignState& d) {
    plan::Board b;
    b.length = d.material.board_length * 25.4;
    b.width = d.material.board_width * 25.4;
    b.kerf = d.style.kerf ? 3 : 0;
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


void draw_plan(const DesignState& d, const std::vector<plan::Piece>& pieces, const plan::Board& board,
               Bitmap& drawing, std::vector<LabelRecord>* log) {
    drawing = Bitmap(drawing_width(d), drawing_height(d), 32);
    drawing.fill(kWhite);
    const MmToCanvas m = canvas_mapping(d);
    const std::vector<plan::Pt> outline = outline_mm(d);
    std::vector<Point> walls;
    for (const plan::Pt& p : outline) walls.push_back({static_cast<int>(m.x(p.x)), static_cast<int>(m.y(p.y))});

    Dc dc(drawing);
    // The boards, clipped to the outline so slanted cuts show at the wall.
    const Region clip(walls);
    dc.set_clip(&clip);
    dc.select_pen(Pen{getdwgpencolor(), 1});
    for (const plan::Piece& p : pieces)
        Box(dc, static_cast<int>(m.x(p.x0)), static_cast<int>(m.y(p.y0)), static_cast<int>(m.x(p.x1)),
            static_cast<int>(m.y(p.y1)));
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
        const int x = static_cast<int>(midpoint(m.x(p.x0), m.x(p.x1)));
        const int y = static_cast<int>(midpoint(m.y(p.y0), m.y(p.y1)));
        const std::string text = piece_label(d, p, board);
        dc.text_out(x, y, text);
        if (log) log->push_back({x, y, text});
    }

    dc.select_font(Font{"Arial", 64, 400, false});
    dc.text_out(1200, m.end_y + 75, kFooter);
}

PlanSummary run_installer_plan(DesignState& d, const plan::Rules& rules, const LayoutRunHooks& hooks,
                               const std::string& export_path) {
    PlanSummary out;
    if (d.segment_count < 1) return out;
    check_layout_design(d);  // what the classic run refuses, this one does too
    const plan::Board board = design_board(d);
    const plan::LengthFormat fmt = design_length_format(d);
    call(hooks.set_wait_cursor, true);
    struct Restore {
        const LayoutRunHooks& h;
        ~Restore() {
            if (h.set_wait_cursor) h.set_wait_cursor(false);
        }
    } restore{hooks};

    out.plan = plan::make_plan(outline_mm(d), board, rules, fmt);
    out.ran = true;
    draw_plan(d, out.plan.pieces, board, out.drawing);
    if (!export_path.empty()) write_gif(export_path, out.drawing);

    // The area as the classic run states it: the outline, not the floor inside the gap.
    const int n = d.segment_count;
    const OutlineBox b = outline_box(d);
    std::vector<double> xs(static_cast<std::size_t>(n)), ys(xs.size());
    for (int i = 0; i < n; ++i) {
        const OutlineSegment& s = d.segments[static_cast<std::size_t>(i)];
        xs[static_cast<std::size_t>(i)] = pixels_to_feet(d, s.x1 - b.min_x);
        ys[static_cast<std::size_t>(i)] = pixels_to_feet(d, s.y1 - b.min_y);
    }
    const double area = polyarea(n, xs.data(), ys.data());
    const MaterialSpec& mat = d.material;
    out.boards = out.plan.boards + out.plan.spare;
    out.cartons = carton_count(out.boards, mat.units_per_carton);
    out.subtotal = out.cartons * mat.price_per_carton;
    out.tax = out.subtotal * (mat.tax_percent * 0.01);
    out.total = out.tax + out.subtotal;

    auto add_line = [&](const std::string& line) {
        out.lines.push_back(line);
        call(hooks.memo_add, line);
    };
    add_line("Area " + format_fixed(area, 1) + " sq ft " + format_fixed(area * 0.09290304, 2) + " m2");
    add_line("Boards: " + std::to_string(out.boards) + " Cartons: " + std::to_string(out.cartons));
    add_line("Subtotal: " + format_money(out.subtotal));
    add_line("Tax: " + format_money(out.tax) + " @ " + format_fixed(mat.tax_percent, 3) + "%");
    add_line("Total: " + format_money(out.total));
    plan::Rules shown = rules;
    shown.direction = out.plan.direction;
    std::string plan_line = "Installer plan: " + std::to_string(out.plan.boards) + " boards";
    if (out.plan.spare > 0 || rules.spare_percent > 0)
        plan_line += " + " + std::to_string(out.plan.spare) + " spare (" + format_general(rules.spare_percent) + "%)";
    plan_line += ", " + rules_phrase(shown, board, fmt);
    if (rules.direction == plan::RowDirection::Auto) plan_line += " (chosen)";
    add_line(plan_line);
    for (const std::string& w : out.plan.warnings) add_line("Warning: " + w);

    call(hooks.show_memo, true);
    call(hooks.pump_messages);
    d.edit_mode = 2;
    return out;
}

ChosenPlanRun run_chosen_plan(DesignState& d, const LayoutRunHooks& hooks) {
    ChosenPlanRun out;
    const plan::Rules rules = design_rules(d);
    if (d.installer.plan == kInstallerPlan) {
        PlanSummary s = run_installer_plan(d, rules, hooks);
        out.ran = s.ran;
        out.installer = true;
        out.lines = std::move(s.lines);
        out.pieces = s.plan.pieces;
        out.plan = std::move(s.plan);
        out.drawing = std::move(s.drawing);
        if (out.ran) out.scale = canvas_mapping(d).scale;
        return out;
    }
    const bool checked = d.installer.rules_set() && d.segment_count >= 1;
    const plan::Board board = design_board(d);
    const plan::LengthFormat fmt = design_length_format(d);
    if (checked) {
        check_layout_design(d);
        plan::check_plan_input(outline_mm(d), board, rules, fmt);
    }
    std::vector<WalkPiece> log;
    LayoutRunHooks h = hooks;
    h.piece_log = &log;
    LayoutSummary s = drawlayout(d, h, "");
    out.ran = s.ran;
    out.lines = s.lines;
    out.drawing = std::move(s.drawing);
    out.scale = s.scale;
    if (!s.ran) return out;
    out.pieces = classic_pieces(d, s, log);
    if (checked) {
        // The classic plan has no gap and no spare; only the other rules are checked.
        const plan::Board walk_board{board.length, board.width, d.style.kerf ? 0.0125 * kMmPerFoot : 0};
        auto add_line = [&](const std::string& line) {
            out.lines.push_back(line);
            call(hooks.memo_add, line);
        };
        add_line("Classic plan: " + std::to_string(s.boards) + " boards, checked against " +
                 rules_phrase(rules, walk_board, fmt));
        for (const std::string& w : classic_warnings(out.pieces, rules, fmt)) add_line("Warning: " + w);
    }
    return out;
}

void fill_plan_boards(DesignState& d, const plan::PlanResult& plan, const std::string& sheet_path,
                      const std::string& tile_path) {
    if (d.segment_count < 1) return;
    const Bitmap board_picture = board_tile(d, sheet_path, tile_path);
    const Bitmap tile = plan.direction == plan::RowDirection::Y ? turned(board_picture) : board_picture;
    const plan::Board board = design_board(d);
    const OutlineBox b = outline_box(d);
    // Millimetres to design-canvas pixels.
    const double px_per_mm = d.grid_pixels / d.feet_per_grid / kMmPerFoot;
    std::vector<Point> vertices;
    for (int i = 0; i < stored_segments(d); ++i) {
        const OutlineSegment& s = d.segments[static_cast<std::size_t>(i)];
        vertices.push_back({trunc_px(s.x1), trunc_px(s.y1)});
    }
    Dc dc(d.layout_bitmap);
    const Region clip(vertices);
    dc.set_clip(&clip);
    const bool along_y = plan.direction == plan::RowDirection::Y;
    for (const plan::Piece& p : plan.pieces) {
        const int x0 = trunc_px(b.min_x + p.x0 * px_per_mm), y0 = trunc_px(b.min_y + p.y0 * px_per_mm);
        const int x1 = trunc_px(b.min_x + p.x1 * px_per_mm), y1 = trunc_px(b.min_y + p.y1 * px_per_mm);
        if (x1 <= x0 || y1 <= y0) continue;
        // The part of the board the piece is: its length and width shares of the tile.
        const double along = std::clamp(p.length / board.length, 0.0, 1.0);
        const double across = std::clamp(p.width / board.width, 0.0, 1.0);
        const int sw = std::max(1, static_cast<int>(tile.width() * (along_y ? across : along)));
        const int sh = std::max(1, static_cast<int>(tile.height() * (along_y ? along : across)));
        dc.stretch_blt(x0, y0, x1 - x0, y1 - y0, tile, 0, 0, sw, sh);
    }
    dc.set_clip(nullptr);
}

}  // namespace plk
