#pragma once
// The board assignment: lays the chosen pieces of every run from wall to
// wall, gives each piece a board (a whole board alone, end pieces paired with
// start pieces as the search counted them, one-piece runs best fit into what
// is left), numbers boards and pieces in laying order and names the offcuts.
#include <vector>

#include "plan/plan_types.h"
#include "plan/row_grid.h"

namespace plk::plan::detail {

struct AssignedBoards {
    std::vector<Piece> pieces;
    std::vector<Row> rows;
    int boards = 0;
};

// `choice` holds one choice per run of `grid` (ignored for one-piece runs).
// With swap_xy the pieces' rectangles are given back with x and y swapped,
// for a grid built on the swapped outline.
AssignedBoards assign_boards(const RowGrid& grid, const std::vector<Choice>& choice, const Board& board,
                             bool swap_xy);

}  // namespace plk::plan::detail
