// imgview: shows one picture file (the numbered layout drawing "fdraw.gif")
// fitted to its window. Ctrl+wheel and +/- zoom around the pointer, 0 fits,
// 1 shows actual size, dragging pans, File > Print... prints it. Escape or the
// window's close button ends it.
//
//   imgview FILE            show FILE in a window
//   imgview --check FILE    read FILE and print "WIDTH x HEIGHT" (no window)
//
// A file that cannot be read gives a message box and exit status 1.
#include <QApplication>
#include <QGuiApplication>
#include <QImageReader>
#include <QMessageBox>
#include <QScreen>
#include <cstdio>

#include "tools/imgview/imagewindow.h"

namespace {

// Reads the picture; on failure returns a null image and sets `error`.
QImage load_picture(const QString& path, QString& error) {
    QImageReader reader(path);
    QImage image = reader.read();
    if (image.isNull())
        error = QStringLiteral("Cannot read picture file %1: %2").arg(path, reader.errorString());
    return image;
}

}  // namespace

int main(int argc, char* argv[]) {
    const bool check = argc == 3 && qstrcmp(argv[1], "--check") == 0;
    if (check && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");  // no window in this mode
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("imgview"));

    if (!check && argc != 2) {
        std::fprintf(stderr, "Usage: imgview FILE\n       imgview --check FILE\n");
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[check ? 2 : 1]);
    QString error;
    const QImage image = load_picture(path, error);
    if (image.isNull()) {
        std::fprintf(stderr, "imgview: %s\n", qPrintable(error));
        if (!check) QMessageBox::critical(nullptr, QStringLiteral("imgview"), error);
        return 1;
    }
    if (check) {
        std::printf("%d x %d\n", image.width(), image.height());
        return 0;
    }

    imgview::ImageWindow window(image, path);
    // The picture at actual size when that fits on the screen, else as large
    // as the screen allows (it is then fitted to the window).
    QSize size = window.sizeHint();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableGeometry().size() * 9 / 10);
    window.resize(size);
    window.show();
    window.activateWindow();
    return app.exec();
}
