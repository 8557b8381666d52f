#pragma once
// The installer plan's vocabulary, shared by the engine, the rule checker,
// the cut list and their users: outline points, laying rules, the board, the
// laid pieces and rows, and a plan's result. Plain C++; all lengths are
// millimetres.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace plk::plan {

struct Pt {
    double x = 0;
    double y = 0;
};

enum class RowDirection { X, Y, Auto };

// The laying rules of one design; the defaults are the usual carton figures.
struct Rules {
    double gap = 10;          // expansion gap at every wall
    double min_piece = 300;   // shortest piece, unless a whole run is shorter
    double min_offset = 300;  // end joints of touching rows at least this far apart
    double min_rip = 50;      // narrowest first and last row
    RowDirection direction = RowDirection::X;
    double spare_percent = 0;  // added to the boards to buy, shown apart
};

struct Board {
    double length = 1285;
    double width = 192;
    double kerf = 3;  // per saw cut; 0 when the design ignores the saw cut
};

// Turns a length into the user's text for messages ("300 mm", "12\"").
using LengthFormat = std::function<std::string(double mm)>;
// Millimetres with up to one decimal ("300 mm", "12.5 mm").
std::string format_mm(double mm);

// A hole drilled through a piece for a pipe: its centre, in the pieces'
// frame, and its diameter.
struct Hole {
    double x = 0, y = 0;
    double d = 0;
};

// An opening in a wall that the floor runs on into: wall `wall` of the
// outline (from 0: outline[wall] to the next corner), the opening `offset`
// along it from outline[wall], `width` wide and `depth` deep outwards, with a
// jamb `undercut` on each side.
struct FloorDoorway {
    std::size_t wall = 0;
    double offset = 0;
    double width = 0;
    double depth = 0;
    double undercut = 0;
};

// A pipe through the floor: its centre and diameter.
struct FloorPipe {
    double x = 0, y = 0;
    double diameter = 0;
};

// What stands in a room besides its walls, in the outline's frame:
// obstacles (closed polygons where no floor is laid, kept the gap clear of),
// doorways the floor runs on into, and pipes whose piece is drilled with a
// hole of the diameter and the gap on each side.
struct FloorFeatures {
    std::vector<std::vector<Pt>> obstacles;
    std::vector<FloorDoorway> doorways;
    std::vector<FloorPipe> pipes;
    bool empty() const { return obstacles.empty() && doorways.empty() && pipes.empty(); }
};

// One laid piece. The rectangle is in millimetres relative to the outline's
// bounding-box top-left corner, x to the right, y down: the bounding box of
// the floor the piece covers. A piece that does not fill it (notched at a
// wall step, angle cut at a slanted wall) gives that floor as its shape.
struct Piece {
    int number = 0;  // laying order, 1 = first
    int row = 0;     // 1 = first row laid
    int board = 0;   // 1..boards
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    double length = 0;  // taken from its board, along the row
    double width = 0;   // taken from its board, across the row (less than the board's when ripped)
    std::string from;   // "new", or the tag of the offcut it is cut from
    std::string offcut; // tag of the offcut this cut leaves for a later piece, or empty
    // Empty when the piece covers its whole rectangle; else its floor outline
    // in the same frame, one simple polygon, vertices in order around it.
    std::vector<Pt> shape;
    // Holes drilled for pipes that reach the piece (a hole on its edge is
    // drilled with the piece beside it in place).
    std::vector<Hole> holes;
};

struct Row {
    int number = 0;
    double from = 0, to = 0;  // across the rows, outline bounding-box coordinates
    std::vector<int> pieces;  // piece numbers in laying order
};

struct PlanResult {
    RowDirection direction = RowDirection::X;  // X or Y, never Auto
    std::vector<Row> rows;
    std::vector<Piece> pieces;
    int boards = 0;
    // No plan on the row grids this one weighed takes fewer boards (on a
    // floor with features, when this plan keeps the rip rule: no plan there
    // that keeps it).
    int bound = 0;
    int spare = 0;                      // ceil(boards * spare% / 100), shown apart
    double floor_area = 0;              // mm^2 of the gap-shrunk floor
    std::vector<std::string> warnings;  // rule warnings, lengths in millimetres
};

}  // namespace plk::plan
