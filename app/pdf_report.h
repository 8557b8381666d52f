#pragma once
// The printed layout. Page 1: the design's name, the site plan (app/site_plan.h)
// with a scale bar under it, and the five estimate lines; a report without
// an outline or pieces shows its numbered board drawing instead. A plan
// tiled at a scale follows on sheets of its own. Then the cut list as a
// table, grouped by row. Nothing is painted within 10 mm of the paper's
// edge. The same painting serves Print (a QPrinter) and Export PDF and --pdf
// (a QPdfWriter).
#include <QFont>
#include <QPageSize>
#include <QRect>
#include <QString>
#include <cstdint>
#include <string>
#include <vector>

#include "app/layout_report.h"

class QPagedPaintDevice;

namespace plk {

// The report's typeface (DejaVu Sans) at `points`, for every page.
QFont report_font(double points, bool bold = false);

// Paints every page of the report on `device`, starting on its current page.
// Throws AppError when the device cannot be painted on.
void paint_layout_report(QPagedPaintDevice& device, const LayoutReport& report);

// The report as the bytes of a PDF file. Throws AppError when it cannot be painted.
std::vector<std::uint8_t> pdf_report_bytes(const LayoutReport& report);

// Writes the report as a PDF file at `path` through a temporary file, so an
// existing file survives a failed write (write_file_atomic). Throws AppError:
// "<path> is not a regular file", "Cannot create file <path>".
void write_pdf_report(const std::string& path, const LayoutReport& report);

// A length of the cut list: millimetres with up to one decimal ("1285 mm"),
// or feet, inches and sixteenths in lowest terms (4' 2 9/16", 11 3/4").
QString cut_length_text(double mm, int unit_system);

// Letter for English designs, A4 for metric ones.
QPageSize report_page_size(int unit_system);

// The part of the drawing that holds anything but white (an empty rectangle
// for an all-white or empty drawing).
QRect drawn_area(const Bitmap& drawing);

// The scale bar: the longest of 1, 2 or 5 times a power of ten feet (English)
// or metres (metric) that is at most `max_feet` long, with its label
// ("5 ft", "2 m"). Never shorter than 1/100 ft or 1 cm.
struct ScaleBar {
    double feet = 0;
    std::string label;
};
ScaleBar scale_bar_for(double max_feet, int unit_system);

}  // namespace plk
