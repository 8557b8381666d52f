// The file commands' plain parts: what counts as a change since the design was
// last opened or saved, and Save As on the design.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "commands/file_commands.h"
#include "design/design_file.h"
#include "platform/error.h"
#include "platform/files.h"
#include "tests/support/error_text.h"
#include "tests/layout/layout_fixtures.h"

namespace plk {
namespace {

using test::ChangeDir;
using test::design_path;
using test::TempDir;
using plk::testing::error_text;

std::string slurp(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

// A design as Open leaves it, marked as saved.
struct Opened {
    Opened() {
        reset_design(d);
        open_design(d, design_path("rect_10x8.pk1"));
        saved.mark(d);
    }
    DesignState d;
    SavedDesign saved;
};

TEST(SavedDesign, WhatCountsAsAChange) {
    struct Case {
        const char* name;
        void (*change)(DesignState&);
        bool changed;
    } cases[] = {
        {"nothing", [](DesignState&) {}, false},
        {"a wall moved", [](DesignState& d) { d.segments[2].x1 += 0.5; }, true},
        {"a wall more", [](DesignState& d) { d.segments[d.segment_count++] = {30, 30, 60, 60}; }, true},
        {"units", [](DesignState& d) { d.unit_system = kMetric; }, true},
        {"price", [](DesignState& d) { d.material.price_per_carton = 30; }, true},
        {"wood sample", [](DesignState& d) { d.material.sample_index = 5; }, true},
        {"stagger style", [](DesignState& d) { d.style.stagger_style = 2; }, true},
        {"installer plan", [](DesignState& d) { d.installer.plan = kInstallerPlan; }, true},
        {"a laying rule", [](DesignState& d) { d.installer.min_rip_mm = 60; }, true},
        // What the file does not keep: saving would write the same text.
        {"kerf cleared", [](DesignState& d) { d.style.kerf = 0; }, true},
        {"the pair derived from the style", [](DesignState& d) { d.style.stagger_divisor = 3; }, false},
        {"board length past 15 digits", [](DesignState& d) { d.material.board_length += 1e-14; }, false},
        {"a layout run's canvases and view", [](DesignState& d) {
             d.layout_bitmap = Bitmap(10, 10, 32);
             d.edit_mode = 1;
             d.grid_ready = 1;
         }, false},
        {"the file name", [](DesignState& d) { d.file_name = "other.pk1"; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Opened o;
        c.change(o.d);
        EXPECT_EQ(o.saved.changed(o.d), c.changed);
        // Marked again, it is the saved design.
        o.saved.mark(o.d);
        EXPECT_FALSE(o.saved.changed(o.d));
    }
}

TEST(SavedDesign, AChangeTakenBackIsNoChange) {
    Opened o;
    const double price = o.d.material.price_per_carton;
    const OutlineSegment wall = o.d.segments[1];
    o.d.material.price_per_carton = 99;
    o.d.segments[1].y2 = 500;
    EXPECT_TRUE(o.saved.changed(o.d));
    o.d.material.price_per_carton = price;
    o.d.segments[1] = wall;
    EXPECT_FALSE(o.saved.changed(o.d));

    // A chain drawn and dropped leaves its walls in the records after the
    // outline; they are no part of it.
    const int walls = o.d.segment_count;
    o.d.segments[walls] = {1, 2, 3, 4};
    o.d.segments[walls + 1] = {5, 6, 7, 8};
    EXPECT_FALSE(o.saved.changed(o.d));
}

TEST(SavedDesign, AnEmptyOutlineNeverCountsAsChanged) {
    Opened o;
    o.d.segment_count = 0;
    o.d.material.price_per_carton = 1;
    EXPECT_FALSE(can_save(o.d));
    EXPECT_FALSE(o.saved.changed(o.d)) << "nothing to save";

    // A new design is saved as it stands; its first wall is a change.
    DesignState fresh;
    reset_design(fresh);
    SavedDesign saved;
    saved.mark(fresh);
    fresh.segments[0] = {30, 30, 90, 30};
    fresh.segment_count = 1;
    EXPECT_TRUE(can_save(fresh));
    EXPECT_TRUE(saved.changed(fresh));
}

TEST(SaveDesignAs, NamesTheDesignAndWritesTheBackupFirst) {
    TempDir tmp;
    ChangeDir cd(tmp.path());
    Opened o;
    save_design_as(o.d, "kitchen.pk1");
    EXPECT_EQ(o.d.file_name, "kitchen.pk1");
    EXPECT_EQ(slurp("kitchen.pk1"), slurp(design_path("rect_10x8.pk1")));
    EXPECT_EQ(slurp("autosave.pk1"), slurp("kitchen.pk1"));

    // A folder that is not there: refused with the file's name; the backup is
    // written, the design keeps the name it was given.
    o.d.material.price_per_carton = 30;
    try {
        save_design_as(o.d, "missing/x.pk1");
        ADD_FAILURE() << "not refused";
    } catch (const AppError& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot create file missing/x.pk1");
    }
    EXPECT_EQ(slurp("autosave.pk1"), design_text(o.d));
    EXPECT_EQ(slurp("kitchen.pk1"), slurp(design_path("rect_10x8.pk1")));
    EXPECT_EQ(o.d.file_name, "missing/x.pk1");
}

// Open refuses an outline that crosses itself and leaves the design as it
// was, so nothing can lay it out; a file that opens with parts skipped says
// which.
TEST(OpenDesign, CrossingOutlineRefusedAndWarningsReturned) {
    TempDir tmp;
    ChangeDir cd(tmp.path());
    const std::string rect = slurp(design_path("rect_10x8.pk1"));
    std::string bow_tie = rect;
    for (const auto& [from, to] : {std::pair<std::string, std::string>{"390,30,390,318", "390,318,390,30"},
                                   {"30,30,390,30", "30,30,390,318"},
                                   {"390,318,30,318", "390,30,30,318"}})
        bow_tie.replace(bow_tie.find(from), from.size(), to);
    write_file_atomic("bowtie.pk1", bow_tie);
    DesignState d;
    reset_design(d);
    EXPECT_EQ(error_text([&] { open_design(d, "bowtie.pk1"); }), "The outline crosses itself at wall 1 and wall 3");
    EXPECT_EQ(d.segment_count, 0);
    EXPECT_EQ(d.file_name, "");
    EXPECT_FALSE(can_save(d));

    write_file_atomic("typo.pk1", rect + "[INSTALLER]\r\nPlan,installer\r\nmin_pice_mm,250\r\n[ENDSEC]\r\n");
    const std::vector<std::string> warnings = open_design(d, "typo.pk1");
    EXPECT_EQ(d.segment_count, 4);
    EXPECT_EQ(d.installer.plan, kInstallerPlan);
    EXPECT_FALSE(d.installer.min_piece_mm.has_value());
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0], "Warning: line 17 of the design file: the installer key 'min_pice_mm' is not known (did "
                           "you mean min_piece_mm?); it is skipped");
}

// A file that fails to open leaves every part of the design as it was, the
// values read before the failure included; a file that opens brings its
// stagger pair with it.
TEST(OpenDesign, FailureLeavesTheDesignAsItWasAndSuccessDerivesTheStagger) {
    TempDir tmp;
    ChangeDir cd(tmp.path());
    const std::string rect = slurp(design_path("rect_10x8.pk1"));
    std::string bad_material = rect;
    const std::size_t consumer = bad_material.find("[CONSUMER]\r\n") + 12;
    bad_material.insert(bad_material.find(',', bad_material.find(',', consumer) + 1), "x");
    write_file_atomic("bad.pk1", bad_material);
    std::string thirds = rect;
    thirds.replace(thirds.find("\r\n[ENDSEC]", consumer) - 1, 1, "2");
    write_file_atomic("thirds.pk1", thirds);

    DesignState d;
    reset_design(d);
    d.segments[0] = OutlineSegment{1, 2, 3, 4};
    d.segment_count = 1;
    d.unit_system = kMetric;
    d.file_name = "mine.pk1";
    const Design before = design_value(d);
    EXPECT_EQ(error_text([&] { open_design(d, "bad.pk1"); }).rfind("bad.pk1 is not a Plankora design (line 13: ", 0), 0u)
        << error_text([&] { open_design(d, "bad.pk1"); });
    EXPECT_TRUE(design_value(d) == before);
    EXPECT_EQ(d.file_name, "mine.pk1");

    open_design(d, "thirds.pk1");
    EXPECT_EQ(d.style.stagger_style, 2);
    EXPECT_EQ(d.style.stagger_on, 1);
    EXPECT_EQ(d.style.stagger_divisor, 3);
}

}  // namespace
}  // namespace plk
