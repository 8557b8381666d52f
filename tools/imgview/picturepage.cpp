#include "tools/imgview/picturepage.h"

#include <QPaintDevice>
#include <QPainter>

#include "tools/imgview/zoom.h"

namespace imgview {

bool render_picture(const QImage& picture, QPaintDevice& device) {
    QPainter painter;
    if (!painter.begin(&device)) return false;
    const QRect target = fit_rect(picture.size(), QRect(0, 0, device.width(), device.height()));
    // Enlarged, the drawing's pixels stay sharp; shrunk, it is smoothed.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, target.width() < picture.width());
    if (!target.isEmpty()) painter.drawImage(target, picture);
    return painter.end();
}

}  // namespace imgview
