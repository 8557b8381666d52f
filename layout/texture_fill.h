#pragma once
// The board texture of the design view, inside the outline on layout_bitmap:
// the chosen wood sample on each piece of either plan, placed where its cut
// list lays it.
#include <string>
#include <vector>

#include "design/design_state.h"
#include "design/sample_sheet.h"
#include "plan/installer_plan.h"
#include "platform/color.h"

namespace plk {

// Fills the outline on layout_bitmap with the board texture: a board tile
// on every cell of the classic plan's grid (rows a board wide from the top
// wall, joints a board apart from the stagger's first joint at the right-hand
// wall, in millimetres as the classic cut list lays them), clipped to the
// outline. Does nothing when segment_count < 1. Throws AppError naming the
// file when the sample sheet or the tile cannot be read, and for an outline
// of more than 100 walls.
void fillboards(DesignState& d, const std::string& sheet_path = "lcolours.qvp",
                const std::string& tile_path = "lcolorT.qvp");

// One board of the texture: the chosen sample cell copied onto the tile
// picture, with a dark joint along its top and left edge. Throws AppError
// naming the file when a picture cannot be read.
Bitmap board_tile(const DesignState& d, const std::string& sheet_path, const std::string& tile_path);

// The textured design view of the classic plan: each piece of its cut list
// shows the board tile of its grid cell (as fillboards lays it) on the
// piece's rectangle, or on its shape where it is notched or angle-cut.
// Throws AppError naming the file when the sample sheet or tile cannot be read.
void fill_classic_boards(DesignState& d, const std::vector<plan::Piece>& pieces,
                         const std::string& sheet_path = "lcolours.qvp", const std::string& tile_path = "lcolorT.qvp");

// The textured design view of an installer plan: each piece's rectangle
// filled with its share of the board texture (turned for rows along y),
// clipped to the outline. Throws AppError naming the file when the sample
// sheet or tile cannot be read.
void fill_plan_boards(DesignState& d, const plan::PlanResult& plan, const std::string& sheet_path = "lcolours.qvp",
                      const std::string& tile_path = "lcolorT.qvp");

}  // namespace plk
