// The fitter's words for each piece's cut, on worked pieces.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "plan/cut_words.h"

namespace plk::plan {
namespace {

// A piece along x from (x0, 0), `length` long and `width` wide, with a shape
// when given.
Piece along_x(double x0, double length, double width, std::vector<Pt> shape = {}) {
    Piece p;
    p.x0 = x0;
    p.x1 = x0 + length;
    p.y0 = 0;
    p.y1 = width;
    p.length = length;
    p.width = width;
    p.shape = std::move(shape);
    return p;
}

std::string whole_inches(double mm) { return std::to_string(std::lround(mm / 25.4)) + "\""; }

TEST(CutWords, WorkedPieces) {
    const Board board{1285, 192, 3};
    const double t30 = 192 * std::tan(std::acos(-1.0) / 6);  // a 30 degree cut across 192 mm
    struct Row {
        const char* name;
        Piece piece;
        std::string words;
    };
    Piece down;  // along y, 812 long, notched 40 x 300 at its bottom end
    down.x0 = 0;
    down.x1 = 192;
    down.y0 = 0;
    down.y1 = 812;
    down.length = 812;
    down.width = 192;
    down.shape = {{0, 0}, {192, 0}, {192, 512}, {152, 512}, {152, 812}, {0, 812}};
    // An angle-cut end piece as a plan lays it: its shape's square end a
    // few hundredths of a millimetre inside the rectangle, its length along
    // the row a few hundredths over the rectangle's own extent.
    Piece slant_end = along_x(0, 511.0, 192, {{0.02, 0}, {386.8, 0}, {511.0, 192}, {0.02, 192}});
    slant_end.length = 511.06;
    const Row rows[] = {
        {"whole board", along_x(10, 1285, 192), "whole board"},
        {"crosscut", along_x(10, 812, 192), "cut to 812 mm"},
        {"rip", along_x(10, 1285, 137), "rip to 137 mm"},
        {"crosscut and rip", along_x(10, 812, 137.4), "cut to 812 mm, rip to 137.4 mm"},
        {"notch at the right end",
         along_x(100, 1285, 192, {{100, 0}, {224, 0}, {224, 158}, {1385, 158}, {1385, 192}, {100, 192}}),
         "notch 158 × 1161 mm at the right end"},
        {"notch at the left end of a cut piece",
         along_x(0, 812, 192, {{0, 0}, {812, 0}, {812, 192}, {300, 192}, {300, 150}, {0, 150}}),
         "cut to 812 mm, notch 42 × 300 mm at the left end"},
        {"notch between the ends",
         along_x(0, 1285, 192, {{0, 0}, {400, 0}, {400, 40}, {600, 40}, {600, 0}, {1285, 0}, {1285, 192}, {0, 192}}),
         "notch 40 × 200 mm, 400 mm from the left end"},
        {"angle cut 45", along_x(0, 812, 192, {{0, 0}, {812, 0}, {620, 192}, {0, 192}}),
         "angle cut 45°, long edge 812 mm"},
        {"angle cut 30, ripped", along_x(0, 812, 150, {{0, 0}, {812, 0}, {812 - t30 * 150 / 192, 150}, {0, 150}}),
         "angle cut 30°, long edge 812 mm, rip to 150 mm"},
        {"angle cuts at both ends", along_x(0, 900, 192, {{0, 0}, {900, 0}, {900 - 192, 192}, {t30, 192}}),
         "angle cuts 45° and 30°, long edge 900 mm"},
        {"along y: ends are top and bottom", down, "cut to 812 mm, notch 40 × 300 mm at the bottom end"},
        {"angle cut a rounding off its rectangle", slant_end, "angle cut 33°, long edge 511.1 mm"},
    };
    for (const Row& r : rows) EXPECT_EQ(cut_words(r.piece, board), r.words) << r.name;

    // Inches: the unit once after the two sizes.
    EXPECT_EQ(cut_words(rows[4].piece, board, whole_inches), "notch 6 × 46\" at the right end");
}

}  // namespace
}  // namespace plk::plan
