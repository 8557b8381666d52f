// Drawing speed: the whole canvas tiled with and without a clip to a room
// outline, the labels of a layout, a panel repaint with and without the
// high-DPI copy, a fresh white drawing and its GIF, and the floor probe's
// work beside them.
#include <benchmark/benchmark.h>
#include <gif_lib.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/bitmap.h"
#include "platform/dc.h"
#include "platform/gif.h"
#include "platform/region.h"

namespace {

using plk::Bitmap;

// Clipping should cost about what the copy itself costs: the per-row spans
// are computed once when the clip is selected, not per pixel. Range 0: 1 with
// the clip of a 100-corner outline, the most the layout allows.
void BM_StretchBltFullCanvas(benchmark::State& state) {
    const bool clipped = state.range(0) != 0;
    Bitmap canvas(2400, 1700);
    Bitmap tile(78, 46);
    for (int y = 0; y < 46; ++y)
        for (int x = 0; x < 78; ++x) tile.set_pixel(x, y, plk::rgb(x * 3, y * 5, 90));
    std::vector<plk::Point> pts;
    for (int i = 0; i < 100; ++i) {
        const double a = i * 2 * 3.14159265 / 100;
        const int r = i % 2 ? 800 : 700;
        pts.push_back({1200 + static_cast<int>(r * std::cos(a)), 850 + static_cast<int>(r * std::sin(a))});
    }
    const plk::Region room(pts);
    for (auto _ : state) {
        plk::Dc dc(canvas);
        if (clipped) dc.set_clip(&room);
        for (int y = 0; y < 1700; y += 30)
            for (int x = 0; x < 2400; x += 120) dc.stretch_blt(x, y, 120, 30, tile, 0, 0, 78, 46);
        benchmark::DoNotOptimize(canvas.row(0));
        benchmark::ClobberMemory();
    }
    state.SetLabel(clipped ? "clipped to a 100-corner room" : "unclipped");
}
BENCHMARK(BM_StretchBltFullCanvas)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A layout's few hundred labels and its footer, the font already open.
void BM_Labels(benchmark::State& state) {
    Bitmap bm(2400, 1700);
    plk::Dc dc(bm);
    dc.set_text_align(plk::TextAlign::CenterBaseline);
    dc.set_bk_mode(plk::BkMode::Transparent);
    dc.set_text_color(plk::rgb(255, 10, 10));
    dc.text_out(100, 100, "0123456789");  // opens the font
    for (auto _ : state) {
        dc.select_font(plk::Font{});
        for (int i = 0; i < 400; ++i) dc.text_out(50 + (i % 40) * 55, 40 + (i / 40) * 150, std::to_string(i + 1));
        dc.select_font(plk::Font{"Arial", 64, 400, false});
        dc.text_out(1200, 1600, "FOR NON-COMMERCIAL USE ONLY");
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Labels)->Unit(benchmark::kMillisecond);

// One repaint of a 1200 x 800 panel as the editor makes it: the canvas's
// window copied on, an outline of 8 walls and 12 dimension texts. Range 0:
// the surface's finer copy scale, 1 (none) or 2 (a screen at pixel ratio 2,
// which draws everything again at twice the resolution).
void BM_PanelRepaint(benchmark::State& state) {
    const int fine = static_cast<int>(state.range(0));
    Bitmap canvas(2400, 1700);
    {
        plk::Dc dc(canvas);
        dc.select_pen(plk::Pen{plk::rgb(200, 212, 228), 1});
        for (int x = 0; x < 2400; x += 12) dc.line(x, 0, x, 1700);
        for (int y = 0; y < 1700; y += 12) dc.line(0, y, 2400, y);
    }
    Bitmap panel(1200, 800);
    panel.set_fine_scale(fine);
    for (auto _ : state) {
        plk::Dc dc(panel);
        dc.bit_blt(0, 0, 1200, 800, canvas, 300, 200);
        dc.select_pen(plk::Pen{plk::kBlack, 2});
        const int xs[] = {100, 700, 700, 1000, 1000, 400, 400, 100};
        const int ys[] = {100, 100, 300, 300, 700, 700, 500, 500};
        for (int i = 0; i < 8; ++i) dc.line(xs[i], ys[i], xs[(i + 1) % 8], ys[(i + 1) % 8]);
        dc.set_text_align(plk::TextAlign::CenterBaseline);
        for (int i = 0; i < 12; ++i) dc.text_out(150 + 70 * i, 80 + 50 * (i % 5), "12' 6 1/2\"");
        benchmark::DoNotOptimize(panel.row(0));
        benchmark::ClobberMemory();
    }
    state.SetLabel(fine > 1 ? "with a finer copy at 2x" : "surface alone");
}
BENCHMARK(BM_PanelRepaint)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// A fresh white 2400 x 1700 drawing, first touch included: what every layout
// run pays before it draws.
void BM_FreshDrawing(benchmark::State& state) {
    for (auto _ : state) {
        Bitmap drawing(2400, 1700, 32);
        drawing.fill(plk::kWhite);
        benchmark::DoNotOptimize(drawing.row(1699));
    }
}
BENCHMARK(BM_FreshDrawing)->Unit(benchmark::kMillisecond);

// The GIF of a drawing like a layout's (the floor probe's pattern): few
// colours, long runs; with our LZW compressor (0) and giflib's (1).
void BM_EncodeGif(benchmark::State& state) {
    Bitmap bmp(2400, 1700, 32);
    bmp.fill(plk::kWhite);
    for (int y = 80; y < 1600; y += 23)
        for (int x = 40; x < 2360; ++x) bmp.set_pixel32(x, y, plk::rgb(0, 0, 255));
    for (int y = 80, r = 0; y + 23 < 1600; y += 23, r++)
        for (int x = 40 + (r % 3) * 51; x < 2360; x += 154)
            for (int k = 0; k < 23; k++) bmp.set_pixel32(x, y + k, plk::rgb(0, 0, 255));
    for (int x = 40; x < 2360; x++) bmp.set_pixel32(x, 80, plk::rgb(255, 0, 0));
    const plk::GifLzw lzw = state.range(0) != 0 ? plk::GifLzw::Giflib : plk::GifLzw::Own;
    std::size_t bytes = 0;
    for (auto _ : state) bytes = plk::encode_gif(bmp, lzw).size();
    state.SetLabel(std::to_string(bytes) + " bytes, " + (state.range(0) != 0 ? "giflib's LZW" : "own LZW"));
}
BENCHMARK(BM_EncodeGif)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The floor probe's work in the process (../shared/tools/floor-probe.c), the
// yardstick of BM_Example1WithGif: a 2400 x 1700 drawing of 4 colours filled
// with its board pattern and written as a GIF file through giflib.
void BM_FloorProbeWork(benchmark::State& state) {
    constexpr int kW = 2400, kH = 1700;
    char path[] = "/tmp/plk_probe_XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0) {
        state.SkipWithError("no temporary file");
        return;
    }
    close(fd);
    std::vector<unsigned char> px(static_cast<std::size_t>(kW) * kH);
    auto at = [&](int x, int y) -> unsigned char& { return px[static_cast<std::size_t>(y) * kW + x]; };
    for (auto _ : state) {
        std::memset(px.data(), 0, px.size());
        for (int y = 80; y < 1600; y += 23) std::memset(&at(40, y), 1, 2320);
        for (int y = 80, r = 0; y + 23 < 1600; y += 23, r++)
            for (int x = 40 + (r % 3) * 51; x < 2360; x += 154)
                for (int k = 0; k < 23; k++) at(x, y + k) = 1;
        for (int x = 40; x < 2360; x++) at(x, 80) = at(x, 1599) = 2;
        int err = 0;
        GifFileType* g = EGifOpenFileName(path, false, &err);
        if (g == nullptr) {
            state.SkipWithError("cannot write the GIF");
            break;
        }
        GifColorType c[4] = {{255, 255, 255}, {0, 0, 255}, {255, 0, 0}, {0, 0, 0}};
        ColorMapObject* map = GifMakeMapObject(4, c);
        EGifPutScreenDesc(g, kW, kH, 2, 0, map);
        EGifPutImageDesc(g, 0, 0, kW, kH, false, nullptr);
        for (int y = 0; y < kH; y++) EGifPutLine(g, &at(0, y), kW);
        GifFreeMapObject(map);
        EGifCloseFile(g, &err);
    }
    unlink(path);
}
BENCHMARK(BM_FloorProbeWork)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
