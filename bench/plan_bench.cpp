// Installer plan speed and board counts on rooms from 5 to 100 m^2 (1285 x 192
// boards, default rules, 3 mm kerf). Each run reports its boards, the area
// bound and the target (bound + 2 % + 1).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "design/design_state.h"
#include "layout/plan_run.h"
#include "plan/installer_plan.h"
#include "testing/rooms.h"

namespace {

using plk::plan::Pt;
namespace rooms = plk::plan::rooms;

struct Room {
    const char* name;
    std::vector<Pt> outline;
};

const std::vector<Room>& all_rooms() {
    static const std::vector<Room> r = {
        {"rect 2.5x2.0", rooms::rect(2500, 2000)},
        {"rect 4.0x5.0", rooms::rect(4000, 5000)},
        {"rect 5.0x4.0", rooms::rect(5000, 4000)},
        {"rect 3.3x3.7", rooms::rect(3300, 3700)},
        {"rect 6.0x4.5", rooms::rect(6000, 4500)},
        {"rect 10x10", rooms::rect(10000, 10000)},
        {"rect 12.5x8", rooms::rect(12500, 8000)},
        {"hall 20x2.5", rooms::rect(20000, 2500)},
        {"L 6x5", rooms::l_shape(6000, 5000, 2500, 2000)},
        {"L 11x10", rooms::l_shape(11000, 10000, 4000, 4500)},
        {"U 7x6", rooms::u_shape(7000, 6000, 3000, 3000)},
        {"U 12x10", rooms::u_shape(12000, 10000, 4000, 5000)},
        {"T 8x7", rooms::t_shape(8000, 7000, 2500, 3000)},
        {"slant 4x3", rooms::slanted(4000, 3000, 700, 500)},
        {"slant 9x8", rooms::slanted(9000, 8000, 1500, 1200)},
        {"slant 11x10", rooms::slanted(11000, 10000, 2000, 1500)},
    };
    return r;
}

void BM_InstallerPlan(benchmark::State& state) {
    const Room& room = all_rooms()[static_cast<std::size_t>(state.range(0))];
    plk::plan::Board board;
    plk::plan::Rules rules;
    rules.direction = static_cast<plk::plan::RowDirection>(state.range(1));
    int boards = 0;
    for (auto _ : state) {
        const plk::plan::PlanResult r = plk::plan::make_plan(room.outline, board, rules);
        boards = r.boards;
        benchmark::DoNotOptimize(boards);
    }
    const int bound = plk::plan::area_bound(room.outline, board, rules.gap);
    state.counters["boards"] = boards;
    state.counters["bound"] = bound;
    state.counters["rules_bound"] = plk::plan::rules_bound(room.outline, board, rules);
    state.counters["target"] = std::floor(bound * 1.02) + 1;
    state.counters["m2"] = std::round(plk::plan::shrunk_floor_area(room.outline, rules.gap) / 1e4) / 100;
    state.SetLabel(room.name);
}

void Rooms(benchmark::internal::Benchmark* b) {
    for (int i = 0; i < static_cast<int>(all_rooms().size()); ++i) b->Args({i, 2});
    b->Unit(benchmark::kMillisecond);
}

// A metric design of the room with 1285 x 192 mm boards, on a 2400 x 1700 canvas.
plk::DesignState design_of(const std::vector<Pt>& room, std::int32_t plan) {
    plk::DesignState d;
    plk::reset_design(d);
    d.unit_system = plk::kMetric;
    d.material.board_length = 1285 / 25.4;
    d.material.board_width = 192 / 25.4;
    plk::derive_stagger(d.style);
    d.layout_bitmap = plk::Bitmap(2400, 1700, 32);
    d.installer.plan = plan;
    d.installer.direction = plk::kRowsAuto;
    const double px_per_mm = d.grid_pixels / d.feet_per_grid / 304.8;
    d.segment_count = static_cast<int>(room.size());
    for (std::size_t i = 0; i < room.size(); ++i) {
        const Pt& a = room[i];
        const Pt& b = room[(i + 1) % room.size()];
        d.segments[i] = plk::OutlineSegment{30 + a.x * px_per_mm, 30 + a.y * px_per_mm, 30 + b.x * px_per_mm,
                                            30 + b.y * px_per_mm};
    }
    return d;
}

// The whole run of a design's plan as the window and the headless command
// make it: the plan, its drawing and summary lines (installer), or the
// classic walk with its cut list (classic, 1/2 stagger), for comparison.
void BM_DesignPlan(benchmark::State& state) {
    const Room& room = all_rooms()[static_cast<std::size_t>(state.range(0))];
    const std::int32_t plan = static_cast<std::int32_t>(state.range(1));
    plk::DesignState d = design_of(room.outline, plan);
    int boards = 0;
    for (auto _ : state) {
        const plk::ChosenPlanRun r = plk::run_chosen_plan(d);
        boards = 0;
        for (const plk::plan::Piece& p : r.pieces) boards = std::max(boards, p.board);
        benchmark::DoNotOptimize(boards);
    }
    plk::plan::Board board;
    state.counters["boards"] = boards;
    state.counters["bound"] = plk::plan::area_bound(room.outline, board, 10);
    state.SetLabel(std::string(room.name) + (plan == plk::kInstallerPlan ? " installer" : " classic"));
}

void DesignRooms(benchmark::internal::Benchmark* b) {
    for (int i = 0; i < static_cast<int>(all_rooms().size()); ++i)
        for (int plan : {plk::kInstallerPlan, plk::kClassicPlan}) b->Args({i, plan});
    b->Unit(benchmark::kMillisecond);
}

}  // namespace

BENCHMARK(BM_InstallerPlan)->Apply(Rooms);
BENCHMARK(BM_DesignPlan)->Apply(DesignRooms);
