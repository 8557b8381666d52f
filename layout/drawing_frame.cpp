#include "layout/drawing_frame.h"

#include <algorithm>
#include <cmath>

#include "design/outline.h"

namespace plk {

namespace {

// Room under the outline's bottom for the footer: what the smallest drawing
// leaves below the tallest outline (1700 - 1400 - 80).
constexpr int kFooterRoom = kMinDrawingHeight - 1400 - kTopMargin;

}  // namespace

int drawing_width(const DesignState& d) { return drawing_frame(d).width; }
int drawing_height(const DesignState& d) { return drawing_frame(d).height; }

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

DrawingFrame drawing_frame(const DesignState& d) {
    const OutlineBox b = outline_box(d);
    const int min_x = trunc_px(b.min_x), min_y = trunc_px(b.min_y);
    DrawingFrame f;
    f.width_ft = pixels_to_feet(d, trunc_px(b.max_x) - min_x);
    f.height_ft = pixels_to_feet(d, trunc_px(b.max_y) - min_y);
    f.off_x_ft = pixels_to_feet(d, b.min_x - min_x);
    f.off_y_ft = pixels_to_feet(d, b.min_y - min_y);
    const int canvas_width = std::max(kMinDrawingWidth, d.layout_bitmap.width());
    const int canvas_height = std::max(kMinDrawingHeight, d.layout_bitmap.height());
    f.width = canvas_width;
    f.height = canvas_height;
    // The scale divides by the width or the height.
    if (!(f.width_ft > 0) || !(f.height_ft > 0)) return f;
    f.scale = layout_scale(f.width_ft, f.height_ft);
    // A long hall's boards can come out under kMinBoardPixels: the scale is
    // raised until neither they nor the hall across are under
    // kDrawnBoardPixels, and the drawing area widens with it.
    const MaterialSpec& m = d.material;
    const double board_ft = std::min(m.board_length, m.board_width) / 12;
    double magnify = 1;
    if (board_ft > 0 && std::isfinite(board_ft) && board_ft * f.scale < kMinBoardPixels) {
        const double thinnest_ft = std::min({board_ft, f.width_ft, f.height_ft});
        // A hair above the least, so rounding cannot leave a board at 1.999...
        magnify = kDrawnBoardPixels * (1 + 1e-9) / (thinnest_ft * f.scale);
        f.scale *= magnify;
    }
    const double area_width = kDrawingAreaWidth * magnify;
    const double needed_height = f.height_ft * f.scale + kTopMargin + kFooterRoom;
    if (magnify > 1) {
        f.fits = area_width <= kMaxDrawingSide && needed_height <= kMaxDrawingSide &&
                 std::ceil(area_width) * std::ceil(needed_height) <= static_cast<double>(kMaxDrawingPixels);
        // The size it would need, held to an int for the message.
        f.area_width = static_cast<int>(std::min(std::ceil(area_width), 2e9));
        f.width = std::max(canvas_width, f.area_width);
        f.height = std::max(canvas_height, static_cast<int>(std::min(std::ceil(needed_height), 2e9)));
    }
    f.left_margin = static_cast<int>((area_width - f.width_ft * f.scale) * 0.5);
    return f;
}

void draw_footer(Dc& dc, int outline_bottom, int area_width) {
    const Font old_font = dc.select_font(Font{"Arial", 64, 400, false});
    dc.set_text_color(kLabelColor);
    dc.set_text_align(TextAlign::CenterBaseline);
    dc.set_bk_mode(BkMode::Transparent);
    dc.text_out(area_width / 2, outline_bottom + 75, "FOR NON-COMMERCIAL USE ONLY");
    dc.select_font(old_font);
}

}  // namespace plk
