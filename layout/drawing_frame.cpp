#include "layout/drawing_frame.h"

#include <algorithm>
#include <cmath>

#include "design/outline.h"

namespace plk {

int drawing_width(const DesignState& d) { return std::max(kMinDrawingWidth, d.layout_bitmap.width()); }
int drawing_height(const DesignState& d) { return std::max(kMinDrawingHeight, d.layout_bitmap.height()); }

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
    // The scale divides by the width or the height.
    if (!(f.width_ft > 0) || !(f.height_ft > 0)) return f;
    f.scale = layout_scale(f.width_ft, f.height_ft);
    f.left_margin = static_cast<int>((static_cast<double>(kDrawingAreaWidth) - f.width_ft * f.scale) * 0.5);
    return f;
}

void draw_footer(Dc& dc, int outline_bottom) {
    const Font old_font = dc.select_font(Font{"Arial", 64, 400, false});
    dc.set_text_color(kLabelColor);
    dc.set_text_align(TextAlign::CenterBaseline);
    dc.set_bk_mode(BkMode::Transparent);
    dc.text_out(kDrawingAreaWidth / 2, outline_bottom + 75, "FOR NON-COMMERCIAL USE ONLY");
    dc.select_font(old_font);
}

}  // namespace plk
