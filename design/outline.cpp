/*
 * Reads the stored outline through a clamped segment count and converts its double coordinates to
 * truncated int pixels for closing it. close_outline first asks closing_appends_segment whether
 * the ends of the first and last segments lie more than 30 pixels apart (Manhattan). If they do,
 * it writes a closing segment into the next slot and raises segment_count; otherwise it moves the
 * last end onto the first start. It then takes the box of all ends from outline_box and returns
 * that box's centre.
 */
#include "design/outline.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

namespace plk {

int stored_segments(const DesignState& d) { return std::clamp(d.segment_count, 0, kSegmentStorage); }

int trunc_px(double v) {
    constexpr double kLimit = 1e9;
    if (std::isnan(v)) return 0;
    // Infinite values are held here too, so the +inf and -inf starts of an empty box convert to
    // 1e9 and -1e9.
    if (v > kLimit) return static_cast<int>(kLimit);
    if (v < -kLimit) return -static_cast<int>(kLimit);
    return static_cast<int>(v);
}

OutlineBox outline_box(const DesignState& d) {
    const double inf = std::numeric_limits<double>::infinity();
    OutlineBox b{inf, inf, -inf, -inf};
    for (int i = 0; i < stored_segments(d); ++i) {
        const OutlineSegment& s = d.segments[static_cast<std::size_t>(i)];
        b.min_x = std::min({b.min_x, s.x1, s.x2});
        b.max_x = std::max({b.max_x, s.x1, s.x2});
        b.min_y = std::min({b.min_y, s.y1, s.y2});
        b.max_y = std::max({b.max_y, s.y1, s.y2});
    }
    return b;
}

bool closing_appends_segment(const DesignState& d) {
    const int n = stored_segments(d);
    if (n < 3) return false;
    const OutlineSegment& f = d.segments[0];
    const OutlineSegment& l = d.segments[static_cast<std::size_t>(n - 1)];
    const std::int64_t fx1 = trunc_px(f.x1), fy1 = trunc_px(f.y1);
    const std::int64_t fx2 = trunc_px(f.x2), fy2 = trunc_px(f.y2);
    const std::int64_t lx1 = trunc_px(l.x1), ly1 = trunc_px(l.y1);
    const std::int64_t lx2 = trunc_px(l.x2), ly2 = trunc_px(l.y2);
    auto manhattan = [](std::int64_t ax, std::int64_t ay, std::int64_t bx, std::int64_t by) {
        return std::llabs(ax - bx) + std::llabs(ay - by);
    };
    // The smallest of the four end-to-end distances is used, so a last segment drawn in either
    // direction counts as near the first. Example: the nearest ends (0,0) and (10,25) give 35,
    // more than 30, so a segment is appended.
    std::int64_t m = manhattan(fx1, fy1, lx1, ly1);
    for (std::int64_t v : {manhattan(fx1, fy1, lx2, ly2), manhattan(fx2, fy2, lx1, ly1), manhattan(fx2, fy2, lx2, ly2)}) {
        if (v < m) m = v;
    }
    return m > 30;
}

Point close_outline(DesignState& d) {
    int n = stored_segments(d);
    if (n < 3) return Point{kNone, kNone};

    const OutlineSegment& first = d.segments[0];
    const int fx = trunc_px(first.x1);
    const int fy = trunc_px(first.y1);
    OutlineSegment& last = d.segments[static_cast<std::size_t>(n - 1)];
    // A full outline has no room for a closing wall: its end is moved instead.
    if (closing_appends_segment(d) && n < kMaxOutlineSegments) {
        // The slot is cleared first, so no field of an earlier segment stays in it.
        OutlineSegment& closing = d.segments[static_cast<std::size_t>(n)];
        closing = OutlineSegment{};
        closing.x1 = trunc_px(last.x2);
        closing.y1 = trunc_px(last.y2);
        closing.x2 = fx;
        closing.y2 = fy;
        n += 1;
        d.segment_count = n;
    } else {
        last.x2 = fx;
        last.y2 = fy;
    }

    // The centre of the box of all ends, whose minima start at 50000 and
    // maxima at 0: an outline entirely beyond 50000 or below 0 keeps those
    // starts. Halves truncate towards zero, as integer division does.
    const OutlineBox b = outline_box(d);
    // Example: ends running from x = 100 to x = 301 give min 100 and max 301, so cx = 100 + 201 /
    // 2 = 200.
    const std::int64_t min_x = std::min<std::int64_t>(kNone, trunc_px(b.min_x));
    const std::int64_t min_y = std::min<std::int64_t>(kNone, trunc_px(b.min_y));
    const std::int64_t max_x = std::max<std::int64_t>(0, trunc_px(b.max_x));
    const std::int64_t max_y = std::max<std::int64_t>(0, trunc_px(b.max_y));
    const std::int64_t cx = min_x + (max_x - min_x) / 2;
    const std::int64_t cy = min_y + (max_y - min_y) / 2;
    return Point{static_cast<int>(cx), static_cast<int>(cy)};
}

}  // namespace plk
