#include "tools/imgview/zoom.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace imgview {

namespace {

// Zoom steps; at and above 1 each picture pixel covers whole device pixels.
constexpr std::array kSteps = {1.0 / 16, 1.0 / 12, 1.0 / 8, 1.0 / 6, 1.0 / 4, 1.0 / 3, 1.0 / 2,
                               2.0 / 3,  1.0,      2.0,     3.0,     4.0,     6.0,     8.0,
                               12.0,     16.0,     24.0,    32.0,    48.0,    64.0};

// Compares scales with a little slack, so a fit scale of 0.4999999 counts as
// the step 1/2 and the next step up is 2/3, not 1/2 again.
constexpr double kSlack = 1e-9;

}  // namespace

double actual_scale(double device_pixel_ratio) {
    return std::max(1.0, std::round(device_pixel_ratio));
}

double fit_scale(QSize picture, QSize area) {
    // An empty picture or window has no fit; the division below would give 0 or inf.
    if (picture.isEmpty() || area.isEmpty()) return 1.0;
    const double exact = std::min(double(area.width()) / picture.width(),
                                  double(area.height()) / picture.height());
    return exact >= 1.0 ? std::floor(exact + kSlack) : exact;
}

double zoom_step(double scale, int steps) {
    for (; steps > 0; --steps) {
        const auto next = std::upper_bound(kSteps.begin(), kSteps.end(), scale * (1 + kSlack));
        if (next == kSteps.end()) break;
        scale = *next;
    }
    for (; steps < 0; ++steps) {
        const auto next = std::lower_bound(kSteps.begin(), kSteps.end(), scale * (1 - kSlack));
        if (next == kSteps.begin()) break;
        scale = *std::prev(next);
    }
    return scale;
}

QRect fit_rect(QSize picture, const QRect& area) {
    if (picture.isEmpty() || area.isEmpty()) return {};
    // A very thin picture would round to zero height and vanish from the page.
    const QSize size = picture.scaled(area.size(), Qt::KeepAspectRatio).expandedTo({1, 1});
    return {area.x() + (area.width() - size.width()) / 2,
            area.y() + (area.height() - size.height()) / 2, size.width(), size.height()};
}

}  // namespace imgview
