#pragma once
// Rooms on which the installer plan already fitted the floor before its row
// grid learned about wall steps (rectangles, and rooms whose steps fell on
// row edges), with the boards it took then. A plan may take fewer, never more.
#include <string>
#include <vector>

#include "plan/plan_types.h"
#include "testing/rooms.h"

namespace plk::plan::rooms {

struct FittedRoom {
    std::string name;
    Outline outline;
    Board board;
    Rules rules;
    int boards_before = 0;
};

inline std::vector<FittedRoom> fitted_rooms() {
    std::vector<FittedRoom> out;
    auto add = [&](std::string name, Outline o, int before, RowDirection d = RowDirection::X, Board b = {},
                   Rules r = {}) {
        r.direction = d;
        out.push_back({std::move(name), std::move(o), b, r, before});
    };
    const double W = 192;
    add("rect 2.5x2.0", rect(2500, 2000), 22);
    add("rect 4.0x5.0", rect(4000, 5000), 83);
    add("rect 5.0x4.0", rect(5000, 4000), 84);
    add("rect 3.3x3.7", rect(3300, 3700), 54);
    add("rect 6.0x4.5", rect(6000, 4500), 114);
    add("rect 10x10", rect(10000, 10000), 416);
    add("rect 12.5x8", rect(12500, 8000), 410);
    add("hall 20x2.5", rect(20000, 2500), 204);
    add("rect 3.0x2.0", rect(3000, 2000), 26);
    add("rect 4.0x5.0 auto", rect(4000, 5000), 83, RowDirection::Auto);
    add("rect 5.0x4.0 along y", rect(5000, 4000), 83, RowDirection::Y);
    add("rect 7.3x4.1 auto", rect(7300, 4100), 124, RowDirection::Auto);
    add("rect 2.0x1.0 board 1200x150 no kerf", rect(2000, 1000), 12, RowDirection::X, Board{1200, 150, 0});
    {
        Rules r;
        r.min_piece = 200;
        r.min_offset = 250;
        add("rect 4.4x3.9 piece 200 offset 250", rect(4400, 3900), 73, RowDirection::X, {}, r);
    }
    // Floors a whole number of rows deep (192 n + 2 x 10 mm gap), steps on
    // row edges (floor steps at 10 + 192 k).
    add("L 6.0x3.86 step at row 8", l_shape(6000, W * 20 + 20, 2500, W * 8), 79);
    add("L 9.0x5.78 step at row 12", l_shape(9000, W * 30 + 20, 4000, W * 12), 174);
    add("U 7.0x4.82 step at row 10", u_shape(7000, W * 25 + 20, 3000, W * 10), 115);
    add("U 12x7.7 step at row 20", u_shape(12000, W * 40 + 20, 4000, W * 20), 315);
    add("T 8.0x6.74 step at row 9", t_shape(8000, W * 35 + 20, W * 9 + 20, 3000), 118);
    add("T 5.0x3.86 step at row 5", t_shape(5000, W * 20 + 20, W * 5 + 20, 2000), 45);
    add("L 4.3x3.09 auto", l_shape(4300, W * 16 + 20, 1800, W * 6), 46, RowDirection::Auto);
    add("stairs 6.0x4.1 steps at rows 3, 7",
        {{0, 0}, {2000, 0}, {2000, W * 3}, {4000, W * 3}, {4000, W * 7}, {6000, W * 7}, {6000, W * 21 + 20},
         {0, W * 21 + 20}},
        84);
    add("L 5.01x4.0 along y, step at row 14", l_shape(W * 26 + 20, 4000, W * 12, 1500), 69, RowDirection::Y);
    return out;
}

}  // namespace plk::plan::rooms
