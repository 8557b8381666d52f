/*
 * Owns the pixel bytes of a bitmap and reads and writes single pixels at each supported depth.
 * PixelStore holds one block, from malloc or aligned_alloc, and frees it with std::free. Bitmap
 * keeps a PixelStore of stride × height bytes, starting all 0xff, plus a grey ramp palette for
 * indexed depths. set_fine_scale makes an enlarged 32-bit copy. After that, set_pixel and fill
 * write both pictures, so they stay in step only through those two calls.
 */
#include "platform/bitmap.h"

#include <sys/mman.h>

#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/error.h"

namespace plk {

namespace {

// 2 << 20 is 2 MiB: the size from which blocks are aligned, and the unit they are rounded up to.
constexpr std::size_t kHugePage = std::size_t{2} << 20;

// A block of n bytes (n > 0), freed with std::free. A big one starts on a huge
// page boundary and is rounded up to whole huge pages, which the kernel may
// then back with huge pages where it offers them only on request.
std::uint8_t* allocate_pixels(std::size_t n) {
    void* p = nullptr;
    if (n >= kHugePage) {
        // aligned_alloc needs a size that is a multiple of the alignment, so 3 MiB becomes 4 MiB
        // here.
        const std::size_t rounded = (n + kHugePage - 1) / kHugePage * kHugePage;
        p = std::aligned_alloc(kHugePage, rounded);
#ifdef MADV_HUGEPAGE
        if (p != nullptr) madvise(p, rounded, MADV_HUGEPAGE);  // a hint; failing it costs only speed
#endif
    } else {
        p = std::malloc(n);
    }
    if (p == nullptr) throw std::bad_alloc();
    return static_cast<std::uint8_t*>(p);
}

}  // namespace

PixelStore::PixelStore(std::size_t n, std::uint8_t value) {
    // A zero size keeps data_ null; the destructor's std::free and operator== both accept that.
    if (n == 0) return;
    data_ = allocate_pixels(n);
    size_ = n;
    std::memset(data_, value, n);
}

PixelStore::PixelStore(const PixelStore& other) {
    if (other.size_ == 0) return;
    data_ = allocate_pixels(other.size_);
    size_ = other.size_;
    std::memcpy(data_, other.data_, size_);
}

PixelStore& PixelStore::operator=(const PixelStore& other) {
    // The copy is made before anything is replaced, so a failed allocation leaves *this unchanged.
    if (this != &other) *this = PixelStore(other);
    return *this;
}

PixelStore& PixelStore::operator=(PixelStore&& other) noexcept {
    if (this != &other) {
        // The old block is released before this store takes over the other's, so nothing leaks.
        std::free(data_);
        data_ = other.data_;
        size_ = other.size_;
        other.data_ = nullptr;
        other.size_ = 0;
    }
    return *this;
}

PixelStore::~PixelStore() { std::free(data_); }

bool operator==(const PixelStore& a, const PixelStore& b) {
    // The size check comes first, so memcmp never sees the null data of empty stores.
    return a.size_ == b.size_ && (a.size_ == 0 || std::memcmp(a.data_, b.data_, a.size_) == 0);
}

bool operator==(const PixelStore& a, const std::vector<std::uint8_t>& b) {
    return a.size_ == b.size() && (a.size_ == 0 || std::memcmp(a.data_, b.data(), a.size_) == 0);
}

Bitmap::Bitmap(int width, int height, int bpp) {
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32)
        throw AppError("Bitmap image is not valid");
    // Bounded so that stride * height always fits comfortably in memory.
    if (width < 0 || height < 0 || width > kMaxBitmapSide || height > kMaxBitmapSide)
        throw AppError("Bitmap image is not valid");
    width_ = width;
    height_ = height;
    bpp_ = bpp;
    // Bits are rounded up to whole 32-bit words. With 1 bpp and width 10, that is 4 bytes; with 24
    // bpp and width 3, it is 12.
    stride_ = ((bpp * width + 31) / 32) * 4;
    // For direct colour every byte 0xff is white. For indexed depths every pixel reads the highest
    // index, which is white in the ramp below.
    bits_ = PixelStore(static_cast<std::size_t>(stride_) * static_cast<std::size_t>(height), 0xff);
    if (bpp <= 8) {
        const int n = 1 << bpp;
        palette_.resize(n);
        for (int i = 0; i < n; ++i) {
            // The ramp spreads 0..255 evenly: for 4 bpp, entry i is i × 17.
            const int v = n == 1 ? 0 : i * 255 / (n - 1);
            palette_[i] = rgb(v, v, v);
        }
    }
}

Bitmap::Bitmap(const Bitmap& other)
    : width_(other.width_),
      height_(other.height_),
      bpp_(other.bpp_),
      stride_(other.stride_),
      bits_(other.bits_),
      palette_(other.palette_),
      fine_(other.fine_ ? std::make_unique<Bitmap>(*other.fine_) : nullptr),
      fine_scale_(other.fine_scale_) {}

Bitmap& Bitmap::operator=(const Bitmap& other) {
    if (this != &other) *this = Bitmap(other);
    return *this;
}

void Bitmap::set_fine_scale(int scale) {
    // A scale below 2, a depth other than 32, or an enlarged side over the limit drops the fine
    // copy.
    if (scale < 2 || bpp_ != 32 || static_cast<std::int64_t>(width_) * scale > kMaxBitmapSide ||
        static_cast<std::int64_t>(height_) * scale > kMaxBitmapSide) {
        fine_.reset();
        fine_scale_ = 1;
        return;
    }
    // A new scale is rebuilt from this bitmap's current pixels, so detail drawn only on the old
    // fine copy is lost.
    if (fine_ && fine_scale_ == scale) return;
    auto fine = std::make_unique<Bitmap>(width_ * scale, height_ * scale, 32);
    // Each pixel becomes a square of its colour: the picture as it is now.
    for (int y = 0; y < fine->height_; ++y) {
        // With scale 2, fine rows 4 and 5 both come from row 2.
        const std::uint8_t* src = row(y / scale);
        std::uint8_t* dst = fine->row(y);
        for (int x = 0; x < fine->width_; ++x) std::memcpy(dst + 4 * x, src + 4 * (x / scale), 4);
    }
    fine_ = std::move(fine);
    fine_scale_ = scale;
}

Color Bitmap::pixel(int x, int y) const {
    if (!contains(x, y)) return kInvalidColor;
    const std::uint8_t* r = row(y);
    switch (bpp_) {
    // Stored as B, G, R, so the bytes are read in reverse.
    case 32: return rgb(r[4 * x + 2], r[4 * x + 1], r[4 * x]);
    case 24: return rgb(r[3 * x + 2], r[3 * x + 1], r[3 * x]);
    default: {
        int index = 0;
        if (bpp_ == 8) index = r[x];
        else if (bpp_ == 4) index = (x & 1) ? (r[x / 2] & 0x0f) : (r[x / 2] >> 4);
        else index = (r[x / 8] >> (7 - (x & 7))) & 1;
        // A palette shorter than the index range reads as black.
        return index < static_cast<int>(palette_.size()) ? palette_[index] : kBlack;
    }
    }
}

int nearest_palette_index(const std::vector<Color>& palette, Color c, std::size_t limit) {
    int best = 0;
    // -1 means no entry has been measured yet. The strict < keeps the lowest index on ties. An
    // empty palette or a zero limit gives 0.
    long best_d = -1;
    for (std::size_t i = 0; i < palette.size() && i < limit; ++i) {
        const long dr = red_of(palette[i]) - red_of(c);
        const long dg = green_of(palette[i]) - green_of(c);
        const long db = blue_of(palette[i]) - blue_of(c);
        const long d = dr * dr + dg * dg + db * db;
        if (best_d < 0 || d < best_d) {
            best_d = d;
            best = static_cast<int>(i);
        }
    }
    return best;
}

void Bitmap::set_pixel(int x, int y, Color c) {
    if (!contains(x, y)) return;
    // Each coarse pixel covers a scale × scale square of the fine copy.
    if (fine_)
        for (int fy = y * fine_scale_; fy < (y + 1) * fine_scale_; ++fy)
            for (int fx = x * fine_scale_; fx < (x + 1) * fine_scale_; ++fx) fine_->set_pixel32(fx, fy, c);
    std::uint8_t* r = row(y);
    switch (bpp_) {
    case 32: set_pixel32(x, y, c); return;
    case 24:
        r[3 * x] = static_cast<std::uint8_t>(blue_of(c));
        r[3 * x + 1] = static_cast<std::uint8_t>(green_of(c));
        r[3 * x + 2] = static_cast<std::uint8_t>(red_of(c));
        return;
    default: {
        // The limit of 2^bpp keeps the index within the pixel's bits.
        const int index = nearest_palette_index(palette_, c, std::size_t{1} << bpp_);
        if (bpp_ == 8) {
            r[x] = static_cast<std::uint8_t>(index);
        } else if (bpp_ == 4) {
            std::uint8_t& b = r[x / 2];
            // Only this pixel's nibble changes; its neighbour in the byte is kept.
            b = (x & 1) ? static_cast<std::uint8_t>((b & 0xf0) | index)
                        : static_cast<std::uint8_t>((b & 0x0f) | (index << 4));
        } else {
            const int bit = 7 - (x & 7);
            std::uint8_t& b = r[x / 8];
            b = static_cast<std::uint8_t>((b & ~(1 << bit)) | ((index & 1) << bit));
        }
    }
    }
}

void Bitmap::fill(Color c) {
    if (empty()) return;
    if (fine_) fine_->fill(c);
    if (bpp_ == 32) {
        // The first row pixel by pixel, the others copies of it (32-bit rows
        // have no padding).
        for (int x = 0; x < width_; ++x) set_pixel32(x, 0, c);
        // This is valid because a 32-bit row is exactly 4 × width bytes, equal to stride.
        for (int y = 1; y < height_; ++y) std::memcpy(row(y), row(0), static_cast<std::size_t>(stride_));
        return;
    }
    // Other depths go pixel by pixel, so indexed bitmaps store the nearest palette entry.
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) set_pixel(x, y, c);
}

}  // namespace plk
