#pragma once
// File > Print Scale: how Print and Export PDF draw the plan, fitted to the
// page or at 1:20, 1:50 or 1:100 over as many sheets as it needs.
class QMenu;
class QWidget;

namespace plk {

// A menu of the scales, one checked at a time, starting on `scale` (0: fit to
// page). Choosing one stores it in `scale`, which must outlive the menu.
QMenu* make_print_scale_menu(QWidget* parent, int& scale);

}  // namespace plk
