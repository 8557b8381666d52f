/*
 * Checks encode_gif and write_gif by decoding their output from memory with giflib's own reader
 * and comparing it pixel by pixel with the source Bitmap. The tests cover bit depths from 1 to 32,
 * exact colours up to 256 and nearest-colour mapping past that, the own LZW compressor against
 * giflib byte for byte, the speed on a full-size picture, and that write_gif replaces a file
 * atomically with mode 0644 under a 022 umask.
 */
#include "platform/gif.h"

#include <gif_lib.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <random>
#include <set>

#include "platform/error.h"
#include "platform/files.h"
#include "scratch_dir.h"

namespace plk {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Holds the decoded picture as resolved colours, not indices; palette_size is the colour map's
// ColorCount, which may exceed the colours actually used.
struct Decoded {
    int width = 0;
    int height = 0;
    int palette_size = 0;
    std::vector<Color> palette;
    std::vector<Color> pixels;  // row by row
    Color at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

struct Reader {
    // The bytes are borrowed, not owned; pos is the next unread byte and never passes
    // data->size().
    const Bytes* data;
    std::size_t pos = 0;
};

int read_from_memory(GifFileType* gif, GifByteType* buffer, int length) {
    auto* r = static_cast<Reader*>(gif->UserData);
    // A request near the end is clamped to what remains, so giflib receives fewer bytes, and 0
    // once everything is read.
    const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(length), r->data->size() - r->pos);
    std::memcpy(buffer, r->data->data() + r->pos, n);
    r->pos += n;
    return static_cast<int>(n);
}

// Decodes with giflib itself, so the file is checked by an independent reader.
Decoded decode(const Bytes& file) {
    // reader lives on the stack for the whole decode, since DGifOpen keeps its address as UserData
    // for every callback.
    Reader reader{&file};
    int error = 0;
    GifFileType* gif = DGifOpen(&reader, read_from_memory, &error);
    Decoded d;
    if (gif == nullptr) {
        ADD_FAILURE() << "DGifOpen failed: " << error;
        return d;
    }
    // Exactly one image is expected; a file with none or several counts as a failure.
    if (DGifSlurp(gif) != GIF_OK || gif->ImageCount != 1) {
        ADD_FAILURE() << "DGifSlurp failed: " << gif->Error;
        DGifCloseFile(gif, &error);
        return d;
    }
    const SavedImage& image = gif->SavedImages[0];
    // The image's local colour map is used when present, otherwise the global one.
    const ColorMapObject* map = image.ImageDesc.ColorMap ? image.ImageDesc.ColorMap : gif->SColorMap;
    d.width = gif->SWidth;
    d.height = gif->SHeight;
    // The image must cover the whole screen, because RasterBits is read below as width * height
    // pixels from the origin.
    EXPECT_EQ(image.ImageDesc.Width, d.width);
    EXPECT_EQ(image.ImageDesc.Height, d.height);
    d.palette_size = map->ColorCount;
    for (int i = 0; i < map->ColorCount; ++i)
        d.palette.push_back(rgb(map->Colors[i].Red, map->Colors[i].Green, map->Colors[i].Blue));
    for (int i = 0; i < d.width * d.height; ++i) {
        const int index = image.RasterBits[i];
        EXPECT_LT(index, map->ColorCount);
        // An index past the map, already flagged by EXPECT_LT, becomes kInvalidColor so the
        // picture comparison fails at that pixel too.
        d.pixels.push_back(index < map->ColorCount ? d.palette[index] : kInvalidColor);
    }
    DGifCloseFile(gif, &error);
    return d;
}

void expect_same_picture(const Bitmap& bmp, const Decoded& gif) {
    ASSERT_EQ(gif.width, bmp.width());
    ASSERT_EQ(gif.height, bmp.height());
    // An ASSERT inside a void helper returns from the helper at the first mismatching pixel and
    // reports its position.
    for (int y = 0; y < bmp.height(); ++y)
        for (int x = 0; x < bmp.width(); ++x)
            ASSERT_EQ(gif.at(x, y), bmp.pixel(x, y)) << "at " << x << "," << y;
}

// A small drawing: white ground, a few coloured lines and a block of
// near-whites, which a 5-bit quantiser would merge with white.
Bitmap drawing(int width, int height, int bpp) {
    Bitmap bmp(width, height, bpp);
    if (bpp <= 8) {
        std::vector<Color>& pal = bmp.palette();
        const Color colours[] = {kWhite, kBlack, rgb(255, 0, 0), rgb(0, 128, 0), rgb(254, 254, 254),
                                 rgb(0, 0, 255), rgb(250, 250, 250), rgb(12, 34, 56)};
        for (std::size_t i = 0; i < pal.size(); ++i) pal[i] = colours[i % 8];
    }
    bmp.fill(kWhite);
    for (int x = 0; x < width; ++x) bmp.set_pixel(x, height / 2, kBlack);
    // y % width wraps the red diagonal back to the left edge when the picture is taller than it is
    // wide.
    for (int y = 0; y < height; ++y) bmp.set_pixel(y % width, y, rgb(255, 0, 0));
    if (bpp != 1) {
        bmp.set_pixel(width - 1, 0, rgb(254, 254, 254));
        bmp.set_pixel(0, height - 1, rgb(0, 0, 255));
    }
    return bmp;
}

class GifDepthTest : public ::testing::TestWithParam<int> {};

TEST_P(GifDepthTest, FewColoursComeBackExact) {
    const int bpp = GetParam();
    const Bitmap bmp = drawing(13, 9, bpp);
    const Decoded gif = decode(encode_gif(bmp));
    expect_same_picture(bmp, gif);
    if (bpp != 1) {
        // At (12, 0) the near-white 254,254,254 must stay distinct from the true white at (1, 0).
        EXPECT_EQ(gif.at(12, 0), rgb(254, 254, 254));
        EXPECT_EQ(gif.at(1, 0), kWhite);
    }
}

INSTANTIATE_TEST_SUITE_P(Gif, GifDepthTest, ::testing::Values(1, 4, 8, 24, 32),
                         [](const auto& info) { return std::to_string(info.param) + "bpp"; });

TEST(GifEncode, SmallestPictures) {
    Bitmap one(1, 1, 32);
    one.set_pixel(0, 0, rgb(1, 2, 3));
    Decoded gif = decode(encode_gif(one));
    expect_same_picture(one, gif);
    EXPECT_EQ(gif.palette_size, 2);  // a colour map has at least two entries

    Bitmap line(300, 1, 24);
    line.fill(rgb(9, 9, 9));
    expect_same_picture(line, decode(encode_gif(line)));
}

TEST(GifEncode, IndexPastThePaletteIsBlackAsInTheBitmap) {
    Bitmap bmp(3, 1, 8);
    bmp.palette() = {rgb(200, 100, 50)};
    bmp.row(0)[0] = 0;
    bmp.row(0)[1] = 1;
    // The palette has one entry, so indices 1 and 255 lie past it; the GIF must show the same
    // black that the bitmap reports for them.
    bmp.row(0)[2] = 255;
    expect_same_picture(bmp, decode(encode_gif(bmp)));
}

// n distinct colours, colour i on (n - i) * 3 pixels, so the most frequent
// come first and every count differs.
Bitmap many_colours(int n) {
    int total = 0;
    // The total is 3n(n+1)/2: for 256 colours that is 98688 = 64 × 1542, so the rows are full,
    // while 400 colours give 240600 and a last row with 40 black filler pixels.
    for (int i = 0; i < n; ++i) total += (n - i) * 3;
    const int width = 64;
    Bitmap bmp(width, (total + width - 1) / width, 32);
    bmp.fill(rgb(0, 0, 0));
    int p = 0;
    for (int i = 0; i < n; ++i)
        for (int k = 0; k < (n - i) * 3; ++k, ++p)
            bmp.set_pixel32(p % width, p / width, rgb(i % 256, (i * 7) % 256, i / 256 * 40 + 1));
    return bmp;
}

TEST(GifEncode, ExactlyTwoHundredFiftySixColoursStayExact) {
    const Bitmap bmp = many_colours(256);  // fills its rows exactly: no other colour
    const Decoded gif = decode(encode_gif(bmp));
    EXPECT_EQ(gif.palette_size, 256);
    expect_same_picture(bmp, gif);
}

TEST(GifEncode, BeyondTwoHundredFiftySixTheMostFrequentStayExactRestGoNearest) {
    const Bitmap bmp = many_colours(400);
    const Decoded gif = decode(encode_gif(bmp));
    ASSERT_EQ(gif.width, bmp.width());
    ASSERT_EQ(gif.palette_size, 256);
    std::set<Color> palette(gif.palette.begin(), gif.palette.end());
    auto dist = [](Color a, Color b) {
        const int dr = red_of(a) - red_of(b), dg = green_of(a) - green_of(b), db = blue_of(a) - blue_of(b);
        return dr * dr + dg * dg + db * db;
    };
    for (int y = 0; y < bmp.height(); ++y)
        for (int x = 0; x < bmp.width(); ++x) {
            const Color original = bmp.pixel(x, y);
            const Color got = gif.at(x, y);
            // Every pixel must be a palette colour, and no palette colour may be nearer its
            // original than the one chosen; ties are allowed.
            ASSERT_TRUE(palette.count(got));
            // Kept colours are exact; the others get the nearest kept colour.
            for (const Color c : palette) ASSERT_LE(dist(original, got), dist(original, c)) << x << "," << y;
        }
    // The 200 most frequent colours (well inside the 256 kept) are all exact.
    for (int i = 0; i < 200; ++i) EXPECT_TRUE(palette.count(rgb(i % 256, (i * 7) % 256, i / 256 * 40 + 1))) << i;
}

TEST(GifEncode, EmptyBitmapIsRefused) {
    try {
        // A default-constructed Bitmap has no pixels and must be refused with this exact message.
        encode_gif(Bitmap());
        FAIL() << "no error";
    } catch (const AppError& e) {
        EXPECT_STREQ(e.what(), "Bitmap image is not valid");
    }
}

// The full-size layout drawing: must stay quick (a per-pixel std::map would
// take about a second). The bound is loose on purpose; sanitizer builds are slow.
TEST(GifEncode, FullSizeDrawingIsQuick) {
    Bitmap bmp(2400, 1700, 32);
    for (int y = 0; y < 1700; y += 40)
        for (int x = 0; x < 2400; ++x) bmp.set_pixel32(x, y, rgb(0, 0, 128));
    for (int x = 0; x < 2400; x += 90)
        for (int y = 0; y < 1700; ++y) bmp.set_pixel32(x, y, rgb(255, 0, 0));
    for (int i = 0; i < 1700; ++i) bmp.set_pixel32(i, i, kBlack);
    const auto start = std::chrono::steady_clock::now();
    const Bytes file = encode_gif(bmp);
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    std::printf("encode 2400x1700: %lld ms, %zu bytes\n", static_cast<long long>(ms), file.size());
    // 1500 ms bounds only the encoding; decoding for the check below is not timed.
    EXPECT_LT(ms, 1500);
    expect_same_picture(bmp, decode(file));
}

// Our LZW compressor gives giflib's bytes exactly, on pictures that reach its
// corners: one pixel, a width of one, every code width up to 12 bits and the
// clear codes of a full table (noise), long runs (a drawing, runs of up to
// thousands of pixels over rows and clear codes), and palettes of
// 2 to 16 colours; 17 colours and more go to giflib itself.
TEST(GifEncode, OwnCompressionGivesGiflibsBytes) {
    // The fixed seed makes the noise and run pictures identical on every run, so a mismatch can be
    // reproduced.
    std::mt19937 rng(21);
    auto noise = [&](int w, int h, int colours) {
        Bitmap b(w, h, 32);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const int c = static_cast<int>(rng() % static_cast<unsigned>(colours));
                // Colour c maps to (13c, 255 - 7c, 3c), which stays distinct for every c from 0 to
                // 16.
                b.set_pixel32(x, y, rgb(c * 13, 255 - c * 7, c * 3));
            }
        return b;
    };
    Bitmap drawing(2400, 1700, 32);
    drawing.fill(kWhite);
    for (int y = 80; y < 1600; y += 23)
        for (int x = 40; x < 2360; ++x) drawing.set_pixel32(x, y, rgb(0, 0, 255));
    // Vertical 23-pixel segments every 154 columns, shifted 51 columns from row to row, give runs
    // broken at varying places.
    for (int y = 80, r = 0; y + 23 < 1600; y += 23, r++)
        for (int x = 40 + (r % 3) * 51; x < 2360; x += 154)
            for (int k = 0; k < 23; k++) drawing.set_pixel32(x, y + k, rgb(0, 0, 255));
    for (int i = 0; i < 1700; ++i) drawing.set_pixel32(i, i, kBlack);
    drawing.set_pixel32(7, 9, rgb(255, 0, 0));
    const struct {
        const char* what;
        Bitmap bitmap;
    } cases[] = {
        {"one pixel", Bitmap(1, 1, 32)},
        {"one column of 2 colours", noise(1, 300, 2)},
        {"2 colours", noise(97, 61, 2)},
        {"3 colours", noise(200, 150, 3)},
        {"4 colours, many clears", noise(640, 480, 4)},
        {"8 colours", noise(333, 222, 8)},
        {"16 colours", noise(300, 200, 16)},
        {"17 colours (giflib's own)", noise(50, 40, 17)},
        {"a drawing of 4 colours", drawing},
        {"long runs across rows and clears", [&] {
             // Runs of 1 to 6000 pixels: strings of one colour longer than any
             // code so far, and the table filled and cleared within a run.
             Bitmap b(1000, 900, 32);
             int left = 0;
             Color c = kWhite;
             for (int y = 0; y < 900; ++y)
                 for (int x = 0; x < 1000; ++x, --left) {
                     if (left <= 0) {
                         // One run in four is up to 6000 pixels long and the rest up to 40; each
                         // run uses two rng draws, plus one more for its colour.
                         left = 1 + static_cast<int>(rng() % (rng() % 4 == 0 ? 6000u : 40u));
                         const Color colours[] = {kWhite, rgb(0, 0, 255), rgb(255, 0, 0)};
                         c = colours[rng() % 3];
                     }
                     b.set_pixel32(x, y, c);
                 }
             return b;
         }()},
        {"an 8-bit bitmap", [] {
             Bitmap b(31, 17, 8);
             for (int y = 0; y < 17; ++y)
                 for (int x = 0; x < 31; ++x) b.row(y)[x] = static_cast<std::uint8_t>((x * y) % 5);
             return b;
         }()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Bytes own = encode_gif(c.bitmap, GifLzw::Own);
        const Bytes giflib = encode_gif(c.bitmap, GifLzw::Giflib);
        // The sizes are compared first so a mismatch shows both lengths; then all bytes, and the
        // default call must match the own compressor.
        ASSERT_EQ(own.size(), giflib.size());
        EXPECT_TRUE(own == giflib);
        EXPECT_TRUE(encode_gif(c.bitmap) == own);
        expect_same_picture(c.bitmap, decode(own));
    }
}

TEST(GifWrite, WritesReadableFileWithUsualMode) {
    plk::testing::ScratchDir dir;
    const std::string path = dir.file("fdraw.gif");
    const Bitmap bmp = drawing(20, 10, 32);
    // Under umask 022 the new file gets 0644.
    const mode_t mask = ::umask(022);
    write_gif(path, bmp);
    ::umask(mask);
    expect_same_picture(bmp, decode(read_file_bytes(path)));
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
}

TEST(GifWrite, ReplacesOldPictureAndLeavesNoTemporaryFiles) {
    plk::testing::ScratchDir dir;
    const std::string path = dir.file("fdraw.gif");
    write_gif(path, drawing(5, 5, 32));
    const Bitmap second = drawing(8, 3, 24);
    write_gif(path, second);
    expect_same_picture(second, decode(read_file_bytes(path)));
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path())) ++files;
    // Only fdraw.gif remains after the replacement, with no temporary file.
    EXPECT_EQ(files, 1);
}

TEST(GifWrite, FailureTouchesNoFile) {
    plk::testing::ScratchDir dir;
    const std::string bad = dir.file("missing/fdraw.gif");
    try {
        write_gif(bad, drawing(5, 5, 32));
        FAIL() << "no error";
    } catch (const AppError& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot create file " + bad);
    }
    const std::string kept = dir.file("fdraw.gif");
    write_file_atomic(kept, std::string("old picture"));
    // The empty Bitmap makes write_gif throw, and the file already there keeps its old bytes.
    EXPECT_THROW(write_gif(kept, Bitmap()), AppError);
    const Bytes after = read_file_bytes(kept);
    EXPECT_EQ(std::string(after.begin(), after.end()), "old picture");
}

}  // namespace
}  // namespace plk
