#include "platform/gif.h"

#include <gif_lib.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>
#include <optional>

#include "platform/error.h"
#include "platform/files.h"

namespace plk {

namespace {

// Colours are handled as keys 0x00RRGGBB, the value a 32-bit pixel of B, G, R, 0
// bytes loads as; kNoKey marks a free slot.
constexpr std::uint32_t kNoKey = 0xffffffffu;

Color color_of_key(std::uint32_t key) {
    return rgb(static_cast<int>((key >> 16) & 0xff), static_cast<int>((key >> 8) & 0xff),
               static_cast<int>(key & 0xff));
}
std::uint32_t key_of_color(Color c) {
    return (static_cast<std::uint32_t>(red_of(c)) << 16) | (static_cast<std::uint32_t>(green_of(c)) << 8) |
           static_cast<std::uint32_t>(blue_of(c));
}

// Open-addressing table from colour key to a count, later to a palette index.
class ColourTable {
public:
    ColourTable() { rebuild(1u << 10); }

    std::uint32_t& operator[](std::uint32_t key) {
        std::size_t i = slot(key);
        if (keys_[i] == key) return values_[i];
        // Kept at most half full so probes stay short.
        if (2 * (size_ + 1) > keys_.size()) {
            rebuild(static_cast<std::uint32_t>(keys_.size() * 2));
            i = slot(key);
        }
        ++size_;
        keys_[i] = key;
        values_[i] = 0;
        return values_[i];
    }
    std::size_t size() const { return size_; }

    template <typename Fn>
    void for_each(Fn fn) {
        for (std::size_t i = 0; i < keys_.size(); ++i)
            if (keys_[i] != kNoKey) fn(keys_[i], values_[i]);
    }

private:
    std::size_t slot(std::uint32_t key) const {
        std::size_t i = (key * 0x9E3779B1u) >> shift_;
        while (keys_[i] != kNoKey && keys_[i] != key) i = (i + 1) & (keys_.size() - 1);
        return i;
    }
    void rebuild(std::uint32_t capacity) {
        std::vector<std::uint32_t> old_keys(capacity, kNoKey);
        std::vector<std::uint32_t> old_values(capacity, 0);
        old_keys.swap(keys_);
        old_values.swap(values_);
        shift_ = 32 - std::countr_zero(capacity);
        for (std::size_t i = 0; i < old_keys.size(); ++i) {
            if (old_keys[i] == kNoKey) continue;
            const std::size_t s = slot(old_keys[i]);
            keys_[s] = old_keys[i];
            values_[s] = old_values[i];
        }
    }

    std::vector<std::uint32_t> keys_;
    std::vector<std::uint32_t> values_;
    std::size_t size_ = 0;
    int shift_ = 22;
};

// One row of the bitmap as colour keys, whatever its depth.
class RowReader {
public:
    explicit RowReader(const Bitmap& bmp) : bmp_(bmp), keys_(static_cast<std::size_t>(bmp.width())) {
        if (bmp.bpp() <= 8) {
            // Indices past the end of the palette read as black, as Bitmap::pixel does.
            const std::vector<Color>& pal = bmp.palette();
            for (std::size_t i = 0; i < 256; ++i)
                index_keys_[i] = i < pal.size() ? key_of_color(pal[i]) : 0;
        }
    }

    const std::uint32_t* read(int y) {
        const std::uint8_t* in = bmp_.row(y);
        const int w = bmp_.width();
        std::uint32_t* out = keys_.data();
        switch (bmp_.bpp()) {
        case 32:
            // B, G, R, 0 bytes load as 0x00RRGGBB on this little-endian
            // machine once the fourth byte is masked off.
            std::memcpy(out, in, static_cast<std::size_t>(w) * 4);
            for (int x = 0; x < w; ++x) out[x] &= 0x00ffffffu;
            break;
        case 24:
            for (int x = 0; x < w; ++x, in += 3)
                out[x] = static_cast<std::uint32_t>(in[0]) | (static_cast<std::uint32_t>(in[1]) << 8) |
                         (static_cast<std::uint32_t>(in[2]) << 16);
            break;
        case 8:
            for (int x = 0; x < w; ++x) out[x] = index_keys_[in[x]];
            break;
        case 4:
            for (int x = 0; x < w; ++x) out[x] = index_keys_[(x & 1) ? (in[x / 2] & 0x0f) : (in[x / 2] >> 4)];
            break;
        default:
            for (int x = 0; x < w; ++x) out[x] = index_keys_[(in[x / 8] >> (7 - (x & 7))) & 1];
            break;
        }
        return out;
    }

    // Row y as runs of one colour key, left to right.
    struct Run {
        std::uint32_t key;
        int length;
    };
    const std::vector<Run>& runs(int y) {
        runs_.clear();
        const int w = bmp_.width();
        if (bmp_.bpp() == 32) {
            // Two pixels at a time: the row is compared with the run's key in
            // 8-byte loads, the fourth byte of each pixel masked off.
            const std::uint8_t* in = bmp_.row(y);
            constexpr std::uint64_t kMask = 0x00ffffff00ffffffull;
            int x = 0;
            while (x < w) {
                std::uint32_t key;
                std::memcpy(&key, in + 4 * static_cast<std::size_t>(x), 4);
                key &= 0x00ffffffu;
                const std::uint64_t pair = (static_cast<std::uint64_t>(key) << 32) | key;
                int end = x + 1;
                while (end + 1 < w) {
                    std::uint64_t two;
                    std::memcpy(&two, in + 4 * static_cast<std::size_t>(end), 8);
                    if (((two ^ pair) & kMask) != 0) break;
                    end += 2;
                }
                while (end < w) {
                    std::uint32_t one;
                    std::memcpy(&one, in + 4 * static_cast<std::size_t>(end), 4);
                    if (((one ^ key) & 0x00ffffffu) != 0) break;
                    ++end;
                }
                runs_.push_back({key, end - x});
                x = end;
            }
            return runs_;
        }
        const std::uint32_t* keys = read(y);
        int x = 0;
        while (x < w) {
            const std::uint32_t key = keys[x];
            int end = x + 1;
            while (end < w && keys[end] == key) ++end;
            runs_.push_back({key, end - x});
            x = end;
        }
        return runs_;
    }

private:
    const Bitmap& bmp_;
    std::vector<std::uint32_t> keys_;
    std::vector<Run> runs_;
    std::uint32_t index_keys_[256] = {};
};

int nearest(const std::vector<std::uint32_t>& palette_keys, std::uint32_t key) {
    const int r = static_cast<int>((key >> 16) & 0xff);
    const int g = static_cast<int>((key >> 8) & 0xff);
    const int b = static_cast<int>(key & 0xff);
    int best = 0;
    int best_d = 1 << 30;
    for (std::size_t i = 0; i < palette_keys.size(); ++i) {
        const int dr = static_cast<int>((palette_keys[i] >> 16) & 0xff) - r;
        const int dg = static_cast<int>((palette_keys[i] >> 8) & 0xff) - g;
        const int db = static_cast<int>(palette_keys[i] & 0xff) - b;
        const int d = dr * dr + dg * dg + db * db;
        if (d < best_d) {
            best_d = d;
            best = static_cast<int>(i);
        }
    }
    return best;
}

// The LZW compression of giflib's encoder, code for code and byte for byte
// (the same clear codes, code widths and 255-byte sub-blocks), with a direct
// table of a code's followers in place of giflib's hash: the drawings' few
// colours make the table small and the look-up one load. Used for palettes
// of up to kLzwMaxBits bits; the output is the image data that follows the
// code size byte, ending with the last sub-block (the empty block after it is
// the caller's).
constexpr int kLzwMaxBits = 4;

class LzwEncoder {
public:
    // code_size: the LZW minimum code size written before the data (2..8).
    explicit LzwEncoder(int code_size)
        : colours_(1 << code_size),
          clear_(1 << code_size),
          next_(static_cast<std::size_t>(kMaxCode) * static_cast<std::size_t>(colours_), 0),
          run_codes_(static_cast<std::size_t>(colours_) * kRunSlots, 0),
          longest_(static_cast<std::size_t>(colours_), 1),
          code_size_(code_size) {
        data_.reserve(1 << 16);
        restart();
        put_code(clear_);
    }

    // n pixels of one colour. A run is mostly consumed in steps of whole
    // strings: the strings of one repeated colour have the codes of lengths
    // 1..longest (each was added while its one shorter string was being read),
    // so reading a run from such a string jumps to the longest string it can
    // reach instead of following the table pixel by pixel.
    void put_run(int pixel, int n) {
        if (n <= 0) return;
        if (current_ < 0) {
            current_ = pixel;
            run_colour_ = pixel;
            run_length_ = 1;
            --n;
        }
        const int shift = code_size_;
        while (n > 0) {
            std::uint16_t* follower = nullptr;
            if (run_colour_ == pixel) {
                const int longest = longest_[static_cast<std::size_t>(pixel)];
                if (run_length_ < longest) {
                    const int step = std::min(n, longest - run_length_);
                    run_length_ += step;
                    n -= step;
                    current_ = run_codes_[static_cast<std::size_t>(pixel) * kRunSlots + static_cast<std::size_t>(run_length_)];
                    continue;
                }
                // The longest string of this colour: it has no follower yet.
                follower = &next_[(static_cast<std::size_t>(current_) << shift) | static_cast<std::size_t>(pixel)];
            } else {
                follower = &next_[(static_cast<std::size_t>(current_) << shift) | static_cast<std::size_t>(pixel)];
                if (*follower != 0) {
                    current_ = *follower;
                    run_colour_ = -1;
                    --n;
                    continue;
                }
            }
            put_code(current_);
            if (running_code_ >= kMaxCode - 1) {
                put_code(clear_);
                restart();
            } else {
                if (run_colour_ == pixel) {
                    longest_[static_cast<std::size_t>(pixel)] = run_length_ + 1;
                    run_codes_[static_cast<std::size_t>(pixel) * kRunSlots + static_cast<std::size_t>(run_length_ + 1)] =
                        static_cast<std::uint16_t>(running_code_);
                }
                *follower = static_cast<std::uint16_t>(running_code_++);
            }
            current_ = pixel;
            run_colour_ = pixel;
            run_length_ = 1;
            --n;
        }
    }

    // The last code, the end code and the bits left over; returns the data
    // as sub-blocks of at most 255 bytes, each after its length byte.
    std::vector<std::uint8_t> finish() {
        if (current_ >= 0) put_code(current_);
        put_code(clear_ + 1);
        while (bit_count_ > 0) {
            data_.push_back(static_cast<std::uint8_t>(bits_ & 0xff));
            bits_ >>= 8;
            bit_count_ = std::max(0, bit_count_ - 8);
        }
        std::vector<std::uint8_t> blocks;
        blocks.reserve(data_.size() + data_.size() / 255 + 1);
        for (std::size_t at = 0; at < data_.size(); at += 255) {
            const std::size_t n = std::min<std::size_t>(255, data_.size() - at);
            blocks.push_back(static_cast<std::uint8_t>(n));
            blocks.insert(blocks.end(), data_.begin() + static_cast<std::ptrdiff_t>(at),
                          data_.begin() + static_cast<std::ptrdiff_t>(at + n));
        }
        return blocks;
    }

private:
    static constexpr int kMaxCode = 4096;
    // A string of one colour is at most as long as there are codes.
    static constexpr std::size_t kRunSlots = kMaxCode + 1;

    void restart() {
        running_code_ = clear_ + 2;
        running_bits_ = code_size_ + 1;
        max_code1_ = 1 << running_bits_;
        std::fill(next_.begin(), next_.end(), std::uint16_t{0});
        // Each colour alone is its own code, the only string of it left.
        for (int c = 0; c < colours_; ++c) {
            longest_[static_cast<std::size_t>(c)] = 1;
            run_codes_[static_cast<std::size_t>(c) * kRunSlots + 1] = static_cast<std::uint16_t>(c);
        }
    }

    void put_code(int code) {
        bits_ |= static_cast<std::uint64_t>(code) << bit_count_;
        bit_count_ += running_bits_;
        while (bit_count_ >= 8) {
            data_.push_back(static_cast<std::uint8_t>(bits_ & 0xff));
            bits_ >>= 8;
            bit_count_ -= 8;
        }
        // A code that no longer fits widens the codes after it.
        if (running_code_ >= max_code1_ && code < kMaxCode) max_code1_ = 1 << ++running_bits_;
    }

    int colours_;
    int clear_;
    std::vector<std::uint16_t> next_;  // [code * colours + pixel]: the code of that string, 0 for none
    std::vector<std::uint16_t> run_codes_;  // [colour * kRunSlots + length]: the code of colour^length
    std::vector<int> longest_;              // [colour]: the longest string of it that has a code
    int code_size_;
    int running_code_ = 0;
    int running_bits_ = 0;
    int max_code1_ = 0;
    int current_ = -1;  // the code of the string read so far; -1 before the first pixel
    int run_colour_ = -1;  // the string read so far is run_length_ pixels of this colour; -1: it is not
    int run_length_ = 0;
    std::uint64_t bits_ = 0;
    int bit_count_ = 0;
    std::vector<std::uint8_t> data_;
};

int write_to_vector(GifFileType* gif, const GifByteType* data, int length) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(gif->UserData);
    try {
        out->insert(out->end(), data, data + length);
    } catch (const std::bad_alloc&) {
        return 0;
    }
    return length;
}

// Closes the giflib encoder on every path out of encode_gif.
struct GifCloser {
    GifFileType* gif;
    ~GifCloser() {
        if (gif != nullptr) EGifCloseFile(gif, nullptr);
    }
};

}  // namespace

std::vector<std::uint8_t> encode_gif(const Bitmap& bitmap) { return encode_gif(bitmap, GifLzw::Own); }

std::vector<std::uint8_t> encode_gif(const Bitmap& bitmap, GifLzw lzw) {
    // A picture without pixels (or wider than a GIF can say) is not written.
    if (bitmap.empty() || bitmap.width() > 65535 || bitmap.height() > 65535)
        throw AppError("Bitmap image is not valid");
    const int w = bitmap.width();
    const int h = bitmap.height();

    // Count the colours. Drawings have long runs of one colour: each run
    // is counted at once.
    ColourTable counts;
    RowReader reader(bitmap);
    for (int y = 0; y < h; ++y)
        for (const RowReader::Run& run : reader.runs(y)) counts[run.key] += static_cast<std::uint32_t>(run.length);

    // The palette: every colour when there are at most 256, else the 256 most
    // frequent; most frequent first (ties by colour, so output is repeatable).
    std::vector<std::pair<std::uint32_t, std::uint32_t>> by_count;  // (count, key)
    by_count.reserve(counts.size());
    counts.for_each([&](std::uint32_t key, std::uint32_t count) { by_count.emplace_back(count, key); });
    const std::size_t kept = std::min<std::size_t>(by_count.size(), 256);
    std::partial_sort(by_count.begin(), by_count.begin() + static_cast<std::ptrdiff_t>(kept), by_count.end(),
                      [](const auto& a, const auto& b) { return a.first != b.first ? a.first > b.first : a.second < b.second; });
    std::vector<std::uint32_t> palette_keys;
    palette_keys.reserve(kept);
    for (std::size_t i = 0; i < kept; ++i) palette_keys.push_back(by_count[i].second);

    // From here the table maps each colour to its palette index; colours not
    // kept go to the nearest kept one (a kept colour is its own nearest).
    {
        ColourTable index_of;
        for (std::size_t i = 0; i < kept; ++i) index_of[palette_keys[i]] = static_cast<std::uint32_t>(i);
        counts.for_each([&](std::uint32_t key, std::uint32_t& value) {
            value = by_count.size() <= 256 ? index_of[key] : static_cast<std::uint32_t>(nearest(palette_keys, key));
        });
    }

    // A GIF colour map has a power-of-two size of at least 2; spare entries black.
    int bits = 1;
    while ((1u << bits) < kept) ++bits;
    std::vector<GifColorType> colours(std::size_t{1} << bits, GifColorType{0, 0, 0});
    for (std::size_t i = 0; i < kept; ++i) {
        const Color c = color_of_key(palette_keys[i]);
        colours[i] = GifColorType{static_cast<GifByteType>(red_of(c)), static_cast<GifByteType>(green_of(c)),
                                  static_cast<GifByteType>(blue_of(c))};
    }
    ColorMapObject* map = GifMakeMapObject(static_cast<int>(colours.size()), colours.data());
    if (map == nullptr) throw std::bad_alloc();

    std::vector<std::uint8_t> out;
    out.reserve(static_cast<std::size_t>(w) * h / 16 + 1024);
    int error = 0;
    GifCloser closer{EGifOpen(&out, write_to_vector, &error)};
    bool ok = closer.gif != nullptr;
    ok = ok && EGifPutScreenDesc(closer.gif, w, h, bits, 0, map) == GIF_OK;
    GifFreeMapObject(map);  // the screen descriptor keeps its own copy
    ok = ok && EGifPutImageDesc(closer.gif, 0, 0, w, h, false, nullptr) == GIF_OK;
    // Each row is turned into palette indices and handed straight to the
    // encoder: ours for a few colours, giflib's for more. giflib has written
    // the code size byte; ours brings everything after it.
    std::optional<LzwEncoder> own;
    if (lzw == GifLzw::Own && bits <= kLzwMaxBits) own.emplace(std::max(bits, 2));
    std::vector<GifPixelType> line(static_cast<std::size_t>(w));
    for (int y = 0; ok && y < h; ++y) {
        std::uint32_t last_key = kNoKey;
        GifPixelType last_index = 0;
        int x = 0;
        for (const RowReader::Run& run : reader.runs(y)) {
            if (run.key != last_key) {
                last_key = run.key;
                last_index = static_cast<GifPixelType>(counts[last_key]);
            }
            if (own) {
                own->put_run(last_index, run.length);
            } else {
                std::fill_n(line.begin() + x, run.length, last_index);
                x += run.length;
            }
        }
        if (!own) ok = EGifPutLine(closer.gif, line.data(), w) == GIF_OK;
    }
    if (ok && own) {
        const std::vector<std::uint8_t> blocks = own->finish();
        ok = EGifPutCode(closer.gif, std::max(bits, 2), blocks.data()) == GIF_OK;
        for (std::size_t at = blocks[0] + 1u; ok && at < blocks.size(); at += blocks[at] + 1u)
            ok = EGifPutCodeNext(closer.gif, blocks.data() + at) == GIF_OK;
        ok = ok && EGifPutCodeNext(closer.gif, nullptr) == GIF_OK;
    }
    if (ok) {
        GifFileType* gif = closer.gif;
        closer.gif = nullptr;
        ok = EGifCloseFile(gif, &error) == GIF_OK;
    }
    // The encoder writes only to memory; it fails only when memory runs out.
    if (!ok) throw std::bad_alloc();
    return out;
}

void write_gif(const std::string& path, const Bitmap& bitmap) {
    write_file_atomic(path, encode_gif(bitmap));
}

}  // namespace plk
