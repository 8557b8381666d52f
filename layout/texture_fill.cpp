#include "layout/texture_fill.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "design/length_text.h"
#include "design/outline.h"
#include "design/sample_sheet.h"
#include "design/stagger.h"
#include "helperlib/common.h"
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

// Largest tile side worth drawing; a bigger board is clipped by the canvas anyway.
constexpr double kMaxTile = 1e6;

// The tile turned a quarter for rows along y.
Bitmap turned(const Bitmap& tile) {
    Bitmap out(tile.height(), tile.width(), 32);
    for (int y = 0; y < tile.height(); ++y)
        for (int x = 0; x < tile.width(); ++x) out.set_pixel32(y, x, tile.pixel32(x, y));
    return out;
}

int tile_side(double pixels) {
    if (!(pixels >= 1)) return 1;  // a zero-sized tile would never move on
    return static_cast<int>(std::min(pixels, kMaxTile));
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

    int max_x = 0, min_y = kNone, max_y = 0;
    std::vector<Point> vertices;
    vertices.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const OutlineSegment& s = d.segments[static_cast<std::size_t>(i)];
        // Out-of-range coordinates are clamped before they become pixels.
        const Point p{static_cast<int>(std::clamp(s.x1, -kMaxCoordinate, kMaxCoordinate)),
                      static_cast<int>(std::clamp(s.y1, -kMaxCoordinate, kMaxCoordinate))};
        vertices.push_back(p);
        max_x = std::max(max_x, p.x);
        min_y = std::min(min_y, p.y);
        max_y = std::max(max_y, p.y);
    }

    const Bitmap tile = board_tile(d, sheet_path, tile_path);

    const int tile_w = tile_side(std::trunc(d.grid_pixels * d.material.board_length));
    const int tile_h = tile_side(std::trunc(d.grid_pixels * d.material.board_width));

    Dc dc(d.layout_bitmap);
    const Region clip(vertices);
    dc.set_clip(&clip);

    // Only tiles that meet the outline's box can show; others are skipped
    // without changing where the rows start.
    int min_x = vertices[0].x;
    for (const Point& p : vertices) min_x = std::min(min_x, p.x);
    const long long row_start = static_cast<long long>(max_x) - tile_w;

    long long x = row_start;
    long long y = min_y;
    StaggerSequence stagger(d.style);
    do {
        if (x <= max_x && x + tile_w > min_x) {
            dc.stretch_blt(static_cast<int>(x), static_cast<int>(y), tile_w, tile_h, tile, 0, 0, tile.width(),
                           tile.height());
        }
        x -= tile_w;
        // The row ends once a tile lies wholly left of the outline or of the
        // canvas. A tile that starts left of x 0 but reaches into the outline
        // is still drawn (the clip keeps it inside), so no gap is left there.
        if (x + tile_w <= std::max<long long>(min_x, 0)) {
            const long long offset = stagger.next(tile_w);
            x = max_x - offset;
            y += tile_h;
        }
    } while (y <= max_y);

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
        dc.stretch_blt(x0, y0, x1 - x0, y1 - y0, tile, 0, 0, sw, sh);
    }
    dc.set_clip(nullptr);
}

}  // namespace plk
