#pragma once
// The design commands' plain parts: New, Open, the unit system, and the
// redraw that follows them. The main window adds its menus, caption, memo and
// tabs; the headless command, the tests and the benchmark call the same code.
#include <functional>
#include <string>

#include "design/design_state.h"
#include "editor/view_host.h"

namespace plk {

// Opens the design file at `path`: empties the outline, reads the file (a
// failure there changes nothing more), names the design after the file
// (file_name_part) and calls `named` (the window's caption), applies the
// lines, sets edit_mode 2 and closes the outline. Throws AppError; after a
// failure while applying, the values read so far stay, edit_mode is not set
// and the outline is not closed.
void open_design(DesignState& d, const std::string& path, const std::function<void()>& named = {});

// The design part of New: the defaults, no chain being drawn, no file name,
// grid_bitmap reloaded from "quartel.dll" (at least min_width x min_height)
// with the grid drawn, and the grid to be shown again. When the picture
// cannot be read the canvas keeps its size, everything else is still done,
// and then AppError is thrown with the picture's error.
void new_design(DesignState& d, int min_width, int min_height);

// Sets the unit system (kEnglish, kMetric) and redraws the view with its
// dimensions in the new units.
void set_units(DesignState& d, ViewHost& host, UnitSystem system);

// The view repainted and its dimensions drawn over it, under the hourglass.
void redraw_with_dimensions(DesignState& d, ViewHost& host);

}  // namespace plk
