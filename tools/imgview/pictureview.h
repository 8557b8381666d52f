#pragma once
// The picture panel: shows one picture fitted to the panel or at a chosen
// zoom, with scroll bars when it is larger than the panel. Ctrl+wheel zooms
// around the pointer, dragging with the left button pans.
//
// Positions and scroll bar values are kept in device pixels, so the picture's
// corner always falls on a device pixel and, at whole-number scales, each
// picture pixel covers the same square of device pixels.
#include <QAbstractScrollArea>
#include <QImage>
#include <QPoint>
#include <QPointF>

namespace imgview {

class PictureView : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit PictureView(QWidget* parent = nullptr);

    void setPicture(const QImage& picture);
    const QImage& picture() const { return picture_; }

    // Device pixels per picture pixel.
    double scale() const { return scale_; }
    // True while the picture follows the panel's size (on open and after fit).
    bool fitting() const { return fitting_; }
    double devicePixelRatioNow() const { return viewport()->devicePixelRatioF(); }

    // The picture point under a viewport position (logical pixels).
    QPointF pictureAt(QPointF viewport_pos) const;
    // Where the picture's top-left corner lies in the viewport, in device pixels.
    QPoint pictureOrigin() const;

    void fitToWindow();
    void showActualSize();
    // Zoom one step around the pointer when it is over the panel, else around
    // the panel's centre.
    void zoomIn();
    void zoomOut();
    // Sets `scale`, keeping the picture point under `viewport_pos` in place.
    void zoomAt(double scale, QPointF viewport_pos);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    QSize viewportDeviceSize() const;
    QSize pictureDeviceSize() const;
    void updateScrollBars();
    void updateCursor();
    QPointF zoomCentre() const;

    QImage picture_;
    double scale_ = 1.0;
    bool fitting_ = true;
    bool dragging_ = false;
    QPoint drag_start_;         // pointer position when the drag began (logical)
    QPoint drag_scroll_;        // scroll bar values then (device pixels)
    QPointF pointer_;           // last pointer position over the viewport
    bool pointer_inside_ = false;
    int wheel_rest_ = 0;        // wheel turn not yet used for a whole step
};

}  // namespace imgview
