#pragma once
// Puts a picture on a page: scaled to fill the page as far as its
// proportions allow, centred.
#include <QImage>

class QPaintDevice;

namespace imgview {

// Paints `picture` onto `device` (a printer, PDF writer or image), using the
// device's whole paintable area. Returns false when the device cannot be
// painted on (a printer that cannot open its output, for one).
bool render_picture(const QImage& picture, QPaintDevice& device);

}  // namespace imgview
