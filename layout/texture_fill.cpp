#include "layout/texture_fill.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "design/length_text.h"
#include "design/outline.h"
#include "design/sample_sheet.h"
#include "helperlib/common.h"
#include "layout/classic_cut_list.h"
#include "platform/bmp.h"
#include "platform/dc.h"
#include "platform/error.h"
#include "platform/region.h"

namespace plk {

namespace {

// A picture file beside the program, as a 32-bit bitmap.
Bitmap load_picture(const std::string& path, const char* what) {
    Bitmap picture;
    try {
        picture = read_bmp(path, BmpLimit{kMaxSamplePictureSide, kMaxSamplePicturePixels});
    } catch (const AppError& e) {
        throw AppError(std::string(e.what()) + " (the " + what + " " + path + " is needed for the board texture)");
    }
    if (picture.bpp() == 32) return picture;
    Bitmap out(picture.width(), picture.height(), 32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) out.set_pixel32(x, y, picture.pixel(x, y));
    return out;
}

// The tile turned a quarter for rows along y.
Bitmap turned(const Bitmap& tile) {
    Bitmap out(tile.height(), tile.width(), 32);
    for (int y = 0; y < tile.height(); ++y)
        for (int x = 0; x < tile.width(); ++x) out.set_pixel32(y, x, tile.pixel32(x, y));
    return out;
}

// Plan millimetres (from the outline's box top-left) to design-canvas pixels.
struct CanvasFrame {
    double min_x = 0, min_y = 0, px_per_mm = 0;
    explicit CanvasFrame(const DesignState& d)
        : min_x(outline_box(d).min_x), min_y(outline_box(d).min_y),
          px_per_mm(d.grid_pixels / d.feet_per_grid / kMmPerFoot) {}
    int x(double mm) const { return trunc_px(min_x + mm * px_per_mm); }
    int y(double mm) const { return trunc_px(min_y + mm * px_per_mm); }
    // The millimetres at a pixel's left or top edge.
    double mm_x(int px) const { return (px - min_x) / px_per_mm; }
    double mm_y(int px) const { return (px - min_y) / px_per_mm; }
};

// The board tile where the classic grid lays the board of a cell: from the
// cell's left joint, a board long, from the row's top, a board wide. Cell 0's
// board reaches past the right-hand wall, the last one's past the left wall;
// the clip cuts them there.
void draw_cell_tile(Dc& dc, const Bitmap& tile, const ClassicGrid& g, const CanvasFrame& f, int row, int k) {
    const double left = g.W - g.joint(row, k + 1), top = row * g.B;
    const int x0 = f.x(left), y0 = f.y(top);
    dc.stretch_blt(x0, y0, f.x(left + g.L) - x0, f.y(top + g.B) - y0, tile, 0, 0, tile.width(), tile.height());
}

}  // namespace

Bitmap board_tile(const DesignState& d, const std::string& sheet_path, const std::string& tile_path) {
    const Bitmap sheet = load_picture(sheet_path, "board sample sheet");
    Bitmap tile = load_picture(tile_path, "board tile");
    // The sample cell, cut to the sheet so an odd index or a small sheet
    // never reads outside it.
    const Point o = sample_cell_origin(d.material.sample_index);
    const int w = std::min(kSampleCellWidth, sheet.width() - o.x);
    const int h = std::min(kSampleCopyHeight, sheet.height() - o.y);
    Dc tdc(tile);
    if (w > 0 && h > 0) tdc.bit_blt(0, 0, w, h, sheet, o.x, o.y);
    // A dark joint along the board's top and left edge.
    tdc.select_pen(Pen{kBlack, 1});
    line(tdc, 0, 0, tile.width(), 0);
    line(tdc, 0, 0, 0, tile.height());
    return tile;
}

void fillboards(DesignState& d, const std::string& sheet_path, const std::string& tile_path) {
    if (d.segment_count < 1) return;
    if (d.segment_count > kMaxPolygonPoints)
        throw AppError("The outline has " + std::to_string(d.segment_count) + " walls; at most " +
                       std::to_string(kMaxPolygonPoints) + " can be filled");
    const int n = d.segment_count;

    std::vector<Point> vertices;
    vertices.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const OutlineSegment& s = d.segments[static_cast<std::size_t>(i)];
        // Out-of-range coordinates are clamped before they become pixels.
        vertices.push_back(Point{static_cast<int>(std::clamp(s.x1, -kMaxCoordinate, kMaxCoordinate)),
                                 static_cast<int>(std::clamp(s.y1, -kMaxCoordinate, kMaxCoordinate))});
    }

    const Bitmap tile = board_tile(d, sheet_path, tile_path);
    const ClassicGrid g(d);
    if (!g.valid()) return;
    const CanvasFrame f(d);

    Dc dc(d.layout_bitmap);
    const Region clip(vertices);
    dc.set_clip(&clip);

    // The classic grid's cells, clipped to the outline: the cells the cut
    // list cuts its pieces from. Rows and cells that lie off the canvas, or
    // come between two pixels (boards under a pixel), are stepped over.
    const int canvas_w = d.layout_bitmap.width(), canvas_h = d.layout_bitmap.height();
    auto row_at = [&](int px) { return std::clamp(std::floor(f.mm_y(px) / g.B), 0.0, 2e9); };
    // The cell at or right of the pixel column ending at px.
    auto cell_at = [&](int row, int px) {
        const double from_wall = g.W - f.mm_x(px) - g.joint(row, 1);
        return std::clamp(std::floor(from_wall / g.L), 0.0, 2e9);
    };
    for (int row = static_cast<int>(std::max(row_at(0) - 1, 0.0)); row * g.B < g.H;) {
        const int y0 = f.y(row * g.B), y1 = f.y((row + 1) * g.B);
        if (y0 >= canvas_h) break;
        if (y1 > y0) {
            for (int k = static_cast<int>(cell_at(row, canvas_w)); g.W - g.joint(row, k) > 0;) {
                if (f.x(g.W - g.joint(row, k)) < 0) break;  // this cell and the rest lie left of the canvas
                const int x0 = f.x(g.W - g.joint(row, k + 1));
                draw_cell_tile(dc, tile, g, f, row, k);
                k = std::max(k + 1, static_cast<int>(cell_at(row, x0)));
            }
        }
        row = std::max(row + 1, static_cast<int>(row_at(y1)) - 1);
    }
    dc.set_clip(nullptr);
}

void fill_classic_boards(DesignState& d, const std::vector<plan::Piece>& pieces, const std::string& sheet_path,
                         const std::string& tile_path) {
    if (d.segment_count < 1) return;
    const Bitmap tile = board_tile(d, sheet_path, tile_path);
    const ClassicGrid g(d);
    if (!g.valid()) return;
    const CanvasFrame f(d);
    Dc dc(d.layout_bitmap);
    for (const plan::Piece& p : pieces) {
        // The piece's board tile from its cell, shown on the piece's floor only.
        std::vector<Point> corners;
        if (p.shape.empty()) {
            corners = {{f.x(p.x0), f.y(p.y0)}, {f.x(p.x1), f.y(p.y0)}, {f.x(p.x1), f.y(p.y1)}, {f.x(p.x0), f.y(p.y1)}};
        } else {
            for (const plan::Pt& q : p.shape) corners.push_back({f.x(q.x), f.y(q.y)});
        }
        const Region piece_clip(std::move(corners));
        dc.set_clip(&piece_clip);
        draw_cell_tile(dc, tile, g, f, p.row - 1, g.cell_of(p.row - 1, p.x1));
    }
    dc.set_clip(nullptr);
}

void fill_plan_boards(DesignState& d, const plan::PlanResult& plan, const std::string& sheet_path,
                      const std::string& tile_path) {
    if (d.segment_count < 1) return;
    const Bitmap board_picture = board_tile(d, sheet_path, tile_path);
    const Bitmap tile = plan.direction == plan::RowDirection::Y ? turned(board_picture) : board_picture;
    const double board_length = d.material.board_length * 25.4, board_width = d.material.board_width * 25.4;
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
        const double along = std::clamp(p.length / board_length, 0.0, 1.0);
        const double across = std::clamp(p.width / board_width, 0.0, 1.0);
        const int sw = std::max(1, static_cast<int>(tile.width() * (along_y ? across : along)));
        const int sh = std::max(1, static_cast<int>(tile.height() * (along_y ? along : across)));
        if (p.shape.empty()) {
            dc.stretch_blt(x0, y0, x1 - x0, y1 - y0, tile, 0, 0, sw, sh);
            continue;
        }
        // A notched or angle-cut piece covers only its shape.
        std::vector<Point> corners;
        for (const plan::Pt& q : p.shape)
            corners.push_back({trunc_px(b.min_x + q.x * px_per_mm), trunc_px(b.min_y + q.y * px_per_mm)});
        const Region piece_clip(corners);
        dc.set_clip(&piece_clip);
        dc.stretch_blt(x0, y0, x1 - x0, y1 - y0, tile, 0, 0, sw, sh);
        dc.set_clip(&clip);
    }
    dc.set_clip(nullptr);
}

}  // namespace plk
