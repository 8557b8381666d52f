#pragma once
// The board walk: lays boards row by row over the outline drawn in pure red on
// the layout canvas, cuts them at the walls, keeps and reuses offcuts, numbers
// and labels every board, and counts the boards to buy.
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "design/design_state.h"
#include "design/offcut_tag.h"
#include "layout/drawing_frame.h"
#include "platform/color.h"
#include "plan/piece_shape.h"
#include "platform/dc.h"

namespace plk {

// Result codes of cutpiece.
constexpr int kCutNoBoard = 0;
constexpr int kCutBoard = 1;
constexpr int kCutBoardWithOffcut = 3;
// Leftover directions.
constexpr std::int32_t kLeft = 1;
constexpr std::int32_t kRight = 2;
// Room the leftover table starts with; it grows beyond that when a run needs it.
constexpr int kLeftoverTableSize = 6000;

// Point in outline by the integer crossing rule over the edges
// (p[k-1], p[k mod n]); the division truncates towards zero.
bool insidepoly(const Point* points, int n, int x, int y);
// insidepoly at (x, y) or at one of its four diagonal neighbours.
bool insidepoly5(const Point* points, int n, int x, int y);

// The insidepoly5 answer for every pixel, computed once row by row, so each
// test of the walk is a table look-up. Gives exactly the plain rule's answer.
class InsideMask {
public:
    InsideMask() = default;
    InsideMask(const Point* points, int n);
    bool inside5(int x, int y) const {
        const long long cx = static_cast<long long>(x) - x0_;
        const long long cy = static_cast<long long>(y) - y0_;
        if (cx < 0 || cy < 0 || cx >= w_ || cy >= h_) return fallback_ && slow(x, y);
        return mask_[static_cast<std::size_t>(cy) * static_cast<std::size_t>(w_) + static_cast<std::size_t>(cx)] != 0;
    }

private:
    bool slow(int x, int y) const { return insidepoly5(points_.data(), static_cast<int>(points_.size()), x, y); }
    std::vector<Point> points_;
    std::vector<std::uint8_t> mask_;
    int x0_ = 0, y0_ = 0, w_ = 0, h_ = 0;
    bool fallback_ = false;  // outline too large for a table: use the plain rule
};

// Where a label goes on a shape (millimetres): the middle of the widest
// stretch of its inside along one of eight heights across it.
plan::Pt label_point(const plan::Polygon& shape);

// True when a lies within b - 2 to b + 2 inclusive.
bool nearlength(int a, int b);

struct Leftover {
    double length = 0;  // feet
    std::int32_t direction = kLeft;
};

// The offcuts of one run, with a best-fit search per direction.
class LeftoverTable {
public:
    int count() const { return static_cast<int>(items_.size()); }
    const Leftover& operator[](int i) const { return items_[static_cast<std::size_t>(i)]; }
    void clear();
    // Appends and returns the new index.
    int add(double length, std::int32_t direction);
    // Among the records of the direction at least `needed` long, takes the
    // shortest (lowest index on ties): its length becomes 0 and its index is
    // returned. kNone when none fits.
    int take(double needed, std::int32_t direction);

private:
    std::vector<Leftover> items_;
    // (length, index) per direction; taken records stay with length 0.
    std::set<std::pair<double, int>> by_dir_[2];
};

// A label drawn by the walk (for tests and diagnostics).
struct LabelRecord {
    int x = 0;
    int y = 0;
    std::string text;
    friend bool operator==(const LabelRecord&, const LabelRecord&) = default;
};

// A piece the walk laid (for the classic cut list), layout-canvas pixels.
struct WalkPiece {
    int left = 0, top = 0, right = 0, bottom = 0;  // the cell, cut back to the wall
    double length = 0;   // feet, as cut
    int board = 0;       // the new board's number, 0 when cut from a leftover
    int from = -1;       // the leftover it is cut from, or -1
    int leaves = -1;     // the leftover the cut leaves, or -1
    // Where the cell lies in the walk's grid: its row (0 is the first) and
    // its place in the row (0 is the cell at the right-hand wall).
    int row = 0;
    int cell = 0;
};

// Where the boards go on the layout canvas (layout-canvas pixels): worked
// out by the layout run, followed by the walk, reported in the summary.
struct DrawingGeometry {
    double scale = 0;  // canvas pixels per foot
    int left_margin = 0;
    int start_x = 0;   // the right-hand wall: where every row starts
    int start_y = 0;   // the top of the first row
    int end_y = 0;     // no row starts at or below this
    int board_px = 0;  // a board's length, rounded up to whole pixels
    int row_px = 0;    // a board's width, rounded up: the most a row is high
    // The exact board length and width on the canvas (0: board_px, row_px).
    // Rows and joints are placed at these exact positions, truncated, so they
    // never drift more than a pixel from where the boards really lie.
    double board_len = 0;
    double row_len = 0;

    double board_length_px() const { return board_len > 0 ? board_len : board_px; }
    double row_height_px() const { return row_len > 0 ? row_len : row_px; }
    // The top of row k (0 is the first); row k ends at row_top(k + 1).
    int row_top(int k) const { return start_y + static_cast<int>(k * row_height_px()); }
    // The x of a joint `offset` pixels left of start_x (offset >= 0).
    int joint_x(double offset) const { return start_x - static_cast<int>(offset); }
};

// Everything one walk needs; fixed for the run.
struct WalkInput : DrawingGeometry {
    const Point* points = nullptr;  // outline vertices on the layout canvas
    int n = 0;
    double progress_step = 0;
    Color board_pen = kBlack;
    // The floor has walls away from its outline (obstacles, doorways): a
    // cell whose four corners lie on the floor may still hold one.
    bool walls_within = false;
};

class BoardWalk {
public:
    BoardWalk(const DesignState& d, Dc& dc, const WalkInput& in);

    // Use the plain crossing rule instead of the look-up table (tests).
    void use_plain_rule(bool plain) { plain_ = plain; }
    // Every label drawn is appended here when set.
    void set_label_log(std::vector<LabelRecord>* log) { log_ = log; }
    // Every piece laid is appended here when set.
    void set_piece_log(std::vector<WalkPiece>* log) { pieces_ = log; }
    // Asked, where the drawing's pixels cannot tell (a sliver of floor too
    // small to draw, a cell whose floor the scan did not meet), whether the
    // cell (row, place in the row) holds floor in the room's real measures;
    // without it the pixels decide.
    void set_cell_floor(std::function<bool(int, int)> f) { cell_floor_ = std::move(f); }
    // The floor in a cell (row, place in the row) as the cut list lays it,
    // one outline a piece in millimetres, and the frame that puts those on
    // the drawing: a cell whose floor the scan did not meet is drawn and
    // labelled from them. Without it such a cell is counted but not drawn.
    void set_cell_parts(std::function<std::vector<plan::Polygon>(int, int)> f, const DrawingFrame& frame) {
        cell_parts_ = std::move(f);
        frame_ = frame;
    }
    // When set, a cell the walk lays whose floor an obstacle parts in two or
    // more pieces is listed here (row, place in the row) instead of being
    // labelled: its pieces are labelled after the walk with show_part, from
    // the cut list, which alone knows the offcuts between them. The label the
    // walk would have drawn still hides the walls under it from later scans,
    // so the walk decides as it would with it.
    void set_split_cells(std::vector<std::pair<int, int>>* cells) { split_cells_ = cells; }
    // Shows a piece of row `row` given in millimetres: its edges along the
    // row's lines where nothing is drawn there yet, and its label (logged),
    // placed as the walk places a cell's part's.
    void show_part(int row, const plan::Polygon& part, const std::string& text);
    // Called with the new progress1 position (0..100) whenever it changes.
    void set_progress(std::function<void(int)> cb, int start_position = 0) {
        progress_cb_ = std::move(cb);
        progress_ = start_position;
    }

    // The whole walk; returns the number of boards to buy. Row k spans
    // row_top(k)..row_top(k + 1); in a row the cells' edges are the joints
    // joint_x(offset) for offsets f, f + board, f + 2 board, ... (f from the
    // stagger), each cell handed to full_cell or cutpiece with those edges
    // (layout pixels; in_.scale pixels per foot).
    int layboards();

    bool inside5(int x, int y) const;
    int takeleftover(double needed, std::int32_t direction);
    int cutpiece(int left, int top, int right, int bottom, int direction, int n, bool ul, bool bl, bool ur,
                 bool br);
    // The cell with all four corners inside; updates n. length_ft is the
    // board length the cell stands for (its width on the canvas when left out).
    void full_cell(int left, int top, int right, int bottom, int& n);
    void full_cell(int left, int top, int right, int bottom, int& n, double length_ft);
    // True when the inside test holds anywhere in the cell although its four
    // corners are outside: a narrow part of the floor passes between them.
    bool floor_between_corners(int left, int top, int right, int bottom) const;
    // True when the plain inside test holds at one of the rectangle's own
    // pixels: right of its left edge up to its right edge, below its top
    // down to its bottom (the edges it shares are its neighbours' too).
    bool floor_within(int left, int top, int right, int bottom) const;
    // True when a wall pixel (pure red) lies strictly inside the rectangle.
    bool wall_within(int left, int top, int right, int bottom) const;

    const LeftoverTable& leftovers() const { return leftovers_; }
    int progress_position() const { return progress_; }

private:
    void label(int x, int y, const std::string& text);
    // True, when split cells are listed, if the current cell's floor is in
    // more than one part; the cell is then listed (once).
    bool defer_split_cell();
    // The effect of a label on later scans without the label: the walls its
    // glyphs would cover are hidden, every other pixel is left as it was.
    void ghost_label(int x, int y, const std::string& text);
    // The label of a cut cell in a room with walls within it: at (x, y) when
    // that is on the cell's floor, else on the floor of its largest part.
    void label_on_floor(int x, int y, const std::string& text);
    void log_piece(WalkPiece p);
    int add_leftover(double length, std::int32_t direction);
    void advance_progress(int n);
    void draw_cell_parts(int board, int left, int top, int right, int bottom);

    const DesignState& d_;
    Dc& dc_;
    WalkInput in_;
    InsideMask mask_;
    bool plain_ = false;
    LeftoverTable leftovers_;
    double kerf_allowance_ = 0;
    std::vector<LabelRecord>* log_ = nullptr;
    std::vector<WalkPiece>* pieces_ = nullptr;
    std::vector<std::pair<int, int>>* split_cells_ = nullptr;
    bool ghost_ = false;  // labels only hide the walls under them (ghost_label)
    int row_ = 0, cell_ = 0;  // the cell layboards is at, for the piece log
    std::function<void(int)> progress_cb_;
    std::function<bool(int, int)> cell_floor_;
    std::function<std::vector<plan::Polygon>(int, int)> cell_parts_;
    DrawingFrame frame_;
    int progress_ = 0;

    bool cell_has_floor() const { return !cell_floor_ || cell_floor_(row_, cell_); }
};

}  // namespace plk
