/*
 * Tests the BMP reader, size checker, decoder and encoder by comparing decoded pixels and error
 * texts with what each case expects. Sample files from the test data folder are read whole and
 * checked pixel by pixel. BmpParts and build assemble other files byte by byte, so header
 * variants, channel masks, run-length streams and broken files can each be set up exactly.
 * Run-length cases are checked against the same picture stored plainly and decoded by the same
 * decoder. Round trips go through encode_bmp and decode_bmp, and size checks use read_bmp_size and
 * check_bmp with and without a BmpLimit.
 */
#include "tests/support/error_text.h"
#include "platform/bmp.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <functional>
#include <random>
#include <string>

#include "platform/error.h"
#include "platform/files.h"
#include "scratch_dir.h"

namespace plk {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Sample files live in a bmp subfolder of the directory named by PLK_TEST_DATA_DIR.
std::string data_file(const std::string& name) { return std::string(PLK_TEST_DATA_DIR) + "/bmp/" + name; }

using plk::testing::error_text;

// ---------------------------------------------------------------------------
// Sample files written by an image tool.

// The 7 x 5 test picture: white with four marked pixels.
Color marked_picture(int x, int y) {
    // y counts from the top row: red is top left and blue bottom right in the 7 x 5 picture.
    if (x == 0 && y == 0) return rgb(255, 0, 0);
    if (x == 6 && y == 4) return rgb(0, 0, 255);
    if (x == 3 && y == 2) return rgb(0, 255, 0);
    if (x == 1 && y == 4) return kBlack;
    return kWhite;
}

// One sample file, its decoded size and depth, and a function giving the colour expected at each
// pixel.
struct SampleCase {
    const char* file;
    int width;
    int height;
    int bpp;  // depth of the decoded bitmap
    Color (*expected)(int x, int y);
};

// Keeps test names readable (and stable: the struct holds pointers).
void PrintTo(const SampleCase& c, std::ostream* os) { *os << c.file; }

// In the 8-bit ramp the top row runs from rgb(0, 255, 7) at x = 0 to rgb(228, 27, 7) at x = 19.
const SampleCase kSamples[] = {
    {"rgb24_v3.bmp", 7, 5, 24, marked_picture},
    {"rgb24_v5.bmp", 7, 5, 24, marked_picture},
    {"rgb24_core.bmp", 7, 5, 24, marked_picture},
    {"rgb32_v5_bitfields.bmp", 7, 5, 32, marked_picture},
    {"pal4_v3.bmp", 7, 5, 4, marked_picture},
    // Run-length encoded; the writer also encodes each row's padding pixel.
    {"rle8_marked_v3.bmp", 7, 5, 8, marked_picture},
    // 8-bit: a ramp along the top row, white below.
    {"pal8_v3.bmp", 20, 2, 8,
     [](int x, int y) { return y == 0 ? rgb(x * 12, 255 - x * 12, 7) : kWhite; }},
    {"rle8_v3.bmp", 20, 2, 8,
     [](int x, int y) { return y == 0 ? rgb(x * 12, 255 - x * 12, 7) : kWhite; }},
    // 1-bit, odd width so rows carry padding bits.
    {"mono1_v3.bmp", 9, 3, 1,
     [](int x, int y) { return (x == 0 && y == 0) || (x == 8 && y == 2) ? kBlack : kWhite; }},
};

class SampleFileTest : public ::testing::TestWithParam<SampleCase> {};

// Width and height are asserted first, so the pixel loop never reads past the decoded bitmap; the
// assertion inside the loop stops at the first wrong pixel.
TEST_P(SampleFileTest, ReadsEveryPixel) {
    const SampleCase& c = GetParam();
    const Bitmap bmp = read_bmp(data_file(c.file));
    ASSERT_EQ(bmp.width(), c.width);
    ASSERT_EQ(bmp.height(), c.height);
    EXPECT_EQ(bmp.bpp(), c.bpp);
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x)
            ASSERT_EQ(bmp.pixel(x, y), c.expected(x, y)) << c.file << " at " << x << "," << y;
}

// Test names may hold only letters, digits and underscores, so "rgb24_v3.bmp" becomes
// "rgb24_v3_bmp".
INSTANTIATE_TEST_SUITE_P(Bmp, SampleFileTest, ::testing::ValuesIn(kSamples),
                         [](const auto& info) {
                             std::string name = info.param.file;
                             for (char& ch : name)
                                 if (ch == '.') ch = '_';
                             return name;
                         });

// The three paths are a missing file, the scratch folder itself, and a relative name; in each case
// the message repeats the path exactly as passed.
TEST(BmpRead, MissingOrUnreadableFileNamesThePathAsGiven) {
    plk::testing::ScratchDir dir;
    for (const std::string& path : {dir.file("absent.bmp"), dir.path(), std::string("no-such.bmp")})
        EXPECT_EQ(error_text([&] { read_bmp(path); }), "Cannot open file " + path);
}

// ---------------------------------------------------------------------------
// Files built byte by byte, for the variants and faults a tool rarely writes.

void put16(Bytes& b, std::size_t at, std::uint32_t v) {
    // Little-endian: 0x1234 is stored as 0x34 then 0x12.
    b[at] = static_cast<std::uint8_t>(v);
    b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
void put32(Bytes& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// Defaults describe a 2 x 2, 24-bit, uncompressed file with a 40-byte info header and no colour
// table.
struct BmpParts {
    std::uint32_t header_size = 40;
    std::int32_t width = 2;
    std::int32_t height = 2;
    int bpp = 24;
    std::uint32_t compression = 0;
    std::uint32_t colours_used = 0;
    std::vector<std::uint32_t> masks;  // after a 40-byte header, or inside a larger one
    std::vector<Color> table;
    Bytes pixels;  // rows exactly as stored in the file
    std::size_t gap = 0;  // bytes between the colour table and the pixels
    // When set, the file header's pixel offset field is written as 0 instead of the real offset.
    bool zero_offset = false;
};

// Lays the file out as the 14-byte file header, the info header of header_size bytes, the masks
// when they follow a 40-byte header, the colour table in 4-byte entries, the gap, then the pixel
// bytes. All other header fields stay zero.
Bytes build(const BmpParts& p) {
    // With a larger header (56, 108 or 124 bytes) the masks written at offset 54 fall inside it.
    // For example, a 40-byte header with three masks puts the table at 14 + 40 + 12 = 66.
    const bool masks_outside = p.header_size == 40 && !p.masks.empty();
    const std::size_t table_at = 14 + p.header_size + (masks_outside ? 4 * p.masks.size() : 0);
    // For two_by_two the pixels start at 54 and the file is 54 + 16 = 70 bytes.
    const std::size_t data_at = table_at + 4 * p.table.size() + p.gap;
    // Zero-filled, so gap bytes, each table entry's fourth byte and every field not written below
    // read as 0.
    Bytes b(data_at + p.pixels.size(), 0);
    b[0] = 'B';
    b[1] = 'M';
    put32(b, 2, static_cast<std::uint32_t>(b.size()));
    put32(b, 10, p.zero_offset ? 0 : static_cast<std::uint32_t>(data_at));
    put32(b, 14, p.header_size);
    put32(b, 18, static_cast<std::uint32_t>(p.width));
    put32(b, 22, static_cast<std::uint32_t>(p.height));
    // The plane count is always 1.
    put16(b, 26, 1);
    put16(b, 28, static_cast<std::uint32_t>(p.bpp));
    put32(b, 30, p.compression);
    put32(b, 46, p.colours_used);
    // Masks always start at 54, straight after the first 40 bytes of the info header.
    for (std::size_t i = 0; i < p.masks.size(); ++i) put32(b, 54 + 4 * i, p.masks[i]);
    for (std::size_t i = 0; i < p.table.size(); ++i) {
        // Table entries are stored blue, green, red, with the fourth byte left at 0.
        b[table_at + 4 * i] = static_cast<std::uint8_t>(blue_of(p.table[i]));
        b[table_at + 4 * i + 1] = static_cast<std::uint8_t>(green_of(p.table[i]));
        b[table_at + 4 * i + 2] = static_cast<std::uint8_t>(red_of(p.table[i]));
    }
    std::copy(p.pixels.begin(), p.pixels.end(), b.begin() + static_cast<std::ptrdiff_t>(data_at));
    return b;
}

// 2 x 2, 24-bit, bottom row first: (0,1)=red (1,1)=green / (0,0)=blue (1,0)=white.
BmpParts two_by_two() {
    // Each row holds 2 pixels of 3 bytes, padded from 6 to 8 bytes. Pixel bytes are in blue,
    // green, red order, so 0, 0, 255 is red.
    BmpParts p;
    p.pixels = {0, 0, 255, 0, 255, 0, 0, 0,  // bottom row + 2 padding bytes
                255, 0, 0, 255, 255, 255, 0, 0};
    return p;
}

// Walks the bitmap row by row from the top. The assertion stops the walk if the list is shorter
// than the picture; a longer list goes unnoticed.
void expect_pixels(const Bitmap& bmp, std::initializer_list<Color> top_down_pixels) {
    auto it = top_down_pixels.begin();
    for (int y = 0; y < bmp.height(); ++y)
        for (int x = 0; x < bmp.width(); ++x, ++it) {
            ASSERT_NE(it, top_down_pixels.end());
            EXPECT_EQ(bmp.pixel(x, y), *it) << "at " << x << "," << y;
        }
}

TEST(BmpDecode, BottomUpAndTopDownRowsLandTheSameWayUp) {
    BmpParts up = two_by_two();
    expect_pixels(decode_bmp(build(up)), {rgb(0, 0, 255), kWhite, rgb(255, 0, 0), rgb(0, 255, 0)});

    BmpParts down = up;
    down.height = -2;
    // Swapping the two 8-byte rows puts the top row first, matching the negative height.
    std::swap_ranges(down.pixels.begin(), down.pixels.begin() + 8, down.pixels.begin() + 8);
    expect_pixels(decode_bmp(build(down)), {rgb(0, 0, 255), kWhite, rgb(255, 0, 0), rgb(0, 255, 0)});
}

TEST(BmpDecode, PixelOffsetFromTheFileHeaderIsHonoured) {
    BmpParts p = two_by_two();
    p.gap = 10;  // junk between header and pixels must be skipped, not read
    expect_pixels(decode_bmp(build(p)), {rgb(0, 0, 255), kWhite, rgb(255, 0, 0), rgb(0, 255, 0)});
    p.gap = 0;
    p.zero_offset = true;  // some writers leave it 0: pixels follow the header
    expect_pixels(decode_bmp(build(p)), {rgb(0, 0, 255), kWhite, rgb(255, 0, 0), rgb(0, 255, 0)});
}

// 16 bytes cut to 14: the top row still has all 6 of its pixel bytes and only loses its padding.
TEST(BmpDecode, LastRowMayLackItsPadding) {
    BmpParts p = two_by_two();
    p.pixels.resize(14);  // the top row's two padding bytes are missing
    expect_pixels(decode_bmp(build(p)), {rgb(0, 0, 255), kWhite, rgb(255, 0, 0), rgb(0, 255, 0)});
}

// colours_used of 3 limits the table to three entries. The pixel row is the three indexes 2, 0, 1
// plus one padding byte to reach 4 bytes.
TEST(BmpDecode, ShortColourTableFromColoursUsed) {
    BmpParts p;
    p.bpp = 8;
    p.width = 3;
    p.height = 1;
    p.colours_used = 3;
    p.table = {rgb(10, 20, 30), rgb(40, 50, 60), rgb(70, 80, 90)};
    p.pixels = {2, 0, 1, 0};
    const Bitmap bmp = decode_bmp(build(p));
    EXPECT_EQ(bmp.bpp(), 8);
    EXPECT_EQ(bmp.palette().size(), 3u);
    expect_pixels(bmp, {rgb(70, 80, 90), rgb(10, 20, 30), rgb(40, 50, 60)});
}

// One single-pixel file with a given header size, depth, compression and mask list, plus the depth
// and colour the decoder must produce. Per the table below, 16-bit input decodes to 24 bits.
struct MaskCase {
    const char* name;
    std::uint32_t header_size;
    int bpp;
    std::uint32_t compression;
    std::vector<std::uint32_t> masks;
    Bytes pixel;  // one pixel, padded to 4 bytes
    int out_bpp;
    Color expected;
};

class BmpMaskTest : public ::testing::TestWithParam<MaskCase> {};

TEST_P(BmpMaskTest, DecodesOnePixel) {
    const MaskCase& c = GetParam();
    BmpParts p;
    // A 40-byte header makes build place the masks after it; 56, 108 and 124 put them inside the
    // header.
    p.header_size = c.header_size;
    p.width = 1;
    p.height = 1;
    p.bpp = c.bpp;
    p.compression = c.compression;
    p.masks = c.masks;
    p.pixels = c.pixel;
    const Bitmap bmp = decode_bmp(build(p));
    EXPECT_EQ(bmp.bpp(), c.out_bpp);
    EXPECT_EQ(bmp.pixel(0, 0), c.expected);
}

void PrintTo(const MaskCase& c, std::ostream* os) { *os << c.name; }

// plain32 bytes are blue, green, red and an ignored fourth byte. The swapped case moves the red
// mask to the low byte, so 30 becomes red. Compression 6 carries a fourth mask. In the 5-5-5 cases
// 0x7fff is all ones and 0x7c00 is red alone. 0x8410 holds red 16 of 31, green 32 of 63 and blue
// 16 of 31; the expected 132, 130, 132 equal those values widened by repeating their top bits, as
// (16 << 3) | (16 >> 2) = 132.
const MaskCase kMaskCases[] = {
    {"plain32", 40, 32, 0, {}, {30, 20, 10, 99}, 32, rgb(10, 20, 30)},
    {"bitfields32_v3", 40, 32, 3, {0xff0000, 0xff00, 0xff}, {30, 20, 10, 0}, 32, rgb(10, 20, 30)},
    {"bitfields32_v4", 108, 32, 3, {0xff0000, 0xff00, 0xff, 0xff000000}, {30, 20, 10, 255}, 32, rgb(10, 20, 30)},
    {"bitfields32_swapped", 124, 32, 3, {0xff, 0xff00, 0xff0000}, {30, 20, 10, 0}, 32, rgb(30, 20, 10)},
    {"alphabitfields32", 40, 32, 6, {0xff0000, 0xff00, 0xff, 0xff000000}, {30, 20, 10, 7}, 32, rgb(10, 20, 30)},
    {"plain16_555_white", 40, 16, 0, {}, {0xff, 0x7f, 0, 0}, 24, kWhite},
    {"plain16_555_red", 40, 16, 0, {}, {0x00, 0x7c, 0, 0}, 24, rgb(255, 0, 0)},
    {"bitfields16_565_green", 40, 16, 3, {0xf800, 0x07e0, 0x001f}, {0xe0, 0x07, 0, 0}, 24, rgb(0, 255, 0)},
    {"bitfields16_565_mid", 56, 16, 3, {0xf800, 0x07e0, 0x001f, 0}, {0x10, 0x84, 0, 0}, 24,
     rgb(132, 130, 132)},
};

INSTANTIATE_TEST_SUITE_P(Bmp, BmpMaskTest, ::testing::ValuesIn(kMaskCases),
                         [](const auto& info) { return std::string(info.param.name); });

// make builds the bytes only when the test runs.
struct BadCase {
    const char* name;
    std::function<Bytes()> make;
};

// Returns two_by_two with one change applied.
BmpParts with(std::function<void(BmpParts&)> change) {
    BmpParts p = two_by_two();
    change(p);
    return p;
}

void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

// Every file here must fail with the same generic message. header_cut_short ends inside the info
// header. INT_MIN is the one height whose top-down size has no positive int32 counterpart.
// pixels_short_by_one leaves 13 of 16 bytes, one byte short of the top row's 6 pixel bytes.
// offset_near_uint_max plus the 16 pixel bytes does not fit in 32 bits.
const BadCase kBadCases[] = {
    {"empty", [] { return Bytes{}; }},
    {"magic_only", [] { return Bytes{'B', 'M'}; }},
    {"header_cut_short", [] { Bytes b = build(two_by_two()); b.resize(30); return b; }},
    {"wrong_magic", [] { Bytes b = build(two_by_two()); b[0] = 'P'; return b; }},
    {"unknown_header_size", [] { return build(with([](BmpParts& p) { p.header_size = 64; })); }},
    {"zero_width", [] { return build(with([](BmpParts& p) { p.width = 0; })); }},
    {"negative_width", [] { return build(with([](BmpParts& p) { p.width = -2; })); }},
    {"zero_height", [] { return build(with([](BmpParts& p) { p.height = 0; })); }},
    {"width_over_limit", [] { return build(with([](BmpParts& p) { p.width = kMaxBitmapSide + 1; })); }},
    {"height_over_limit", [] { return build(with([](BmpParts& p) { p.height = kMaxBitmapSide + 1; })); }},
    {"top_down_over_limit", [] { return build(with([](BmpParts& p) { p.height = -kMaxBitmapSide - 1; })); }},
    {"most_negative_height", [] { return build(with([](BmpParts& p) { p.height = INT_MIN; })); }},
    // A huge picture claimed by a tiny file must fail before anything is allocated.
    {"huge_size_tiny_file",
     [] { return build(with([](BmpParts& p) { p.width = kMaxBitmapSide; p.height = kMaxBitmapSide; })); }},
    {"two_bits_per_pixel", [] { return build(with([](BmpParts& p) { p.bpp = 2; })); }},
    {"zero_bits_per_pixel", [] { return build(with([](BmpParts& p) { p.bpp = 0; })); }},
    // Run-length files whose colour table is missing.
    {"rle4_no_table", [] { return build(with([](BmpParts& p) { p.bpp = 4; p.compression = 2; })); }},
    {"rle8_no_table", [] { return build(with([](BmpParts& p) { p.bpp = 8; p.compression = 1; })); }},
    {"embedded_jpeg", [] { return build(with([](BmpParts& p) { p.compression = 4; })); }},
    {"bitfields_on_24_bits", [] { return build(with([](BmpParts& p) { p.compression = 3; })); }},
    {"mask_with_holes",
     [] {
         // The red mask 0xf0f000 has its set bits split into two groups. The 16 bytes are the 2 x
         // 2 pixels at 4 bytes each.
         return build(with([](BmpParts& p) {
             p.bpp = 32;
             p.compression = 3;
             p.masks = {0xf0f000, 0xff00, 0xff};
             p.pixels.assign(16, 0);
         }));
     }},
    {"masks_cut_off",
     [] {
         // 14 + 40 + 8 keeps only two of the three 4-byte masks.
         Bytes b = build(with([](BmpParts& p) { p.bpp = 32; p.compression = 3; p.pixels.clear(); }));
         b.resize(14 + 40 + 8);
         return b;
     }},
    {"pixels_short_by_one", [] { Bytes b = build(two_by_two()); b.resize(b.size() - 3); return b; }},
    {"offset_past_end", [] { Bytes b = build(two_by_two()); put32(b, 10, 100000); return b; }},
    {"offset_into_file_header", [] { Bytes b = build(two_by_two()); put32(b, 10, 4); return b; }},
    {"offset_near_uint_max", [] { Bytes b = build(two_by_two()); put32(b, 10, 0xfffffff0u); return b; }},
    {"colour_table_past_end",
     [] {
         // With colours_used 0 an 8-bit file promises 256 four-byte entries, that is 1024 bytes.
         Bytes b = build(with([](BmpParts& p) { p.bpp = 8; p.pixels.assign(8, 0); }));
         b.resize(14 + 40 + 100);  // 256 entries promised, 25 present
         return b;
     }},
};

class BmpBadInputTest : public ::testing::TestWithParam<BadCase> {};

// Bad files give only the generic text, with no detail added.
TEST_P(BmpBadInputTest, IsRefusedAsNotValid) {
    const Bytes b = GetParam().make();
    EXPECT_EQ(error_text([&] { decode_bmp(b); }), "Bitmap image is not valid");
}

INSTANTIATE_TEST_SUITE_P(Bmp, BmpBadInputTest, ::testing::ValuesIn(kBadCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Run-length encoded streams, built byte by byte.

struct RleCase {
    const char* name;
    int bpp;
    std::int32_t width;
    std::int32_t height;  // negative: rows stored top-down
    // The pixel data bytes exactly as stored after the colour table.
    Bytes stream;
    // Expected colour indexes, one hex digit a pixel, top row first; empty
    // when the file must be refused.
    std::vector<std::string> rows;
    std::uint32_t compression = 0;  // 0: the one that matches bpp
};

void PrintTo(const RleCase& c, std::ostream* os) { *os << c.name; }

// An empty row list marks a stream the decoder must refuse.
const std::vector<std::string> kRefused;

// In RLE8 a pair count, index is a run. 0, 0 ends a line, 0, 1 ends the picture, 0, 2, dx, dy
// moves right and on by rows, and 0, n starts n literal indexes padded to an even byte count. Rows
// start at the bottom unless the height is negative. In runs_and_end_of_line, 3 × 1 and 2 × 2 fill
// the bottom row "11122", then 5 × 3 fill the top row. A width of 5 at 8 bits has an 8-byte
// stride, so runs, literals and moves may reach x = 8 but not 9.
const RleCase kRleCases[] = {
    // RLE8.
    {"runs_and_end_of_line", 8, 5, 2, {3, 1, 2, 2, 0, 0, 5, 3, 0, 0, 0, 1}, {"33333", "11122"}},
    {"odd_literal_run_padded", 8, 5, 1, {0, 3, 1, 2, 3, 0, 2, 4, 0, 1}, {"12344"}},
    {"even_literal_run", 8, 4, 1, {0, 4, 1, 2, 3, 4, 0, 1}, {"1234"}},
    {"delta_skips_pixels", 8, 5, 3, {1, 1, 0, 2, 2, 1, 1, 2, 0, 1}, {"00000", "00020", "10000"}},
    {"early_end_of_bitmap", 8, 3, 2, {3, 5, 0, 1}, {"000", "555"}},
    {"bytes_after_end_of_bitmap", 8, 2, 1, {2, 1, 0, 1, 0xff, 0xff, 9}, {"11"}},
    {"run_into_row_padding", 8, 5, 1, {8, 7, 0, 1}, {"77777"}},
    {"literal_into_row_padding", 8, 5, 1, {0, 7, 1, 2, 3, 4, 5, 6, 7, 0, 0, 1}, {"12345"}},
    {"delta_to_row_padding", 8, 5, 2, {0, 2, 8, 0, 0, 0, 1, 1, 0, 1}, {"10000", "00000"}},
    {"top_down", 8, 5, -2, {5, 1, 0, 0, 5, 2, 0, 1}, {"11111", "22222"}},
    {"top_down_delta", 8, 2, -3, {0, 2, 1, 2, 1, 3, 0, 1}, {"00", "00", "03"}},
    {"run_past_row_padding", 8, 5, 1, {9, 1, 0, 1}, kRefused},
    {"runs_adding_up_past_row", 8, 5, 1, {5, 1, 4, 1, 0, 1}, kRefused},
    {"literal_past_row_padding", 8, 5, 1, {0, 9, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 1}, kRefused},
    {"delta_past_right_edge", 8, 5, 2, {0, 2, 9, 0, 0, 1}, kRefused},
    {"delta_past_top", 8, 5, 2, {0, 2, 0, 2, 0, 1}, kRefused},
    {"pixels_after_last_row", 8, 5, 1, {5, 1, 0, 0, 1, 1, 0, 1}, kRefused},
    {"end_of_line_past_last_row", 8, 5, 1, {0, 0, 0, 0, 0, 1}, kRefused},
    {"no_end_of_bitmap", 8, 5, 1, {5, 1, 0, 0}, kRefused},
    {"empty_stream", 8, 5, 1, {}, kRefused},
    {"cut_inside_pair", 8, 5, 1, {5}, kRefused},
    {"cut_inside_delta", 8, 5, 2, {0, 2, 1}, kRefused},
    {"cut_inside_literal", 8, 5, 1, {0, 5, 1, 2, 3}, kRefused},
    {"literal_missing_its_padding", 8, 5, 1, {0, 3, 1, 2, 3, 0, 1}, kRefused},
    // RLE4: a run alternates its byte's two indexes, high nibble first.
    {"rle4_runs", 4, 5, 2, {5, 0x12, 0, 0, 4, 0x33, 1, 0x40, 0, 0, 0, 1}, {"33334", "12121"}},
    {"rle4_odd_literal_even_bytes", 4, 5, 1, {0, 3, 0x12, 0x30, 2, 0x45, 0, 1}, {"12345"}},
    {"rle4_literal_padded", 4, 6, 1, {0, 5, 0x12, 0x34, 0x50, 0, 1, 0x60, 0, 1}, {"123456"}},
    // Cross-checked with ImageMagick's reader.
    {"rle4_literal_delta_and_end",
     4, 5, 3,
     {5, 0x12, 0, 0, 0, 3, 0x34, 0x10, 2, 0x40, 0, 0, 0, 2, 2, 0, 1, 0x30, 0, 1},
     {"00300", "34140", "12121"}},
    {"rle4_run_into_row_padding", 4, 5, 1, {8, 0x12, 0, 1}, {"12121"}},
    {"rle4_run_past_row_padding", 4, 5, 1, {9, 0x12, 0, 1}, kRefused},
    {"rle4_literal_missing_its_padding", 4, 5, 1, {0, 5, 0x12, 0x34, 0x50, 0, 1}, kRefused},
    {"rle4_cut_short", 4, 5, 1, {4, 0x11}, kRefused},
    // The coding must match the depth.
    {"rle4_coding_on_8_bits", 8, 2, 1, {2, 0x11, 0, 1}, kRefused, 2},
    {"rle8_coding_on_4_bits", 4, 2, 1, {2, 1, 0, 1}, kRefused, 1},
};

class BmpRleTest : public ::testing::TestWithParam<RleCase> {};

TEST_P(BmpRleTest, DecodesLikeThePlainPicture) {
    const RleCase& c = GetParam();
    BmpParts p;
    p.bpp = c.bpp;
    p.width = c.width;
    p.height = c.height;
    // Sixteen table entries are enough for every index a single hex digit can name.
    p.colours_used = 16;
    for (int i = 0; i < 16; ++i) p.table.push_back(rgb(i * 16, 255 - i * 16, i));
    // 1 is RLE8 and 2 is RLE4, unless the case forces the other one.
    p.compression = c.compression != 0 ? c.compression : c.bpp == 8 ? 1 : 2;
    p.pixels = c.stream;
    const Bytes file = build(p);
    if (c.rows.empty()) {
        EXPECT_EQ(error_text([&] { decode_bmp(file); }), "Bitmap image is not valid");
        return;
    }
    // The same picture stored plainly, bottom row first.
    BmpParts plain = p;
    plain.compression = 0;
    plain.height = static_cast<std::int32_t>(c.rows.size());
    // Rows pad to whole 32-bit words: 4 bits × 5 pixels gives (20 + 31) / 32 × 4 = 4 bytes, and 8
    // bits × 5 pixels gives 8 bytes.
    const std::size_t stride = ((c.bpp * c.width + 31) / 32) * 4;
    plain.pixels.assign(stride * c.rows.size(), 0);
    for (std::size_t r = 0; r < c.rows.size(); ++r) {
        // Row r, counted from the top, goes to stored row rows - 1 - r.
        std::uint8_t* out = plain.pixels.data() + (c.rows.size() - 1 - r) * stride;
        for (int x = 0; x < c.width; ++x) {
            const int index = std::stoi(c.rows[r].substr(x, 1), nullptr, 16);
            // At 4 bits an even x takes the high nibble of its byte and an odd x the low one.
            if (c.bpp == 8) out[x] = static_cast<std::uint8_t>(index);
            else out[x / 2] |= static_cast<std::uint8_t>(x % 2 == 0 ? index << 4 : index);
        }
    }
    // Decoding the plain copy gives the reference, so the test relies only on the uncompressed
    // path being right.
    const Bitmap expected = decode_bmp(build(plain));
    const Bitmap bmp = decode_bmp(file);
    ASSERT_EQ(bmp.width(), expected.width());
    ASSERT_EQ(bmp.height(), expected.height());
    EXPECT_EQ(bmp.bpp(), c.bpp);
    EXPECT_EQ(bmp.palette(), expected.palette());
    for (int y = 0; y < bmp.height(); ++y)
        for (int x = 0; x < bmp.width(); ++x)
            EXPECT_EQ(bmp.pixel(x, y), expected.pixel(x, y)) << "at " << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(Bmp, BmpRleTest, ::testing::ValuesIn(kRleCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Writing.

Bitmap random_bitmap(int width, int height, int bpp, unsigned seed) {
    // Fills the whole bits buffer with random bytes; bitmaps of 8 bits or fewer also get random
    // 24-bit palette colours.
    Bitmap bmp(width, height, bpp);
    std::mt19937 rng(seed);
    for (std::uint8_t& byte : bmp.bits()) byte = static_cast<std::uint8_t>(rng());
    if (bpp <= 8)
        for (Color& c : bmp.palette()) c = rng() & 0xffffff;
    return bmp;
}

struct RoundTripCase {
    int bpp;
    int width;
    int height;
};

void PrintTo(const RoundTripCase& c, std::ostream* os) {
    *os << c.bpp << " bpp, " << c.width << " x " << c.height;
}

class BmpRoundTripTest : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(BmpRoundTripTest, DecodeGivesBackEveryPixelAtTheSameDepth) {
    const RoundTripCase& c = GetParam();
    // The seed depends on depth and width, so each case is repeatable: 24 bits and width 7 give
    // 175.
    const Bitmap original = random_bitmap(c.width, c.height, c.bpp, 7u * c.bpp + c.width);
    const Bytes file = encode_bmp(original);

    // 40-byte header, bottom-up (positive height), sizes that agree with the file.
    ASSERT_GE(file.size(), 54u);
    EXPECT_EQ(file[0], 'B');
    EXPECT_EQ(file[1], 'M');
    // Reads a little-endian 32-bit field of the encoded file.
    auto u32 = [&](std::size_t at) {
        return static_cast<std::uint32_t>(file[at] | file[at + 1] << 8 | file[at + 2] << 16 | file[at + 3] << 24);
    };
    EXPECT_EQ(u32(2), file.size());
    EXPECT_EQ(u32(14), 40u);
    EXPECT_EQ(static_cast<std::int32_t>(u32(22)), c.height);
    // The pixel offset plus stride × height must equal the file size. So the writer uses Bitmap's
    // stride, and nothing follows the pixels.
    EXPECT_EQ(u32(10) + static_cast<std::uint32_t>(original.stride() * c.height), file.size());

    const Bitmap back = decode_bmp(file);
    ASSERT_EQ(back.width(), c.width);
    ASSERT_EQ(back.height(), c.height);
    ASSERT_EQ(back.bpp(), c.bpp);
    EXPECT_EQ(back.palette(), original.palette());
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) ASSERT_EQ(back.pixel(x, y), original.pixel(x, y)) << x << "," << y;
}

// 33 one-bit pixels spill past one 32-bit word, giving an 8-byte stride; the 1 x 1 cases are the
// smallest pictures.
INSTANTIATE_TEST_SUITE_P(Bmp, BmpRoundTripTest,
                         ::testing::Values(RoundTripCase{1, 1, 1}, RoundTripCase{1, 33, 3}, RoundTripCase{4, 7, 5},
                                           RoundTripCase{8, 3, 4}, RoundTripCase{24, 1, 1},
                                           RoundTripCase{24, 7, 5}, RoundTripCase{32, 5, 3}),
                         [](const auto& info) {
                             return std::to_string(info.param.bpp) + "bpp_" + std::to_string(info.param.width) +
                                    "x" + std::to_string(info.param.height);
                         });

// ---------------------------------------------------------------------------
// Sizes from the headers alone, limits and pictures out of proportion to
// their data: refused before anything is allocated.

// An RLE8 file of width x height whose stream is `runs` runs of 255 pixels,
// as many to a row as fit, and then the end of the picture.
Bytes rle8_runs(std::int32_t width, std::int32_t height, std::size_t runs) {
    // Index 1 is white in the two-entry table.
    BmpParts p;
    p.bpp = 8;
    p.width = width;
    p.height = height;
    p.compression = 1;
    p.colours_used = 2;
    p.table = {kBlack, kWhite};
    int x = 0;
    for (std::size_t i = 0; i < runs; ++i) {
        // An end of line comes first whenever the next 255-pixel run would pass the width. With
        // width 1000 a row holds three runs, 765 pixels.
        if (x + 255 > width) {
            p.pixels.insert(p.pixels.end(), {0, 0});
            x = 0;
        }
        p.pixels.insert(p.pixels.end(), {255, 1});
        x += 255;
    }
    // The end-of-picture marker closes every stream, even one with no runs.
    p.pixels.insert(p.pixels.end(), {0, 1});
    return build(p);
}

// The bytes of run-length data in such a file (after the headers and the
// two colour table entries).
std::string data_bytes(const Bytes& file) { return std::to_string(file.size() - 14 - 40 - 8); }

TEST(BmpSize, FromTheHeadersAgreesWithTheDecoder) {
    plk::testing::ScratchDir dir;
    // The sample files, and a picture larger than the part of the file read.
    for (const char* name : {"rgb24_v3.bmp", "rgb24_core.bmp", "pal4_v3.bmp", "rle8_v3.bmp", "mono1_v3.bmp"}) {
        const Bitmap bmp = read_bmp(data_file(name));
        const BmpSize size = read_bmp_size(data_file(name));
        EXPECT_EQ(size.width, bmp.width()) << name;
        EXPECT_EQ(size.height, bmp.height()) << name;
    }
    const std::string big = dir.file("big.bmp");
    // A 3000 x 1800 picture at 24 bits, far larger than its headers.
    write_bmp(big, Bitmap(3000, 1800, 24));
    const BmpSize size = read_bmp_size(big);
    EXPECT_EQ(size.width, 3000);
    EXPECT_EQ(size.height, 1800);
    // The headers are checked against the file's length: pixels cut off, a
    // file that is no picture, a file that is not there.
    Bytes cut = read_file_bytes(big);
    // Halving the file cuts off pixels while keeping the headers intact.
    cut.resize(cut.size() / 2);
    write_file_atomic(big, cut);
    EXPECT_EQ(error_text([&] { read_bmp_size(big); }), "Bitmap image is not valid");
    write_file_atomic(big, std::string("not a picture"));
    EXPECT_EQ(error_text([&] { read_bmp_size(big); }), "Bitmap image is not valid");
    EXPECT_EQ(error_text([&] { read_bmp_size(dir.file("absent.bmp")); }), "Cannot open file " + dir.file("absent.bmp"));
}

TEST(BmpSize, LimitsAndDisproportionateRunLengthDataAreRefused) {
    // bomb holds 117 runs a row, so 476 runs take 4 line ends: 952 + 8 + 2 = 962 bytes.
    // short_stream holds 19 runs a row, so 1800 runs take 94 line ends: 3600 + 188 + 2 = 3790
    // bytes.
    const Bytes bomb = rle8_runs(30000, 30000, 476);
    const Bytes short_stream = rle8_runs(5000, 1000, 1800);
    struct Case {
        const char* name;
        Bytes file;
        // Per the messages, the first value caps each side and the second caps the total pixels.
        // "at the limit" (400 × 200 = 80000) shows both caps are inclusive.
        BmpLimit limit;
        std::string error;  // "" when it is taken
    } cases[] = {
        // Under 1 KB of runs claiming 30000 x 30000: 900 million pixels.
        {"bomb", bomb, {}, "Bitmap image is not valid: " + data_bytes(bomb) + " bytes of compressed data for a "
                           "picture of 30000 x 30000 pixels"},
        // Up to a million pixels take any stream, beyond that 1024 a byte:
        // 6546 bytes for 6 million, 3790 bytes not for 5 million.
        {"small picture, early end", rle8_runs(1000, 1000, 0), {}, ""},
        {"in proportion", rle8_runs(3000, 2000, 3000), {}, ""},
        {"just out of proportion", short_stream, {},
         "Bitmap image is not valid: " + data_bytes(short_stream) +
             " bytes of compressed data for a picture of 5000 x 1000 pixels"},
        {"side beyond the limit", rle8_runs(401, 10, 0), {400, 1'000'000},
         "Bitmap image of 401 x 10 pixels is too large (at most 400 pixels a side and 1000000 pixels in all)"},
        {"pixels beyond the limit", rle8_runs(300, 300, 0), {400, 80'000},
         "Bitmap image of 300 x 300 pixels is too large (at most 400 pixels a side and 80000 pixels in all)"},
        {"at the limit", rle8_runs(400, 200, 0), {400, 80'000}, ""},
    };
    for (const Case& c : cases) {
        if (c.error.empty()) {
            // The checker and the decoder must agree on the accepted size.
            const BmpSize size = check_bmp(c.file, 0, c.limit);
            const Bitmap bmp = decode_bmp(c.file, c.limit);
            EXPECT_EQ(size.width, bmp.width()) << c.name;
            EXPECT_EQ(size.height, bmp.height()) << c.name;
        } else {
            // Both must refuse with the identical message.
            EXPECT_EQ(error_text([&] { check_bmp(c.file, 0, c.limit); }), c.error) << c.name;
            EXPECT_EQ(error_text([&] { decode_bmp(c.file, c.limit); }), c.error) << c.name;
        }
    }
    // Only the start of a file, with the whole file's length: the same verdict.
    EXPECT_EQ(error_text([&] { check_bmp(std::span(bomb).first(200), bomb.size()); }),
              "Bitmap image is not valid: " + data_bytes(bomb) +
                  " bytes of compressed data for a picture of 30000 x 30000 pixels");
    // Pins the byte count worked out above, so the "just out of proportion" case keeps testing
    // what its comment says.
    EXPECT_EQ(data_bytes(short_stream), "3790");
}

// The encoder keeps a short palette at its own length rather than padding it. Index 200 and any
// other pixel compare equal to what the original bitmap reports.
TEST(BmpEncode, IndexedPaletteShorterOrMissing) {
    Bitmap short_palette(4, 1, 8);
    short_palette.palette() = {rgb(1, 2, 3), rgb(4, 5, 6)};
    short_palette.row(0)[0] = 1;
    short_palette.row(0)[1] = 0;
    short_palette.row(0)[2] = 200;  // past the palette: reads as black
    Bitmap back = decode_bmp(encode_bmp(short_palette));
    EXPECT_EQ(back.palette().size(), 2u);
    for (int x = 0; x < 4; ++x) EXPECT_EQ(back.pixel(x, 0), short_palette.pixel(x, 0)) << x;

    // A 4-bit bitmap with no palette comes back with all 16 entries, and every pixel reads black.
    Bitmap no_palette(3, 1, 4);
    no_palette.palette().clear();
    back = decode_bmp(encode_bmp(no_palette));
    EXPECT_EQ(back.palette().size(), 16u);
    for (int x = 0; x < 3; ++x) EXPECT_EQ(back.pixel(x, 0), kBlack);
}

// A default-constructed Bitmap has nothing to encode.
TEST(BmpEncode, EmptyBitmapIsRefused) {
    EXPECT_EQ(error_text([] { encode_bmp(Bitmap()); }), "Bitmap image is not valid");
}

TEST(BmpWrite, WritesReadableFileAndReplacesOldOne) {
    plk::testing::ScratchDir dir;
    const std::string path = dir.file("out.bmp");
    // An existing file that write_bmp must replace.
    write_file_atomic(path, std::string("old"));
    const Bitmap original = random_bitmap(6, 4, 24, 3);
    write_bmp(path, original);
    const Bitmap back = read_bmp(path);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x) ASSERT_EQ(back.pixel(x, y), original.pixel(x, y));
}

// A folder that does not exist makes creation fail, and the message names the path given.
TEST(BmpWrite, FailureNamesThePathAndLeavesOldFile) {
    plk::testing::ScratchDir dir;
    const std::string missing_dir = dir.file("no/such/dir/out.bmp");
    EXPECT_EQ(error_text([&] { write_bmp(missing_dir, Bitmap(2, 2, 24)); }), "Cannot create file " + missing_dir);

    const std::string existing = dir.file("keep.bmp");
    write_file_atomic(existing, std::string("precious"));
    // Encoding fails before anything is written, so the old file keeps its bytes.
    EXPECT_THROW(write_bmp(existing, Bitmap()), AppError);
    EXPECT_EQ(read_file_bytes(existing), Bytes({'p', 'r', 'e', 'c', 'i', 'o', 'u', 's'}));
}

}  // namespace
}  // namespace plk
