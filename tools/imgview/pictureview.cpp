/*
 * Shows one picture in a scrolling panel at a zoom factor, doing its sums in device pixels. scale_
 * maps picture pixels to device pixels, and the scroll bar values are device-pixel offsets.
 * pictureOrigin combines the two; painting, pointer-to-picture mapping and zooming all go through
 * it. fitting_ keeps the picture refitted on every resize until a zoom clears it. Dragging pans by
 * setting the bar values, and Ctrl with the wheel zooms around the pointer.
 */
#include "tools/imgview/pictureview.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "tools/imgview/zoom.h"

namespace imgview {

namespace {

// One notch of a mouse wheel, in eighths of a degree.
constexpr int kWheelNotch = 120;

}  // namespace

PictureView::PictureView(QWidget* parent) : QAbstractScrollArea(parent) {
    viewport()->setBackgroundRole(QPalette::Dark);
    viewport()->setAutoFillBackground(true);
    // Tracking delivers pointer moves with no button held, so zoomCentre knows where the pointer
    // is.
    viewport()->setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
}

void PictureView::setPicture(const QImage& picture) {
    // A premultiplied format is what the painter draws fastest.
    picture_ = picture.convertToFormat(picture.hasAlphaChannel()
                                           ? QImage::Format_ARGB32_Premultiplied
                                           : QImage::Format_RGB32);
    fitToWindow();
}

// For example, an 800x600 panel at ratio 1.25 gives 1000x750.
QSize PictureView::viewportDeviceSize() const {
    const double ratio = devicePixelRatioNow();
    const QSize size = viewport()->size();
    return {int(std::lround(size.width() * ratio)), int(std::lround(size.height() * ratio))};
}

// At least 1 each way, so a very small scale never leaves a zero-sized picture.
QSize PictureView::pictureDeviceSize() const {
    return {std::max(1, int(std::lround(picture_.width() * scale_))),
            std::max(1, int(std::lround(picture_.height() * scale_)))};
}

QPoint PictureView::pictureOrigin() const {
    const QSize view = viewportDeviceSize();
    const QSize pic = pictureDeviceSize();
    // A picture smaller than the panel is centred; a larger one follows the bars.
    const int x = pic.width() < view.width() ? (view.width() - pic.width()) / 2
                                             : -horizontalScrollBar()->value();
    const int y = pic.height() < view.height() ? (view.height() - pic.height()) / 2
                                               : -verticalScrollBar()->value();
    return {x, y};
}

// Inverse of the placement in pictureOrigin. For example, with ratio 2, origin (100, 0) and scale
// 0.5, position (150, 10) gives picture point (400, 40).
QPointF PictureView::pictureAt(QPointF viewport_pos) const {
    const double ratio = devicePixelRatioNow();
    const QPoint origin = pictureOrigin();
    return {(viewport_pos.x() * ratio - origin.x()) / scale_,
            (viewport_pos.y() * ratio - origin.y()) / scale_};
}

// Each range is how far the picture overhangs the panel. It is 0 when the picture fits, and
// pictureOrigin then centres the picture instead.
void PictureView::updateScrollBars() {
    const QSize view = viewportDeviceSize();
    const QSize pic = pictureDeviceSize();
    const int step = int(std::lround(20 * devicePixelRatioNow()));
    horizontalScrollBar()->setRange(0, std::max(0, pic.width() - view.width()));
    horizontalScrollBar()->setPageStep(std::max(1, view.width()));
    horizontalScrollBar()->setSingleStep(step);
    verticalScrollBar()->setRange(0, std::max(0, pic.height() - view.height()));
    verticalScrollBar()->setPageStep(std::max(1, view.height()));
    verticalScrollBar()->setSingleStep(step);
    updateCursor();
}

void PictureView::updateCursor() {
    // Movable when either bar has room to scroll.
    const bool movable = horizontalScrollBar()->maximum() > 0 || verticalScrollBar()->maximum() > 0;
    if (dragging_)
        viewport()->setCursor(Qt::ClosedHandCursor);
    else if (movable)
        viewport()->setCursor(Qt::OpenHandCursor);
    else
        viewport()->unsetCursor();
}

void PictureView::fitToWindow() {
    // Staying in fit mode makes resizeEvent refit the picture.
    fitting_ = true;
    scale_ = fit_scale(picture_.size(), viewportDeviceSize());
    updateScrollBars();
    viewport()->update();
}

void PictureView::showActualSize() { zoomAt(actual_scale(devicePixelRatioNow()), zoomCentre()); }

void PictureView::zoomIn() { zoomAt(zoom_step(scale_, 1), zoomCentre()); }

void PictureView::zoomOut() { zoomAt(zoom_step(scale_, -1), zoomCentre()); }

QPointF PictureView::zoomCentre() const {
    // pointer_inside_ is cleared on Leave in viewportEvent, so a pointer that has left the panel
    // is not used.
    if (pointer_inside_) return pointer_;
    return QRectF(viewport()->rect()).center();
}

void PictureView::zoomAt(double scale, QPointF viewport_pos) {
    // Taken before scale_ changes, because pictureAt depends on the old scale and scroll position.
    const QPointF fixed = pictureAt(viewport_pos);
    const double ratio = devicePixelRatioNow();
    fitting_ = false;
    // The bounds widen to include the current scale. A fit scale already outside the limits can
    // stay, but zooming cannot move it further out.
    scale_ = std::clamp(scale, std::min(kMinScale, scale_), std::max(kMaxScale, scale_));
    // Must come before setValue, because the bars clamp values to their ranges. For example,
    // picture point x 400 at new scale 2 under pointer x 100 (ratio 1) gives value 700.
    updateScrollBars();
    // Scroll so that `fixed` lands under the pointer again (the bars clamp
    // where the picture is too small to scroll).
    horizontalScrollBar()->setValue(int(std::lround(fixed.x() * scale_ - viewport_pos.x() * ratio)));
    verticalScrollBar()->setValue(int(std::lround(fixed.y() * scale_ - viewport_pos.y() * ratio)));
    viewport()->update();
}

QSize PictureView::sizeHint() const {
    const double ratio = devicePixelRatioNow();
    // Converts the actual-size scale back to logical pixels. ceil keeps the last partial pixel
    // visible, and the frame is counted on both sides.
    const double scale = actual_scale(ratio) / ratio;
    const int frame = 2 * frameWidth();
    return QSize(int(std::ceil(picture_.width() * scale)), int(std::ceil(picture_.height() * scale))) +
           QSize(frame, frame);
}

void PictureView::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    if (picture_.isNull()) return;
    const double ratio = devicePixelRatioNow();
    // Draw in device pixels, so whole-number positions are whole device pixels.
    painter.scale(1 / ratio, 1 / ratio);
    const QPoint origin = pictureOrigin();
    const QRect shown = QRect(origin, pictureDeviceSize()) & QRect(QPoint(), viewportDeviceSize());
    if (shown.isEmpty()) return;
    // Only the visible part of the picture is scaled: whole picture pixels
    // around the visible device pixels.
    const int left = std::max(0, int(std::floor((shown.left() - origin.x()) / scale_)));
    const int top = std::max(0, int(std::floor((shown.top() - origin.y()) / scale_)));
    const int right = std::min(picture_.width(), int(std::ceil((shown.right() + 1 - origin.x()) / scale_)));
    const int bottom = std::min(picture_.height(), int(std::ceil((shown.bottom() + 1 - origin.y()) / scale_)));
    const QRect source(left, top, right - left, bottom - top);
    const QRectF target(origin.x() + left * scale_, origin.y() + top * scale_, source.width() * scale_,
                        source.height() * scale_);
    // Enlarged pixels stay sharp squares; a shrunk picture is smoothed so thin
    // lines do not drop out.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, scale_ < 1.0);
    painter.drawImage(target, picture_, source);
}

void PictureView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // Outside fit mode the scale is kept and only the scroll ranges change.
    if (fitting_)
        fitToWindow();
    else
        updateScrollBars();
}

// pictureOrigin reads the bar values at paint time, so a repaint is all that scrolling needs.
void PictureView::scrollContentsBy(int, int) { viewport()->update(); }

void PictureView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    dragging_ = true;
    drag_start_ = event->position().toPoint();
    // Later moves are measured from this press, so panning does not build up rounding errors.
    drag_scroll_ = {horizontalScrollBar()->value(), verticalScrollBar()->value()};
    updateCursor();
    event->accept();
}

void PictureView::mouseMoveEvent(QMouseEvent* event) {
    pointer_ = event->position();
    pointer_inside_ = true;
    if (!dragging_) return;
    const double ratio = devicePixelRatioNow();
    const QPoint moved = event->position().toPoint() - drag_start_;
    // Dragging right lowers the value, so the picture follows the pointer. The bars clamp at their
    // ends.
    horizontalScrollBar()->setValue(drag_scroll_.x() - int(std::lround(moved.x() * ratio)));
    verticalScrollBar()->setValue(drag_scroll_.y() - int(std::lround(moved.y() * ratio)));
    event->accept();
}

void PictureView::mouseReleaseEvent(QMouseEvent* event) {
    // Other buttons, and a release with no drag begun here, go to the base class.
    if (event->button() != Qt::LeftButton || !dragging_) {
        QAbstractScrollArea::mouseReleaseEvent(event);
        return;
    }
    dragging_ = false;
    updateCursor();
    event->accept();
}

void PictureView::wheelEvent(QWheelEvent* event) {
    if (!(event->modifiers() & Qt::ControlModifier)) {
        QAbstractScrollArea::wheelEvent(event);  // the scroll bars scroll
        return;
    }
    // Touchpads send small turns; they add up to whole steps.
    wheel_rest_ += event->angleDelta().y();
    // For example, a rest of 90 plus a turn of 60 gives one step with 30 left over. Division
    // truncates toward zero, so -150 gives -1 step with -30 left.
    const int steps = wheel_rest_ / kWheelNotch;
    wheel_rest_ -= steps * kWheelNotch;
    if (steps != 0) zoomAt(zoom_step(scale_, steps), event->position());
    event->accept();
}

bool PictureView::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::Leave) pointer_inside_ = false;
    return QAbstractScrollArea::viewportEvent(event);
}

}  // namespace imgview
