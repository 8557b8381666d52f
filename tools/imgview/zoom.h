#pragma once
// The viewer's scale arithmetic, kept apart from the widgets so it can be
// checked on its own. A scale counts device pixels per picture pixel: on a
// screen with device pixel ratio 2, scale 2 shows the picture at the size it
// has on an ordinary screen.
#include <QRect>
#include <QSize>

namespace imgview {

// Scale of "actual size": one picture pixel per logical pixel, rounded to a
// whole number of device pixels so every picture pixel gets the same square.
double actual_scale(double device_pixel_ratio);

// Largest scale at which `picture` fits in `area` (both in device pixels).
// When that enlarges, it is rounded down to whole device pixels per picture
// pixel, which keeps the picture crisp; when it shrinks it is exact.
double fit_scale(QSize picture, QSize area);

// The scale `steps` zoom steps away from `scale` (negative zooms out). The
// steps at or above 1 are whole numbers; the result stays within
// [kMinScale, kMaxScale] unless `scale` is already outside it.
double zoom_step(double scale, int steps);

inline constexpr double kMinScale = 1.0 / 16;
inline constexpr double kMaxScale = 64;

// The largest rectangle with the picture's proportions centred in `area`.
QRect fit_rect(QSize picture, const QRect& area);

}  // namespace imgview
