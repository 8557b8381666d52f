#pragma once
// The sheet of wood samples ("lcolours.qvp"): 36 samples, four to a row in
// nine rows, sample n (1-based) at column (n - 1) % 4, row (n - 1) / 4. The
// generator paints it, the Material dialog shows it and the texture fill
// copies the chosen sample from it.
#include <algorithm>
#include <cstdint>

#include "platform/color.h"

namespace plk {

constexpr int kSampleColumns = 4;
constexpr int kSampleRows = 9;
constexpr int kSampleCount = kSampleColumns * kSampleRows;  // 36
// One sample's cell.
constexpr int kSampleCellWidth = 78;
constexpr int kSampleCellHeight = 45;
constexpr int kSampleSheetWidth = kSampleColumns * kSampleCellWidth;   // 312
constexpr int kSampleSheetHeight = kSampleRows * kSampleCellHeight;    // 405
// The block the texture fill copies onto the board tile: one row taller than
// a cell (78 x 46), so a tile of that height shows the next cell's top row
// at its bottom, as the shipped pictures always have.
constexpr int kSampleCopyHeight = kSampleCellHeight + 1;

// The largest sample sheet or board tile picture taken (each side, and in
// all): far beyond the 312 x 405 sheet and the 78 x 46 tile, small enough
// that a picture claiming more is refused before it is decoded.
constexpr int kMaxSamplePictureSide = 4096;
constexpr std::int64_t kMaxSamplePicturePixels = 4'000'000;

// Top-left corner of the cell of a 1-based sample number. Numbers outside
// 1..36 are taken as the nearest of 1 or 36.
inline Point sample_cell_origin(int sample_index) {
    const int i = std::clamp(sample_index, 1, kSampleCount);
    return Point{kSampleCellWidth * ((i - 1) % kSampleColumns), kSampleCellHeight * ((i - 1) / kSampleColumns)};
}

}  // namespace plk
