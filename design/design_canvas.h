#pragma once
// The design canvas: grid_bitmap and layout_bitmap, sized from the picture
// file "quartel.dll" in the working directory.
#include <cstdint>
#include <string>

#include "design/design_state.h"

namespace plk {

// Canvas used when the picture file is missing or unreadable.
constexpr int kDefaultCanvasWidth = 2400;
constexpr int kDefaultCanvasHeight = 1700;
// The largest canvas a picture may ask for: two canvases of 32 bits a pixel
// are made at its size, 256 MB each at this limit (the default canvas is
// about 4 million pixels).
constexpr int kMaxCanvasSide = 16384;
constexpr std::int64_t kMaxCanvasPixels = 64'000'000;

// Creates both canvases (32 bits per pixel, white) at the size of the picture
// in `path`, at least min_width x min_height. Only the picture's headers are
// read. When the picture cannot be read, or asks for a canvas beyond
// kMaxCanvasSide or kMaxCanvasPixels, both are made at the default size all
// the same, and then the picture's AppError is thrown, for the caller to
// report or pass over.
void load_canvas(DesignState& d, const std::string& path = "quartel.dll",
                        int min_width = 0, int min_height = 0);

// The canvases' size as load_canvas gives it, for a run that draws on neither
// and reads only their size (the headless layout): layout_bitmap is made at
// that size with 1 bit a pixel, grid_bitmap left empty. Throws as load_canvas.
void load_canvas_size(DesignState& d, const std::string& path = "quartel.dll");

// Reloads grid_bitmap alone (the New command). When the picture cannot be
// read it keeps its current size, and then the picture's AppError is thrown.
void reload_grid_bitmap(DesignState& d, const std::string& path = "quartel.dll",
                               int min_width = 0, int min_height = 0);

// Room kept between the outline and the canvas's right and bottom edges.
constexpr int kCanvasRoom = 120;

// Makes both canvases larger (white) when the outline reaches within
// kCanvasRoom of their right or bottom edge, so a room of any size can be
// seen, scrolled and filled; the design's coordinates are not touched. The
// canvases never shrink and stay within kMaxCanvasSide and kMaxCanvasPixels.
// True when they were made anew (the caller draws the grid again).
bool grow_canvas_to_fit(DesignState& d);

}  // namespace plk
