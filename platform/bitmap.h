#pragma once
// In-memory bitmaps of 1, 4, 8, 24 or 32 bits per pixel.
//
// Rows are stored top-down, each padded to a multiple of 4 bytes.
// Pixel byte order follows the usual device-independent layout:
//   32 bpp: B, G, R, 0     24 bpp: B, G, R
//   1/4/8 bpp: palette indices, most significant bits first within a byte.
// Indexed bitmaps carry a palette of Color values (0x00BBGGRR).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/color.h"

namespace plk {

// The pixel bytes of a bitmap: one block, compared and copied like a
// std::vector<std::uint8_t> and convertible to one. A block of 2 MB or more is
// aligned to 2 MB and offered to the kernel for huge pages, so a fresh drawing
// costs a few page faults instead of thousands.
class PixelStore {
public:
    using value_type = std::uint8_t;
    using iterator = std::uint8_t*;
    using const_iterator = const std::uint8_t*;

    PixelStore() = default;
    // n bytes, each set to value.
    PixelStore(std::size_t n, std::uint8_t value);
    PixelStore(const PixelStore& other);
    PixelStore(PixelStore&& other) noexcept : data_(other.data_), size_(other.size_) {
        other.data_ = nullptr;
        other.size_ = 0;
    }
    PixelStore& operator=(const PixelStore& other);
    PixelStore& operator=(PixelStore&& other) noexcept;
    ~PixelStore();

    std::uint8_t* data() { return data_; }
    const std::uint8_t* data() const { return data_; }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    std::uint8_t* begin() { return data_; }
    std::uint8_t* end() { return data_ + size_; }
    const std::uint8_t* begin() const { return data_; }
    const std::uint8_t* end() const { return data_ + size_; }
    std::uint8_t& operator[](std::size_t i) { return data_[i]; }
    std::uint8_t operator[](std::size_t i) const { return data_[i]; }

    operator std::vector<std::uint8_t>() const { return {begin(), end()}; }
    friend bool operator==(const PixelStore& a, const PixelStore& b);
    friend bool operator==(const PixelStore& a, const std::vector<std::uint8_t>& b);

private:
    std::uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
};

class Bitmap {
public:
    Bitmap() = default;
    // A white (all bytes 0xff for direct colour; index 0 and a default grey
    // ramp palette for indexed) bitmap. Throws AppError for a depth other than
    // 1, 4, 8, 24, 32 or for a size whose byte count would not fit in memory
    // limits (width/height above 30000 or negative).
    Bitmap(int width, int height, int bpp = 32);
    Bitmap(const Bitmap& other);
    Bitmap& operator=(const Bitmap& other);
    Bitmap(Bitmap&&) noexcept = default;
    Bitmap& operator=(Bitmap&&) noexcept = default;
    ~Bitmap() = default;

    int width() const { return width_; }
    int height() const { return height_; }
    int bpp() const { return bpp_; }
    bool empty() const { return width_ <= 0 || height_ <= 0; }
    // Bytes per row: ((bpp * width + 31) / 32) * 4.
    int stride() const { return stride_; }

    std::uint8_t* row(int y) { return bits_.data() + static_cast<std::size_t>(y) * stride_; }
    const std::uint8_t* row(int y) const { return bits_.data() + static_cast<std::size_t>(y) * stride_; }
    PixelStore& bits() { return bits_; }
    const PixelStore& bits() const { return bits_; }

    // Palette for 1/4/8 bpp (size up to 2^bpp); empty for 24/32 bpp.
    std::vector<Color>& palette() { return palette_; }
    const std::vector<Color>& palette() const { return palette_; }

    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    // kInvalidColor outside the bitmap. Indexed pixels are looked up in the palette.
    Color pixel(int x, int y) const;
    // Ignored outside the bitmap. Indexed bitmaps store the nearest palette entry.
    void set_pixel(int x, int y, Color c);
    // Every pixel set to c.
    void fill(Color c);

    // A finer copy of the picture for a screen with more device pixels:
    // `scale` (2 or more) pixels a side for each of this bitmap's, made from
    // its pixels as they are; 1 removes it. Only a 32-bit bitmap carries one,
    // and only while it stays within kMaxBitmapSide. A Dc drawing here draws
    // on both, the finer one at its own resolution (lines, text); set_pixel
    // and fill set both. Writes through row(), bits() or set_pixel32 reach
    // this bitmap alone.
    void set_fine_scale(int scale);
    int fine_scale() const { return fine_ ? fine_scale_ : 1; }
    Bitmap* fine() { return fine_.get(); }
    const Bitmap* fine() const { return fine_.get(); }

    // Fast access for 32-bit bitmaps (no bounds check; caller guarantees contains()).
    Color pixel32(int x, int y) const {
        const std::uint8_t* p = row(y) + 4 * x;
        return rgb(p[2], p[1], p[0]);
    }
    void set_pixel32(int x, int y, Color c) {
        std::uint8_t* p = row(y) + 4 * x;
        p[0] = static_cast<std::uint8_t>(blue_of(c));
        p[1] = static_cast<std::uint8_t>(green_of(c));
        p[2] = static_cast<std::uint8_t>(red_of(c));
        p[3] = 0;
    }

private:
    int width_ = 0;
    int height_ = 0;
    int bpp_ = 32;
    int stride_ = 0;
    PixelStore bits_;
    std::vector<Color> palette_;
    std::unique_ptr<Bitmap> fine_;
    int fine_scale_ = 1;
};

// Index of the palette entry nearest to c (squared RGB distance, lowest index
// on ties), among the first `limit` entries only: a palette longer than a
// depth allows must not yield an index that spills into a neighbour's bits.
int nearest_palette_index(const std::vector<Color>& palette, Color c,
                          std::size_t limit = static_cast<std::size_t>(-1));

// Largest width or height accepted anywhere (bitmap files, canvases).
constexpr int kMaxBitmapSide = 30000;

}  // namespace plk
