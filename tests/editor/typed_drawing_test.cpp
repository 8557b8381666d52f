// Typing wall lengths while a chain is drawn: rooms typed wall by wall, the
// label while typing, wrong entries, Escape, and mouse clicks after typing.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "design/length_text.h"
#include "design/wall_edit.h"
#include "editor/dimensions.h"
#include "editor/outline_editor.h"
#include "tests/editor/fake_view_host.h"

namespace plk {
namespace {

struct Typing {
    FakeViewHost host{800, 600};
    DesignState d = design_on(host, 1400, 900);
    OutlineEditor editor{d, host};

    void click(int x, int y, MouseButton b = MouseButton::Left) {
        editor.mouse_move(x, y);
        editor.mouse_down(b, x, y);
    }
    // Points the rubber band at (x, y), types the text and presses Enter.
    void wall(int x, int y, const std::string& text, bool lock_45 = false) {
        editor.mouse_move(x, y);
        for (char c : text) editor.type_text(std::string(1, c));
        editor.confirm_typed_length(lock_45);
    }
    double px(double mm) const { return mm_to_pixels(d, mm); }
};

void expect_corners(const DesignState& d, const std::vector<CanvasPoint>& want, double tolerance) {
    ASSERT_EQ(d.segment_count, static_cast<int>(want.size()));
    for (std::size_t i = 0; i < want.size(); ++i) {
        const OutlineSegment& s = d.segments[i];
        const CanvasPoint next = want[(i + 1) % want.size()];
        EXPECT_NEAR(s.x1, want[i].x, tolerance) << "wall " << i + 1;
        EXPECT_NEAR(s.y1, want[i].y, tolerance) << "wall " << i + 1;
        EXPECT_NEAR(s.x2, next.x, tolerance) << "wall " << i + 1;
        EXPECT_NEAR(s.y2, next.y, tolerance) << "wall " << i + 1;
    }
}

TEST(TypedDrawing, MetricRectangleClosesOnTheLastWall) {
    Typing t;
    t.d.unit_system = kMetric;
    t.click(120, 90);
    t.wall(300, 90, "4m");
    t.wall(t.editor.draw_start().x, 400, "3000mm");
    t.wall(10, t.editor.draw_start().y, "400cm");
    t.wall(t.editor.draw_start().x, 10, "3000");  // bare numbers are millimetres
    const double w = t.px(4000), h = t.px(3000);
    // Axis walls are exact: no tolerance.
    expect_corners(t.d, {{120, 90}, {120 + w, 90}, {120 + w, 90 + h}, {120, 90 + h}}, 0);
    EXPECT_EQ(t.d.drawing_active, 0);
    EXPECT_EQ(t.d.edit_mode, 2);
    EXPECT_TRUE(t.host.layout_enabled);
    EXPECT_FALSE(t.host.dimlabel_visible);
    EXPECT_EQ(format_length(t.d, pixels_to_feet(t.d, t.d.segments[0].x2 - t.d.segments[0].x1)), "4.000m");
}

TEST(TypedDrawing, EnglishLShape) {
    Typing t;
    t.click(60, 60);
    t.wall(200, 60, "12' 6 1/2\"");
    t.wall(t.editor.draw_start().x, 200, "5'");
    t.wall(t.editor.draw_start().x + 50, t.editor.draw_start().y, "150\"");
    t.wall(t.editor.draw_start().x, 500, "48");  // bare numbers are inches
    t.wall(10, t.editor.draw_start().y, "12'6 1/2 + 150\"");  // not a length: refused
    EXPECT_EQ(t.d.segment_count, 4);
    EXPECT_TRUE(t.editor.typing());
    t.editor.cancel_typing();
    const double a = t.px((12 * 12 + 6.5) * 25.4), b = t.px(60 * 25.4), c = t.px(150 * 25.4), e = t.px(48 * 25.4);
    t.wall(10, t.editor.draw_start().y, std::to_string(12 * 12 + 6.5 + 150));
    t.wall(t.editor.draw_start().x, 10, "9'");
    expect_corners(t.d, {{60, 60}, {60 + a, 60}, {60 + a, 60 + b}, {60 + a + c, 60 + b}, {60 + a + c, 60 + b + e},
                         {60, 60 + b + e}},
                   1e-9);
    EXPECT_EQ(t.d.edit_mode, 2);
}

TEST(TypedDrawing, SlantedRoomWithTheDirectionLocked) {
    Typing t;
    t.d.unit_system = kMetric;
    t.click(150, 90);
    t.wall(250, 180, "2.5m", true);   // about 42 degrees: locked to 45
    t.wall(600, t.editor.draw_start().y + 5, "3m", true);  // about 1 degree: 0
    t.wall(t.editor.draw_start().x - 50, t.editor.draw_start().y - 45, "2.5m", true);  // 222: 225
    t.wall(10, t.editor.draw_start().y, "3m");
    const double l = t.px(2500) * std::sqrt(0.5), m = t.px(3000);
    expect_corners(t.d, {{150, 90}, {150 + l, 90 + l}, {150 + l + m, 90 + l}, {150 + m, 90}}, 1e-9);
    EXPECT_EQ(t.d.edit_mode, 2);
    EXPECT_EQ(t.d.segments[3].x2, 150);  // closed on the start
}

TEST(TypedDrawing, LabelWrongEntriesAndEscape) {
    Typing t;
    EXPECT_FALSE(t.editor.type_text("1"));  // no chain: typing is not taken
    t.click(120, 90);
    t.editor.mouse_move(200, 90);
    EXPECT_TRUE(t.editor.type_text("3"));
    t.editor.type_text("'");
    EXPECT_EQ(t.host.dimlabel_text, "3'");
    t.editor.mouse_move(220, 90);  // moving keeps the typed text in the label
    EXPECT_EQ(t.host.dimlabel_text, "3'");
    EXPECT_TRUE(t.editor.type_backspace());
    EXPECT_EQ(t.host.dimlabel_text, "3");
    // Escape once: the typing goes, the chain stays.
    EXPECT_TRUE(t.editor.cancel_typing());
    EXPECT_FALSE(t.editor.typing());
    EXPECT_EQ(t.host.dimlabel_text, drawing_size_text(t.d, t.editor.draw_start(), t.editor.draw_end()));
    EXPECT_FALSE(t.editor.cancel_typing());  // the second Escape is the window's
    EXPECT_EQ(t.d.drawing_active, 1);

    struct Row {
        const char* text;
        int mouse_x;
        const char* status;  // part of it
    };
    const Row rows[] = {
        {"abc", 220, "not"},
        {"0", 220, "greater than 0"},
        {"1m", 120, "Point the mouse"},  // the rubber band has no direction
        {"20m", 220, "outside the drawing area"},
    };
    for (const Row& r : rows) {
        t.host.status.clear();
        t.wall(r.mouse_x, 90, r.text);
        EXPECT_NE(t.host.status.find(r.status), std::string::npos) << r.text << ": " << t.host.status;
        EXPECT_EQ(t.d.segment_count, 0) << r.text;
        EXPECT_EQ(t.editor.draw_start(), (Point{120, 90})) << r.text;
        t.editor.cancel_typing();
    }
}

// A typed wall that would cross the chain, or close it into an outline that
// crosses itself, is not taken: the chain and the typed text stay.
TEST(TypedDrawing, CrossingWallIsNotTaken) {
    Typing t;
    t.d.unit_system = kMetric;
    t.click(120, 400);
    t.wall(300, 400, "3m");
    t.wall(t.editor.draw_start().x, 600, "1m");
    t.wall(10, t.editor.draw_start().y, "1m");
    t.wall(t.editor.draw_start().x, 10, "2m");  // up across the first wall
    EXPECT_EQ(t.host.status, "The outline crosses itself at wall 1 and wall 4: that wall is not added.");
    EXPECT_EQ(t.d.segment_count, 3);
    EXPECT_EQ(t.editor.typed_text(), "2m");
    EXPECT_EQ(t.d.drawing_active, 1);
    t.editor.cancel_typing();

    // A bow tie typed to its start is not closed.
    Typing bow;
    bow.d.unit_system = kMetric;
    bow.click(120, 90);
    bow.wall(300, 90, "2m");
    bow.wall(120, 330, "2.828427m", true);
    bow.wall(300, bow.editor.draw_start().y, "2m");
    ASSERT_EQ(bow.d.segment_count, 3);
    bow.wall(120, 90, "2.828427m", true);  // back to the start
    EXPECT_EQ(bow.host.status,
              "The outline crosses itself at wall 2 and wall 4: it is not closed. Add a corner, or press Escape to start "
              "again.");
    EXPECT_EQ(bow.d.segment_count, 3);
    EXPECT_EQ(bow.d.drawing_active, 1);
    EXPECT_FALSE(bow.host.layout_enabled);
}

TEST(TypedDrawing, ClicksAfterTypedWallsStartWhereTheTypedWallEnds) {
    Typing t;
    t.click(120, 90);
    t.wall(300, 90, "100.3");  // inches: between grid points
    const double end = 120 + t.px(100.3 * 25.4);
    EXPECT_EQ(t.editor.chain_end().x, end);
    t.click(t.editor.draw_start().x, 300);
    ASSERT_EQ(t.d.segment_count, 2);
    EXPECT_EQ(t.d.segments[1].x1, end);
    EXPECT_EQ(t.d.segments[1].y1, 90);
    // Right-click ends the chain as it always did.
    t.click(120, 300, MouseButton::Right);
    EXPECT_EQ(t.d.edit_mode, 2);
    EXPECT_EQ(t.d.segment_count, 4);
}

}  // namespace
}  // namespace plk
