#pragma once
// The printed site plan: the floor drawn as vector graphics from the pieces in
// millimetres, with the outline, every piece's number, the rips, the notches
// and the cut lengths dimensioned. Fitted to the page, or at 1:N over as many
// overlapping sheets as it needs with a key page showing the sheets.
#include <QPointF>
#include <QRectF>
#include <QString>
#include <string>
#include <vector>

#include "app/layout_report.h"

class QPainter;
class QPagedPaintDevice;
class QPaintDevice;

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

// Where the piece numbers go on a plan drawn `k` device units per floor
// millimetre (`dpmm` device units per paper millimetre), in device units
// from the floor's (0, 0). A number sits at its piece's centre when its
// figures fit inside the piece clear of every other number; otherwise it goes
// to the nearest free place beside the piece with a leader to the piece's
// centre. No two numbers' boxes (the figures' width and capital height with
// a little white ground round them) ever overlap, nor a number and a cut
// edge's figure. A number with no free place within reach of its piece is
// left out and counted; with `stop_at_unplaced` the layout stops there.
struct NumberPlace {
    QPointF centre;  // the figures' centre
    QRectF box;      // the figures and their white ground, clear of every other number
    QPointF anchor;  // the piece's centre, where a leader ends
    bool placed = false;
    bool leader = false;
};
struct NumberLayout {
    std::vector<NumberPlace> places;  // one per piece, in the report's order
    int leaders = 0;
    int unplaced = 0;
    bool complete() const { return unplaced == 0; }
    // Few enough leaders for the plan to read as a plan (at most one number in
    // ten, or three), and every number placed.
    bool readable() const;
};
NumberLayout place_piece_numbers(const LayoutReport& r, double k, double dpmm, QPaintDevice* device,
                                 bool stop_at_unplaced = true);

// Whether the report has a floor to draw as a site plan (an outline or pieces).
bool has_site_plan(const LayoutReport& r);

// Paints the first page (title, the plan or, when it is tiled, the key to its
// sheets, the scale bar, the estimate lines) inside `page` on the device's
// current page, then each sheet of a tiled plan on a page of its own. Fitted
// to the page, a plan whose numbers are not readable there (see
// NumberLayout::readable) goes over sheets at the smallest of 1:100, 1:50 and
// 1:20 where they are. At a chosen scale a number with no room is left out
// and the page says how many. Throws AppError when a page cannot be started,
// the plan would need too many sheets at its scale, or fitted to the page no
// offered scale has room for every number.
void paint_site_plan(QPainter& p, QPagedPaintDevice& device, const QRectF& page, const LayoutReport& r);

}  // namespace plk
