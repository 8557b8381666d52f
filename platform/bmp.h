#pragma once
// BMP files: read the variants common tools write, write 24/32-bit and indexed.
// Encoding works on memory; the file functions are thin wrappers.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/bitmap.h"

namespace plk {

// The largest picture a reader takes: at most max_side pixels wide and high
// and max_pixels in all. A picture beyond it is refused from its header,
// before anything is allocated.
struct BmpLimit {
    int max_side = kMaxBitmapSide;
    std::int64_t max_pixels = 64'000'000;  // 256 MB at 32 bits a pixel
};

// What a BMP file's header says, once checked against its data.
struct BmpSize {
    int width = 0;
    int height = 0;
};

// Checks a BMP held in memory as decode_bmp does before it decodes: the
// headers, the size against `limit`, the colour table and that the pixel
// data is there. `file_size` is the size of the whole file when `head` holds
// only its start (at least its headers and colour table); 0 means head is the
// whole file. A run-length encoded picture must come with data in proportion
// to its size: one that claims more than 1024 pixels for every byte of its
// data (beyond a first million pixels) is refused, since a few bytes could
// otherwise make the decoder fill gigabytes. Throws AppError:
// "Bitmap image is not valid", or "Bitmap image of <w> x <h> pixels is too
// large (...)" for a picture beyond the limit.
BmpSize check_bmp(std::span<const std::uint8_t> head, std::uint64_t file_size = 0, const BmpLimit& limit = {});

// Decodes a BMP held in memory: 1/4/8/24/32 bits, bottom-up and top-down rows,
// the 40-byte header and the larger V4/V5 headers (BI_RGB and BI_BITFIELDS
// with the usual masks, and run-length encoded 4- and 8-bit data). Every size
// and offset is checked before it is used (check_bmp). Throws
// AppError("Bitmap image is not valid") for anything malformed, and check_bmp's
// error for a picture beyond the limit. The result keeps the file's depth
// (indexed stays indexed).
Bitmap decode_bmp(std::span<const std::uint8_t> data, const BmpLimit& limit = {});

// Reads a BMP file. A missing or unreadable file throws
// AppError("Cannot open file <path>"); a malformed one "Bitmap image is not valid".
Bitmap read_bmp(const std::string& path, const BmpLimit& limit = {});

// The size of the picture in a BMP file, from its headers alone (the file's
// start and its length; the pixels are not read or decoded). Errors as
// read_bmp's.
BmpSize read_bmp_size(const std::string& path, const BmpLimit& limit = {});

// Encodes a bitmap as a bottom-up BMP with the 40-byte header, at its own depth.
std::vector<std::uint8_t> encode_bmp(const Bitmap& bitmap);

// Writes a BMP file through a temporary file renamed over the target.
// Throws AppError("Cannot create file <path>") when it cannot be written.
void write_bmp(const std::string& path, const Bitmap& bitmap);

}  // namespace plk
