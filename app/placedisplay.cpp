#include "app/placedisplay.h"

#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "app/application.h"

namespace plk {

int panel_pixel_scale(double device_pixel_ratio) {
    return std::max(1, static_cast<int>(std::lround(device_pixel_ratio)));
}

QSize panel_surface_size(QSize logical, double device_pixel_ratio, double zoom) {
    const double per_logical = device_pixel_ratio / (panel_pixel_scale(device_pixel_ratio) * zoom);
    return {std::max(1, static_cast<int>(std::ceil(logical.width() * per_logical - 1e-9))),
            std::max(1, static_cast<int>(std::ceil(logical.height() * per_logical - 1e-9)))};
}

Placedisplay::Placedisplay(QWidget* parent) : QWidget(parent) {
    setObjectName("placedisplay");
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    device_ratio = [this] { return devicePixelRatioF(); };
    // Clicking the panel gives it the keys, for typed wall lengths.
    setFocusPolicy(Qt::ClickFocus);
}

int panel_fine_scale(double device_pixel_ratio, double zoom) {
    const int scale = panel_pixel_scale(device_pixel_ratio);
    return scale >= 2 && zoom >= 1 ? scale : 1;
}

Bitmap& Placedisplay::surface() {
    const double ratio = device_ratio();
    const QSize size = panel_surface_size(this->size(), ratio, zoom_);
    if (surface_.width() != size.width() || surface_.height() != size.height())
        surface_ = Bitmap(size.width(), size.height(), 32);
    surface_.set_fine_scale(panel_fine_scale(ratio, zoom_));
    return surface_;
}

QPoint Placedisplay::surface_point(QPointF widget_pos) const {
    const double ratio = device_ratio();
    const double per_logical = ratio / (panel_pixel_scale(ratio) * zoom_);
    return {static_cast<int>(std::floor(widget_pos.x() * per_logical)),
            static_cast<int>(std::floor(widget_pos.y() * per_logical))};
}

void Placedisplay::paintEvent(QPaintEvent*) {
    Bitmap& surface_1x = surface();
    // The finer copy where there is one: the same picture with the text and
    // lines drawn at the screen's resolution.
    Bitmap& s = surface_1x.fine() ? *surface_1x.fine() : surface_1x;
    const int fine = surface_1x.fine_scale();
    // 32-bit rows hold B, G, R, 0: the byte order of QImage::Format_RGB32.
    const QImage image(s.bits().data(), s.width(), s.height(), s.stride(), QImage::Format_RGB32);
    QPainter painter(this);
    const double ratio = painter.device()->devicePixelRatioF();
    const double k = panel_pixel_scale(ratio) * zoom_ / fine;
    // Placed in device pixels, k to a surface pixel, without smoothing; a
    // zoomed-out view is smoothed so that thin lines do not drop out.
    painter.scale(1 / ratio, 1 / ratio);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, zoom_ < 1);
    painter.drawImage(QRectF(0, 0, s.width() * k, s.height() * k), image);
}

void Placedisplay::set_zoom(double zoom) {
    if (!(zoom > 0) || zoom == zoom_) return;
    zoom_ = zoom;
    resizeEvent(nullptr);
    update();
}

void Placedisplay::wheelEvent(QWheelEvent* event) {
    if (on_wheel) {
        Application::guarded([&] { on_wheel(event); });
        event->accept();
    } else {
        QWidget::wheelEvent(event);
    }
}

bool Placedisplay::event(QEvent* e) {
    // Moved to a screen of another pixel ratio: the surface takes its new size.
    if (e->type() == QEvent::ScreenChangeInternal) resizeEvent(nullptr);
    return QWidget::event(e);
}

void Placedisplay::resizeEvent(QResizeEvent*) {
    surface();
    if (on_resized) on_resized();
}

void Placedisplay::press(QMouseEvent* event) {
    MouseButton b = MouseButton::Middle;
    if (event->button() == Qt::LeftButton)
        b = MouseButton::Left;
    else if (event->button() == Qt::RightButton)
        b = MouseButton::Right;
    const QPoint p = surface_point(event->position());
    if (on_mouse_down) Application::guarded([&] { on_mouse_down(b, p.x(), p.y()); });
}

void Placedisplay::mousePressEvent(QMouseEvent* event) { press(event); }

// Qt delivers a double click as press, release, double click, release: the
// double-click event stands in for the second press, which the widget never
// sees as a press. It is a click like any other.
void Placedisplay::mouseDoubleClickEvent(QMouseEvent* event) { press(event); }

void Placedisplay::mouseMoveEvent(QMouseEvent* event) {
    const QPoint p = surface_point(event->position());
    if (on_mouse_move) Application::guarded([&] { on_mouse_move(p.x(), p.y()); });
}

// Releasing a button does nothing.
void Placedisplay::mouseReleaseEvent(QMouseEvent*) {}

void Placedisplay::keyPressEvent(QKeyEvent* event) {
    bool taken = false;
    if (on_key) Application::guarded([&] { taken = on_key(event); });
    if (taken)
        event->accept();
    else
        QWidget::keyPressEvent(event);
}

}  // namespace plk
