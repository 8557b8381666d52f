// A room typed in millimetres lays out and prices at the typed size, also
// after the design file round trip.
#include <gtest/gtest.h>

#include "design/design_file.h"
#include "design/wall_edit.h"
#include "layout/layout_run.h"

namespace plk {
namespace {

TEST(TypedRoom, LaysOutAndPricesAsTyped) {
    DesignState d;
    reset_design(d);
    d.unit_system = kMetric;
    d.grid_bitmap = Bitmap(2400, 1700, 32);
    d.layout_bitmap = Bitmap(2400, 1700, 32);
    // The wall chain starts at (120, 90) and turns through 0, 90, 180 and 270 degrees, which
    // closes a 3460 by 3000 mm rectangle given in millimetres.
    apply_walls(d, WallChain{{120, 90}, {{mm_to_pixels(d, 3460), 0}, {mm_to_pixels(d, 3000), 90},
                                          {mm_to_pixels(d, 3460), 180}, {mm_to_pixels(d, 3000), 270}}});
    derive_stagger(d.style);
    const LayoutSummary s = drawlayout(d);
    ASSERT_TRUE(s.ran);
    // The summary's area is in square feet, so multiplying by 0.3048 twice gives square metres:
    // 3.46 m by 3.0 m is 10.38 m², the figure the first summary line must show.
    EXPECT_NEAR(s.area * 0.3048 * 0.3048, 3.46 * 3.0, 1e-9);
    ASSERT_FALSE(s.lines.empty());
    EXPECT_NE(s.lines[0].find("10.38 m2"), std::string::npos) << s.lines[0];

    DesignState loaded;
    reset_design(loaded);
    apply_design_lines(loaded, split_design_text(design_text(d), "the text"));
    // The stagger and both bitmaps are set again as for the typed design, so both layouts run from
    // the same state.
    derive_stagger(loaded.style);
    loaded.grid_bitmap = Bitmap(2400, 1700, 32);
    loaded.layout_bitmap = Bitmap(2400, 1700, 32);
    const LayoutSummary again = drawlayout(loaded);
    // The round trip must reproduce the summary lines and board count exactly.
    EXPECT_EQ(again.lines, s.lines);
    EXPECT_EQ(again.boards, s.boards);
}

}  // namespace
}  // namespace plk
