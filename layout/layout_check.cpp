#include "layout/layout_check.h"

#include <cmath>
#include <string>

#include "design/installer_settings.h"
#include "design/outline.h"
#include "layout/estimate.h"
#include "layout/plan_inputs.h"
#include "platform/error.h"
#include "platform/numfmt.h"

namespace plk {

namespace {

// A board whose side is longer than this on the drawing cannot be drawn.
constexpr double kMaxBoardPixels = 1e6;
// More cells than this would keep the walk busy for minutes.
constexpr double kMaxCells = 1e6;

std::string inches(double v) { return format_general(v); }

}  // namespace

CheckedLayout checked_layout(const DesignState& d, bool drawn) {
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

    CheckedLayout c;
    c.frame = drawing_frame(d);
    const DrawingFrame& f = c.frame;
    if (!(f.width_ft > 0)) throw AppError("The outline has no width and cannot be laid out");
    if (!(f.height_ft > 0)) throw AppError("The outline has no height and cannot be laid out");
    // Two open walls, or one, or walls that go back along themselves.
    c.area = floor_area(d);
    if (!(c.area * f.scale * f.scale >= 1)) throw AppError("The outline encloses no area and cannot be laid out");
    const double board_len = m.board_length / 12 * f.scale;
    const double row_len = m.board_width / 12 * f.scale;
    const double board_px = std::ceil(board_len);
    const double row_px = std::ceil(row_len);
    if (drawn) {
        if (board_px > kMaxBoardPixels)
            throw AppError("Board length " + inches(m.board_length) + " inches is too large to lay out");
        if (row_px > kMaxBoardPixels)
            throw AppError("Board width " + inches(m.board_width) + " inches is too large to lay out");
        // The walk finds walls and measures pieces in drawing pixels; a board
        // under 2 pixels cannot be told from a wall or a cut. The frame has
        // made the drawing as large as that takes, up to its limit.
        if (!f.fits || board_len < kMinBoardPixels || row_len < kMinBoardPixels)
            throw AppError("Boards of " + inches(m.board_length) + " x " + inches(m.board_width) +
                           " inches are too small to lay out on a drawing of this floor (" +
                           format_fixed(f.width_ft, 1) + " x " + format_fixed(f.height_ft, 1) +
                           " ft): to show them at " + format_general(kDrawnBoardPixels) + " pixels it would be " +
                           std::to_string(f.area_width) + " x " + std::to_string(f.height) +
                           " pixels, beyond the " + std::to_string(kMaxDrawingSide) + " pixels a side and " +
                           std::to_string(kMaxDrawingPixels) + " pixels in all a drawing may have");
    }
    // Cells the walk visits: rows over the height, cells from the right-hand
    // end to one board beyond the left margin.
    const double rows = std::floor(f.height_ft * f.scale) / row_len + 2;
    const double cols = (f.width_ft * f.scale + 2) / board_len + 3;
    if (rows * cols > kMaxCells)
        throw AppError("Boards of " + inches(m.board_length) + " x " + inches(m.board_width) +
                       " inches are too small to lay out on this floor");
    // At most one board per cell the walk visits.
    check_price_fits(m, std::ceil(rows) * std::ceil(cols));
    // A saw cut is taken from every offcut; one as long as the board leaves
    // nothing to cut (the installer plan refuses it in the same words).
    const double saw_cut = saw_cut_mm(d);
    if (!std::isfinite(saw_cut)) throw AppError("The saw cut is not a number");
    if (saw_cut < 0)
        throw AppError("The saw cut must not be negative (it is " + rule_length_text(saw_cut, d.unit_system) + ")");
    if (!(saw_cut < m.board_length * 25.4))
        throw AppError("The saw cut of " + rule_length_text(saw_cut, d.unit_system) + " is not shorter than the board");
    c.board_px = static_cast<int>(board_px);
    c.row_px = static_cast<int>(row_px);
    c.board_len = board_len;
    c.row_len = row_len;
    return c;
}

void check_layout_design(const DesignState& d, bool drawn) {
    if (d.segment_count >= 1) checked_layout(d, drawn);
}

}  // namespace plk
