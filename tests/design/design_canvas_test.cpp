// The canvases sized from the canvas picture: in full for the window, by size
// alone for the headless run.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "design/design_canvas.h"
#include "design/design_state.h"
#include "platform/bmp.h"
#include "platform/error.h"
#include "tests/platform/scratch_dir.h"

namespace plk {
namespace {

// A 1-bit picture of w x h pixels; `claimed_width`, when given, is written
// into its header instead (a picture asking for more than it holds).
std::string picture(const testing::ScratchDir& dir, int w, int h, int claimed_width = 0) {
    const std::string path = dir.file("quartel.dll");
    std::vector<std::uint8_t> bytes = encode_bmp(Bitmap(w, h, 1));
    if (claimed_width > 0)
        for (int i = 0; i < 4; ++i) bytes[18 + i] = static_cast<std::uint8_t>(claimed_width >> (8 * i));
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
    return path;
}

// Both loaders give the canvas the same size, the default when the picture
// cannot be read or asks too much, and then throw; the size alone makes no
// grid canvas and a 1-bit layout canvas.
TEST(DesignCanvas, SizeAloneMatchesTheFullCanvases) {
    testing::ScratchDir dir;
    const struct {
        const char* what;
        int w, h, claimed;
        int want_w, want_h;
        bool throws;
    } cases[] = {
        {"a picture", 3000, 2000, 0, 3000, 2000, false},
        {"a small picture", 40, 30, 0, 40, 30, false},
        {"a picture wider than allowed", 8, 8, kMaxCanvasSide + 1, kDefaultCanvasWidth, kDefaultCanvasHeight, true},
        {"no picture", 0, 0, 0, kDefaultCanvasWidth, kDefaultCanvasHeight, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = c.w > 0 ? picture(dir, c.w, c.h, c.claimed) : dir.file("missing.dll");
        DesignState full, sized;
        bool full_threw = false, sized_threw = false;
        try {
            load_canvas(full, path);
        } catch (const AppError&) {
            full_threw = true;
        }
        try {
            load_canvas_size(sized, path);
        } catch (const AppError&) {
            sized_threw = true;
        }
        EXPECT_EQ(full_threw, c.throws);
        EXPECT_EQ(sized_threw, c.throws);
        EXPECT_EQ(full.layout_bitmap.width(), c.want_w);
        EXPECT_EQ(full.layout_bitmap.height(), c.want_h);
        EXPECT_EQ(sized.layout_bitmap.width(), c.want_w);
        EXPECT_EQ(sized.layout_bitmap.height(), c.want_h);
        EXPECT_EQ(sized.layout_bitmap.bpp(), 1);
        EXPECT_TRUE(sized.grid_bitmap.empty());
        EXPECT_EQ(full.grid_bitmap.width(), c.want_w);
        EXPECT_EQ(full.layout_bitmap.bpp(), 32);
    }
}

}  // namespace
}  // namespace plk
