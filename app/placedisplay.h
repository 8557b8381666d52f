#pragma once
// The drawing panel. It owns a surface bitmap at its own size: that surface is
// the panel's "window device context" that the editor and layout code draw on.
// The paint event only shows the surface; mouse events are handed on as plain
// calls, in surface pixels.
//
// On a screen with a device pixel ratio above 1 every surface pixel is shown
// as a square of a whole number of device pixels (panel_pixel_scale), never
// smoothed, so lines stay crisp; the surface is sized to fill the panel at
// that scale. The surface then carries a finer copy at that scale, on which
// everything drawn through a Dc (outline, dimensions, text) is drawn at the
// screen's resolution; the panel shows that copy.
#include <QWidget>
#include <functional>

#include "editor/outline_editor.h"
#include "platform/bitmap.h"

namespace plk {

// Device pixels per surface pixel side at a device pixel ratio: the ratio
// rounded to a whole number, at least 1.
int panel_pixel_scale(double device_pixel_ratio);

// The scale of the surface's finer copy (Bitmap::fine) at a device pixel
// ratio and zoom: the whole device pixels per surface pixel where that is 2
// or more and the view is not zoomed out (a zoomed-out view shows the
// surface shrunk), else 1 (none).
int panel_fine_scale(double device_pixel_ratio, double zoom = 1);

// Surface size that fills a panel of `logical` size at that ratio, with each
// surface pixel shown `zoom` times as wide (the editor's zoom: below 1 the
// surface shows more of the canvas than the panel has pixels).
QSize panel_surface_size(QSize logical, double device_pixel_ratio, double zoom = 1);

class Placedisplay : public QWidget {
    Q_OBJECT
public:
    explicit Placedisplay(QWidget* parent = nullptr);

    // The surface, resized (white) first when the widget's size has changed.
    Bitmap& surface();

    std::function<void(MouseButton, int, int)> on_mouse_down;
    std::function<void(int, int)> on_mouse_move;
    std::function<void()> on_resized;
    // The screen's device pixel ratio (tests put in others).
    std::function<double()> device_ratio;

    // The surface pixel under a point of the widget.
    QPoint surface_point(QPointF widget_pos) const;

    // The zoom: how many panel pixels a surface (canvas) pixel takes. A
    // change resizes the surface as a resize of the panel does.
    double zoom() const { return zoom_; }
    void set_zoom(double zoom);
    // The mouse wheel over the panel (the window scrolls or zooms).
    std::function<void(QWheelEvent*)> on_wheel;
    // A key pressed on the panel; false passes it on to the window.
    std::function<bool(QKeyEvent*)> on_key;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void press(QMouseEvent* event);
    Bitmap surface_;
    double zoom_ = 1;
};

}  // namespace plk
