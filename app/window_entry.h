#pragma once
// The entry points of the window library (libquartel_window.so): the window
// and the PDF writer, the parts of quartel that need Qt. quartel loads the
// library only when a run needs one of them, so the headless layout starts
// without Qt.
#include <cstdint>
#include <vector>

#include "app/layout_report.h"

// Their names as looked up in the library.
#define PLK_WINDOW_LIBRARY "libquartel_window.so"
#define PLK_WINDOW_MAIN "plk_window_main"
#define PLK_PDF_REPORT "plk_pdf_report"

extern "C" {

// Opens the window (with the design named in argv, if any) and runs it to the
// end. Returns the exit status.
int plk_window_main(int argc, char** argv);

// The report as the bytes of a PDF file, in `out`. Throws AppError.
void plk_pdf_report(const plk::LayoutReport& report, std::vector<std::uint8_t>& out);

}

using PlkWindowMain = int (*)(int, char**);
using PlkPdfReport = void (*)(const plk::LayoutReport&, std::vector<std::uint8_t>&);
