#pragma once
// The printed site plan: the floor drawn as vector graphics from the pieces in
// millimetres, with the outline, every piece's number, the rips, the notches
// and the cut lengths dimensioned. Fitted to the page, or at 1:N over as many
// overlapping sheets as it needs with a key page showing the sheets.
#include <QPointF>
#include <QRectF>
#include <QString>
#include <string>

#include "app/layout_report.h"

class QPainter;
class QPagedPaintDevice;

namespace plk {

// Piece numbers are at least this high on paper (capital height, mm).
inline constexpr double kPieceNumberMm = 3.0;
// The least margin around everything printed, mm from the paper's edge.
inline constexpr double kLeastMarginMm = 10.0;
// Neighbouring sheets of a tiled plan share this much paper, mm.
inline constexpr double kSheetOverlapMm = 10.0;

// The scale bar, with its label, under a plan drawn `k` device units per
// floor millimetre, its top-left at `origin`, at most `max_width` long.
// Returns the height it takes.
double paint_scale_bar(QPainter& p, const QPointF& origin, double max_width, double k, int unit_system);

// Whether the report has a floor to draw as a site plan (an outline or pieces).
bool has_site_plan(const LayoutReport& r);

// Paints the first page (title, the plan or, when it is tiled, the key to its
// sheets, the scale bar, the estimate lines) inside `page` on the device's
// current page, then each sheet of a tiled plan on a page of its own. Throws
// AppError when a page cannot be started or the plan would need too many
// sheets at its scale.
void paint_site_plan(QPainter& p, QPagedPaintDevice& device, const QRectF& page, const LayoutReport& r);

}  // namespace plk
