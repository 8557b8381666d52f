#pragma once
// The board texture of the design view, inside the outline on layout_bitmap:
// the chosen wood sample row by row with the layout's stagger (the classic
// plan), or on each piece of the installer plan.
#include <string>

#include "design/design_state.h"
#include "design/sample_sheet.h"
#include "plan/installer_plan.h"
#include "platform/color.h"

namespace plk {

// Fills the outline on layout_bitmap with the board texture. Does nothing
// when segment_count < 1. Throws AppError naming the file when the sample
// sheet or the tile cannot be read, and for an outline of more than 100 walls.
void fillboards(DesignState& d, const std::string& sheet_path = "lcolours.qvp",
                const std::string& tile_path = "lcolorT.qvp");

// One board of the texture: the chosen sample cell copied onto the tile
// picture, with a dark joint along its top and left edge. Throws AppError
// naming the file when a picture cannot be read.
Bitmap board_tile(const DesignState& d, const std::string& sheet_path, const std::string& tile_path);

// The textured design view of an installer plan: each piece's rectangle
// filled with its share of the board texture (turned for rows along y),
// clipped to the outline. Throws AppError naming the file when the sample
// sheet or tile cannot be read.
void fill_plan_boards(DesignState& d, const plan::PlanResult& plan, const std::string& sheet_path = "lcolours.qvp",
                      const std::string& tile_path = "lcolorT.qvp");

}  // namespace plk
