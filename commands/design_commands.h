#pragma once
// The design commands' plain parts: the unit system, the view of a design
// that is not being laid out, and the redraw that follows a command. The
// main window adds its menus and marks; the tests call the same code. New and
// Open are in commands/file_commands.h.
#include "design/design_state.h"
#include "editor/view_host.h"

namespace plk {

// Sets the unit system (kEnglish, kMetric) and redraws the view with its
// dimensions in the new units.
void set_units(DesignState& d, ViewHost& host, UnitSystem system);

// The view repainted and its dimensions drawn over it, under the hourglass.
void redraw_with_dimensions(DesignState& d, ViewHost& host);

// The view of a design that is not being laid out: the grid, the outline and
// its dimensions, or, while a chain is drawn, its walls with their lengths
// over the canvas (as undo brings a chain back).
void show_design_view(DesignState& d, ViewHost& host);

}  // namespace plk
