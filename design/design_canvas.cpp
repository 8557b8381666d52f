#include "design/design_canvas.h"

#include <algorithm>
#include <cmath>

#include "design/outline.h"
#include "platform/bmp.h"
#include "platform/error.h"

namespace plk {

namespace {
// Only the picture's size matters; its pixels are painted over by the grid,
// so they are not even read.
std::string canvas_size(const std::string& path, int& w, int& h) {
    try {
        const BmpSize size = read_bmp_size(path, BmpLimit{kMaxCanvasSide, kMaxCanvasPixels});
        w = size.width;
        h = size.height;
        return {};
    } catch (const AppError& e) {
        // "Cannot open file <path>" names the file already.
        const std::string what = e.what();
        return what.rfind("Cannot open file", 0) == 0 ? what : what + " (the canvas picture " + path + ")";
    }
}


// The canvas size for the picture in `path`, the default when it cannot be
// read (`error` then says why).
void new_canvas_size(const std::string& path, int min_width, int min_height, int& w, int& h, std::string& error) {
    w = kDefaultCanvasWidth;
    h = kDefaultCanvasHeight;
    error = canvas_size(path, w, h);
    if (!error.empty()) {
        w = kDefaultCanvasWidth;
        h = kDefaultCanvasHeight;
    }
    // A canvas smaller than the panel would give negative scroll ranges.
    w = std::clamp(std::max(w, min_width), 1, kMaxBitmapSide);
    h = std::clamp(std::max(h, min_height), 1, kMaxBitmapSide);
}
}  // namespace

void load_canvas(DesignState& d, const std::string& path, int min_width, int min_height) {
    int w = 0, h = 0;
    std::string error;
    new_canvas_size(path, min_width, min_height, w, h, error);
    d.grid_bitmap = Bitmap(w, h, 32);
    d.layout_bitmap = Bitmap(w, h, 32);
    if (!error.empty()) throw AppError(error);
}

void load_canvas_size(DesignState& d, const std::string& path) {
    int w = 0, h = 0;
    std::string error;
    new_canvas_size(path, 0, 0, w, h, error);
    d.grid_bitmap = Bitmap();
    d.layout_bitmap = Bitmap(w, h, 1);
    if (!error.empty()) throw AppError(error);
}

void reload_grid_bitmap(DesignState& d, const std::string& path, int min_width, int min_height) {
    int w = d.grid_bitmap.width();
    int h = d.grid_bitmap.height();
    std::string error = canvas_size(path, w, h);
    if (!error.empty()) {
        w = d.grid_bitmap.width();
        h = d.grid_bitmap.height();
    }
    // Both canvases always have the same size.
    w = std::clamp(std::max({w, min_width, d.layout_bitmap.width()}), 1, kMaxBitmapSide);
    h = std::clamp(std::max({h, min_height, d.layout_bitmap.height()}), 1, kMaxBitmapSide);
    d.grid_bitmap = Bitmap(w, h, 32);
    if (d.layout_bitmap.width() != w || d.layout_bitmap.height() != h) d.layout_bitmap = Bitmap(w, h, 32);
    if (!error.empty()) throw AppError(error);
}

bool grow_canvas_to_fit(DesignState& d) {
    if (stored_segments(d) < 1) return false;
    const OutlineBox box = outline_box(d);
    if (!(std::isfinite(box.max_x) && std::isfinite(box.max_y))) return false;
    const int w0 = d.grid_bitmap.width(), h0 = d.grid_bitmap.height();
    const double want_w = std::ceil(box.max_x) + kCanvasRoom, want_h = std::ceil(box.max_y) + kCanvasRoom;
    if (want_w <= w0 && want_h <= h0) return false;
    int w = static_cast<int>(std::min<double>(std::max<double>(w0, want_w), kMaxCanvasSide));
    int h = static_cast<int>(std::min<double>(std::max<double>(h0, want_h), kMaxCanvasSide));
    // Within the pixel budget: the width is cut back first, then the height,
    // never below the old size.
    auto pixels = [&] { return static_cast<std::int64_t>(w) * h; };
    if (pixels() > kMaxCanvasPixels) w = std::max(w0, static_cast<int>(kMaxCanvasPixels / h));
    if (pixels() > kMaxCanvasPixels) h = std::max(h0, static_cast<int>(kMaxCanvasPixels / w));
    if (pixels() > kMaxCanvasPixels) return false;
    if (w == w0 && h == h0) return false;
    d.grid_bitmap = Bitmap(w, h, 32);
    d.layout_bitmap = Bitmap(w, h, 32);
    return true;
}

}  // namespace plk
