#pragma once
// The classic plan's cut list and rule warnings, from the pieces its walk laid.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "design/design_state.h"
#include "design/stagger.h"
#include "layout/board_walk.h"
#include "plan/piece_shape.h"
#include "plan/plan_types.h"

namespace plk {

// The classic cut list: the walk's decisions carried out in real millimetres.
struct ClassicCutList {
    std::vector<plan::Piece> pieces;
    // Each piece's cell in the walk's grid (row, place in the row), as WalkPiece gives them.
    std::vector<std::pair<int, int>> cells;
    int drawing_boards = 0;  // the walk's count: the plan's Boards figure
    int boards = 0;          // the distinct boards the pieces are cut from
    int more_boards = 0;     // boards numbered beyond the drawing's count
    // The pieces that take those boards (numbers), by why the walk's decision
    // could not be carried out:
    std::vector<int> short_offcut;  // the offcut the drawing cuts it from is too short,
    double short_min = 0, short_max = 0;  // by this much (mm)
    std::vector<int> bare;   // it lies on floor the drawing leaves bare
    std::vector<int> split;  // a wall parts its cell's floor and the parts do not fit on one board
};

// The walk's grid laid exactly on the room, in millimetres from the
// outline's bounding-box top-left (x right, y down): row k runs from k board
// widths below the top wall, its joint 0 is the right-hand wall and joint k
// lies joint(row, k) left of it; cell k runs from joint k + 1 to joint k.
// A room with obstacles or doorways is laid on its floor (the outline with
// the openings, less the obstacles): its top and right-hand edge are the
// floor's, which a doorway may carry past the outline's box.
class ClassicGrid {
public:
    explicit ClassicGrid(const DesignState& d);
    bool valid() const;  // an outline and a board to lay
    double joint(int row, int k) const;
    // Whether the cell holds a part of the floor the cut list lays a piece on.
    bool has_floor(int row, int k);
    // The floor in the cell as the cut list lays it, one outline a piece in
    // laying order (a piece that fills its rectangle gives its four corners).
    std::vector<plan::Polygon> cell_parts(int row, int k);
    // The cell (place in the row) whose joints enclose a piece of the row
    // ending at x1 (mm from the left of the outline's box).
    int cell_of(int row, double x1) const;
    const plan::FloorShape& floor();  // worked out when first asked for

    std::vector<plan::Pt> outline;
    // The floor's boundaries: the outline alone, or the floor's rings (holes
    // running the other way round) for a room with obstacles or doorways.
    std::vector<plan::Polygon> walls;
    double L = 0, B = 0, kerf = 0;  // the board
    double W = 0, H = 0;            // the floor's right and bottom edges
    double X0 = 0, Y0 = 0;          // its left and top edges (0 but for a doorway)

private:
    // Each row's first joint after the first row's: the stagger repeats every
    // row, every second or every third row, so six rows hold its cycle.
    double first_joint_[6] = {};
    std::unique_ptr<plan::FloorShape> floor_;
};

// The pieces of the classic drawing in millimetres, from the outline's
// bounding-box top-left (x right, y down). The walk's grid is laid exactly:
// row k from k board widths below the top wall (the last row ripped to what
// is left), its joints whole boards apart from the stagger's first joint at
// the right-hand wall. A piece is the floor in its cell, or one part of it
// where a wall parts it: its rectangle is that floor's bounding box and, where
// the floor does not fill it (a wall step, a slanted wall), `shape` is its
// outline. A part narrower or shorter than 0.05 mm, which the list would show
// as 0.0 mm, is left out.
//
// Pieces are numbered in laying order; `board` is the number the drawing
// gives the board ("#n"); a piece cut from a leftover takes the board that
// left it and a cell's further parts their cell's board, when they fit on it
// with the saw cut. Where the walk's pixel decision cannot be carried out
// that way, or the drawing lays nothing on floor that is there, the piece
// gets a board of its own: first one the drawing counts but has no floor for,
// then new ones numbered after the drawing's count. Offcut tags are the
// drawing's where a piece is cut from the offcut the drawing names, further
// ones follow the drawing's last tag; a tag is given only where a later piece
// is cut from that offcut. `walk_boards` is the walk's count.
ClassicCutList classic_cut_list(const DesignState& d, const std::vector<WalkPiece>& log, int walk_boards);

// The drawing's labels of the pieces in the given cells (the walk's row and
// place in the row), written as the walk writes its own, from the list's
// boards and offcuts: "#12 Len: 500mm (h)" for the first piece of a board
// with the offcut it leaves, "Len: 335mm (h, P)" for a piece cut from offcut
// h that leaves P. The last piece of a cell on its first board shows the
// offcut the walk leaves there even when no later piece uses it, as the
// drawing does elsewhere. A piece too short to label (the walk's limit) has
// none. Pairs of the piece's index in the list and its label.
std::vector<std::pair<std::size_t, std::string>> cell_piece_labels(const DesignState& d, const ClassicCutList& list,
                                                                   const std::vector<WalkPiece>& log,
                                                                   const std::vector<std::pair<int, int>>& cells);

// "the cut list needs 2 more boards than the drawing: offcuts 0.4 mm too
// short to cut pieces #12, #40 from", or empty when it needs none.
std::string more_boards_warning(const ClassicCutList& list, const plan::LengthFormat& fmt);

// What the classic plan breaks of the rules: the boards its cut list needs
// beyond the drawing's, an expansion gap it does not leave, then check_rules
// of its pieces (rows along x).
std::vector<std::string> classic_warnings(const ClassicCutList& list, const plan::Rules& rules,
                                          const plan::LengthFormat& fmt);

}  // namespace plk
