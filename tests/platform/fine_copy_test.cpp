// A bitmap's finer copy for high-resolution screens: every drawing operation
// reaches it at its own scale, covering exactly the squares of the pixels it
// covers on the bitmap, while text is drawn from a larger font with finer
// detail. The bitmap itself is drawn exactly as without the copy.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/bitmap.h"
#include "platform/dc.h"
#include "platform/region.h"

namespace plk {
namespace fine_copy_test {

// The bitmap with each pixel made a square of `s` pixels a side.
Bitmap squares_of(const Bitmap& b, int s) {
    Bitmap out(b.width() * s, b.height() * s, 32);
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x) out.set_pixel32(x, y, b.pixel32(x / s, y / s));
    return out;
}

int differing_pixels(const Bitmap& a, const Bitmap& b) {
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}

TEST(FineCopy, MadeFromThePictureAndKeptThroughCopies) {
    Bitmap b(5, 4, 32);
    b.set_pixel(1, 2, rgb(10, 20, 30));
    b.set_fine_scale(3);
    ASSERT_NE(b.fine(), nullptr);
    EXPECT_EQ(b.fine_scale(), 3);
    EXPECT_EQ(b.fine()->width(), 15);
    EXPECT_EQ(differing_pixels(*b.fine(), squares_of(b, 3)), 0);
    b.set_pixel(4, 3, kBlack);
    b.fill(rgb(1, 2, 3));
    b.set_pixel(0, 0, kBlack);
    EXPECT_EQ(differing_pixels(*b.fine(), squares_of(b, 3)), 0) << "set_pixel and fill reach it";
    const Bitmap copy = b;
    ASSERT_NE(copy.fine(), nullptr);
    EXPECT_NE(copy.fine(), b.fine()) << "a copy has its own";
    EXPECT_EQ(differing_pixels(*copy.fine(), *b.fine()), 0);
    b.set_fine_scale(1);
    EXPECT_EQ(b.fine(), nullptr);
    EXPECT_EQ(b.fine_scale(), 1);
    // Only 32-bit bitmaps, and only within the largest side.
    Bitmap indexed(4, 4, 8);
    indexed.set_fine_scale(2);
    EXPECT_EQ(indexed.fine(), nullptr);
    Bitmap wide(kMaxBitmapSide / 2 + 1, 1, 32);
    wide.set_fine_scale(2);
    EXPECT_EQ(wide.fine(), nullptr);
}

// Straight lines, rectangles, pixels, fills and copies cover on the finer
// copy exactly the squares of what they cover on the bitmap, at scales 2 and
// 3, in copy and XOR mode, with thin and wide pens. A slanted line, a
// stretched picture and a clip's edge are worked out at the finer
// resolution: they differ from the squares only next to pixels the bitmap's
// drawing changed. Drawing an XOR figure twice leaves both as they were.
TEST(FineCopy, ShapesCoverTheSquaresOfTheirPixels) {
    Bitmap picture(7, 5, 32);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x) picture.set_pixel(x, y, rgb(30 * x, 40 * y, 100));
    struct Case {
        const char* name;
        std::function<void(Dc&)> draw;
        bool exact;  // the finer copy is the squares of the bitmap
    };
    const Region clip({{3, 2}, {30, 4}, {25, 28}, {5, 20}});
    const Case cases[] = {
        {"thin lines every way", [](Dc& dc) {
             dc.line(2, 3, 30, 3);
             dc.line(30, 5, 2, 5);
             dc.line(4, 2, 4, 27);
             dc.line(3, 4, 29, 17);
             dc.line(28, 26, 6, 9);
             dc.line(10, 2, 13, 28);
         },
         false},
        {"straight lines", [](Dc& dc) {
             dc.line(2, 3, 30, 3);
             dc.line(30, 5, 2, 5);
             dc.line(4, 2, 4, 27);
             dc.line(9, 27, 9, 2);
         },
         true},
        {"an XOR polyline's corners", [](Dc& dc) {
             dc.set_mix(MixMode::XorPen);
             dc.select_pen(Pen{rgb(255, 0, 255), 1});
             dc.line(3, 3, 20, 3);
             dc.line(20, 3, 20, 15);
             dc.line(20, 15, 5, 15);
             dc.line(5, 15, 5, 3);
             dc.line(5, 3, 3, 3);
         },
         true},
        {"wide pens", [](Dc& dc) {
             dc.select_pen(Pen{rgb(200, 0, 0), 2});
             dc.line(2, 3, 28, 3);
             dc.line(27, 5, 27, 25);
             dc.select_pen(Pen{rgb(0, 0, 200), 3});
             dc.line(25, 20, 5, 20);
             dc.rectangle_outline(8, 8, 18, 14);
         },
         true},
        {"slanted wide pens", [](Dc& dc) {
             dc.select_pen(Pen{rgb(200, 0, 0), 2});
             dc.line(2, 3, 28, 11);
             dc.select_pen(Pen{rgb(0, 0, 200), 3});
             dc.line(5, 25, 25, 20);
         },
         false},
        {"rectangles, pixels, fills", [](Dc& dc) {
             dc.rectangle_outline(2, 2, 12, 9);
             dc.set_pixel(15, 15, rgb(0, 150, 0));
             dc.pat_blt(20, 18, 6, 5, Dc::PatOp::Blackness);
         },
         true},
        {"a copied bitmap", [&](Dc& dc) {
             dc.bit_blt(4, 6, 7, 5, picture, 0, 0);
             dc.bit_blt(20, 20, 5, 4, picture, 2, 1);
         },
         true},
        {"a stretched bitmap", [&](Dc& dc) { dc.stretch_blt(14, 4, 14, 10, picture, 1, 1, 5, 3); }, false},
        {"clipped", [&](Dc& dc) {
             dc.set_clip(&clip);
             dc.select_pen(Pen{rgb(200, 0, 0), 2});
             dc.line(0, 0, 31, 29);
             dc.pat_blt(0, 10, 32, 3, Dc::PatOp::Blackness);
         },
         false},
        {"XOR", [](Dc& dc) {
             dc.set_mix(MixMode::XorPen);
             dc.select_pen(Pen{rgb(255, 255, 255), 1});
             dc.line(2, 2, 29, 2);
             dc.rectangle_outline(5, 5, 20, 20);
         },
         true},
    };
    for (const int scale : {2, 3}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(scale));
            Bitmap plain(32, 30, 32), fine(32, 30, 32);
            fine.set_fine_scale(scale);
            {
                Dc a(plain), b(fine);
                c.draw(a);
                c.draw(b);
            }
            EXPECT_EQ(plain.bits(), fine.bits()) << "the bitmap is drawn as without the finer copy";
            const Bitmap squares = squares_of(fine, scale);
            if (c.exact) {
                EXPECT_EQ(differing_pixels(*fine.fine(), squares), 0);
                continue;
            }
            // Elsewhere only beside what the drawing changed on the bitmap.
            int apart = 0;
            for (int y = 0; y < squares.height(); ++y)
                for (int x = 0; x < squares.width(); ++x) {
                    if (fine.fine()->pixel(x, y) == squares.pixel(x, y)) continue;
                    bool near = false;
                    for (int dy = -1; dy <= 1; ++dy)
                        for (int dx = -1; dx <= 1; ++dx)
                            near = near || (fine.contains(x / scale + dx, y / scale + dy) &&
                                            fine.pixel(x / scale + dx, y / scale + dy) != kWhite);
                    apart += !near;
                }
            EXPECT_EQ(apart, 0);
        }
        // XOR twice restores both.
        Bitmap b(32, 30, 32);
        b.set_fine_scale(scale);
        const Bitmap before = b;
        {
            Dc dc(b);
            dc.set_mix(MixMode::XorPen);
            dc.select_pen(Pen{rgb(255, 0, 255), 1});
            for (int i = 0; i < 2; ++i) {
                dc.line(2, 2, 29, 21);
                dc.line(29, 21, 3, 25);
                dc.rectangle_outline(5, 5, 20, 20);
            }
        }
        EXPECT_EQ(differing_pixels(b, before), 0);
        EXPECT_EQ(differing_pixels(*b.fine(), *before.fine()), 0);
    }
}

// Text on the finer copy is the same text drawn with a font `scale` times
// the height: it has detail inside the squares (edges that a square of one
// colour cannot have), sits where the bitmap's text sits, and the bitmap's
// own text is unchanged.
TEST(FineCopy, TextAtTheFinerResolution) {
    for (const int scale : {2, 3}) {
        SCOPED_TRACE(scale);
        Bitmap plain(120, 30, 32), fine(120, 30, 32);
        fine.set_fine_scale(scale);
        for (Bitmap* b : {&plain, &fine}) {
            Dc dc(*b);
            dc.select_font(Font{"Arial", 16, 400, false});
            dc.set_bk_mode(BkMode::Transparent);
            dc.set_text_align(TextAlign::CenterBaseline);
            dc.text_out(60, 20, "12' 6 1/2\"");
        }
        EXPECT_EQ(plain.bits(), fine.bits());
        // The same text drawn straight on a bitmap of the finer size.
        Bitmap direct(120 * scale, 30 * scale, 32);
        {
            Dc dc(direct);
            dc.select_font(Font{"Arial", 16 * scale, 400, false});
            dc.set_bk_mode(BkMode::Transparent);
            dc.set_text_align(TextAlign::CenterBaseline);
            dc.text_out(60 * scale, 20 * scale, "12' 6 1/2\"");
        }
        EXPECT_EQ(fine.fine()->bits(), direct.bits());
        int mixed_squares = 0;
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 120; ++x) {
                const Color first = fine.fine()->pixel(x * scale, y * scale);
                bool mixed = false;
                for (int dy = 0; dy < scale; ++dy)
                    for (int dx = 0; dx < scale; ++dx) mixed = mixed || fine.fine()->pixel(x * scale + dx, y * scale + dy) != first;
                mixed_squares += mixed;
            }
        EXPECT_GT(mixed_squares, 20) << "glyph edges inside the squares";
        EXPECT_LT(differing_pixels(*fine.fine(), squares_of(plain, scale)),
                  fine.fine()->width() * fine.fine()->height() / 10)
            << "in the same place";
    }
}

}  // namespace fine_copy_test
}  // namespace plk
