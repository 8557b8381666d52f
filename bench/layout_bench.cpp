// Layout run speed on the test designs, with and without the picture, the
// texture fill, and the cut list's run for the pieces alone.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "commands/file_commands.h"
#include "design/design_canvas.h"
#include "design/design_state.h"
#include "design/installer_settings.h"
#include "layout/classic_cut_list.h"
#include "layout/layout_run.h"
#include "layout/plan_run.h"
#include "layout/texture_fill.h"
#include "platform/gif.h"

namespace {

plk::DesignState load(const std::string& name) {
    plk::DesignState d;
    plk::reset_design(d);
    plk::open_design(d, std::string(PLK_TEST_DATA_DIR) + "/designs/" + name);
    plk::derive_stagger(d.style);
    d.grid_bitmap = plk::Bitmap(2400, 1700, 32);
    d.layout_bitmap = plk::Bitmap(2400, 1700, 32);
    return d;
}

const char* const kDesigns[] = {"rect_10x8.pk1", "l_shape.pk1", "poly_100.pk1", "hall_60x6.pk1", "slanted.pk1"};

void BM_Layout(benchmark::State& state) {
    const char* name = kDesigns[state.range(0)];
    const bool gif = state.range(1) != 0;
    plk::DesignState d = load(name);
    plk::LayoutRunHooks hooks;
    const std::string path = (std::filesystem::temp_directory_path() / "plk_bench_fdraw.gif").string();
    int boards = 0;
    for (auto _ : state) {
        const plk::LayoutSummary s = plk::drawlayout(d, hooks, gif ? path : std::string());
        // The run returns its drawing, so it cannot be optimised away.
        // (DoNotOptimize on an int local misreports it with this g++/benchmark pair.)
        boards = s.boards;
    }
    state.SetLabel(std::string(name) + (gif ? " +gif" : "") + " boards=" + std::to_string(boards));
    std::remove(path.c_str());
}
BENCHMARK(BM_Layout)
    ->ArgsProduct({{0, 1, 2, 3, 4}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The same run testing every pixel against every edge (no look-up table).
void BM_LayoutPlainRule(benchmark::State& state) {
    plk::DesignState d = load(kDesigns[state.range(0)]);
    plk::LayoutRunHooks hooks;
    hooks.plain_rule = true;
    for (auto _ : state) benchmark::DoNotOptimize(plk::drawlayout(d, hooks).boards);
    state.SetLabel(kDesigns[state.range(0)]);
}
BENCHMARK(BM_LayoutPlainRule)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_FillBoards(benchmark::State& state) {
    plk::DesignState d = load(kDesigns[state.range(0)]);
    const std::string dir = PLK_BIN_DIR;
    for (auto _ : state) {
        plk::fillboards(d, dir + "/lcolours.qvp", dir + "/lcolorT.qvp");
    }
    state.SetLabel(kDesigns[state.range(0)]);
}
BENCHMARK(BM_FillBoards)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Export Cut List: the full run of the chosen plan (range 1 = 0) against the
// run for the pieces alone (range 1 = 1), classic (range 0 = 0) or installer.
void BM_CutListPieces(benchmark::State& state) {
    plk::DesignState d = load("l_shape.pk1");
    if (state.range(0) != 0) d.installer.plan = plk::kInstallerPlan;
    const bool alone = state.range(1) != 0;
    std::size_t pieces = 0;
    for (auto _ : state) {
        if (alone) {
            pieces = plk::chosen_plan_pieces(d).size();
        } else {
            plk::DesignState work = d;
            pieces = plk::run_chosen_plan(work).pieces.size();
        }
        benchmark::ClobberMemory();
    }
    state.SetLabel(std::string(state.range(0) != 0 ? "installer" : "classic") + (alone ? " pieces alone" : " full run") +
                   " pieces=" + std::to_string(pieces));
}
BENCHMARK(BM_CutListPieces)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMillisecond);

// The classic plan's cut list alone on each test design: the walk on its
// small drawing, then its pieces measured on the room in millimetres.
void BM_ClassicCutList(benchmark::State& state) {
    const char* name = kDesigns[state.range(0)];
    const plk::DesignState d = load(name);
    std::size_t pieces = 0;
    for (auto _ : state) {
        pieces = plk::chosen_plan_pieces(d).size();
        benchmark::ClobberMemory();
    }
    state.SetLabel(std::string(name) + " pieces=" + std::to_string(pieces));
}
BENCHMARK(BM_ClassicCutList)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The measuring alone: the classic cut list from one walk's pieces.
void BM_ClassicMeasure(benchmark::State& state) {
    const char* name = kDesigns[state.range(0)];
    const plk::DesignState d = load(name);
    const plk::ClassicWalk w = plk::classic_walk(d);
    std::size_t pieces = 0;
    for (auto _ : state) {
        pieces = plk::classic_cut_list(d, w.pieces, w.boards).pieces.size();
        benchmark::ClobberMemory();
    }
    state.SetLabel(std::string(name) + " pieces=" + std::to_string(pieces));
}
BENCHMARK(BM_ClassicMeasure)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// What quartel --layout '#example1.pk1' does in the process, from reading the
// design to the GIF's bytes: the canvas size, the run of the chosen plan on a
// drawing of its own, and the encoding. The whole command, with the process
// start, is in command_bench.sh beside the floor probe.
void BM_Example1WithGif(benchmark::State& state) {
    const std::string bin = PLK_BIN_DIR;
    std::size_t bytes = 0;
    for (auto _ : state) {
        plk::DesignState d;
        plk::reset_design(d);
        plk::open_design(d, bin + "/#example1.pk1");
        plk::derive_stagger(d.style);
        plk::load_canvas_size(d, bin + "/quartel.dll");
        const plk::ChosenPlanRun r = plk::run_chosen_plan(d);
        bytes = plk::encode_gif(r.drawing).size();
    }
    state.SetLabel(std::to_string(bytes) + " bytes of GIF");
}
BENCHMARK(BM_Example1WithGif)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
