#pragma once
// The command-line side of quartel: --version, --help and the headless
// layout (--layout DESIGN.pk1 ...).

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/layout_report.h"

namespace plk {

// The report of a headless layout as the bytes of a PDF file (--pdf PATH);
// throws AppError. Only the window build can paint one, so it supplies this.
using PdfExport = std::function<std::vector<std::uint8_t>(const LayoutReport& report)>;

// Handles the arguments that need no window. Returns the exit status, or -1
// when the arguments are for the window (no option, or a design file name).
int run_cli(int argc, char** argv, const PdfExport& make_pdf = {});

}  // namespace plk
