/*
 * Builds the viewer's main window around one PictureView, hands it the picture and wires the File
 * and View menu actions to it. Zoom and fit actions call the view's slots directly. Printing reads
 * the picture back from the view and passes it to render_picture once the print dialog is
 * accepted.
 */
#include "tools/imgview/imagewindow.h"

#include <QAction>
#include <QMenuBar>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>

#include "tools/imgview/picturepage.h"
#include "tools/imgview/pictureview.h"

namespace imgview {

ImageWindow::ImageWindow(const QImage& picture, const QString& path, QWidget* parent)
    : QMainWindow(parent), view_(new PictureView) {
    setWindowTitle(QStringLiteral("%1 - imgview").arg(path));
    // setPicture fits the picture to the panel's current size and leaves the view in fit mode, so
    // the later window resize in main refits it rather than keeping this early scale.
    view_->setPicture(picture);
    setCentralWidget(view_);

    QMenu* file = menuBar()->addMenu(tr("&File"));
    QAction* print_action = file->addAction(tr("&Print..."), this, &ImageWindow::print);
    print_action->setShortcut(QKeySequence::Print);
    file->addSeparator();
    // Escape also closes the window; for the main window that ends the program.
    QAction* close_action = file->addAction(tr("&Close"), this, &QWidget::close);
    close_action->setShortcuts({QKeySequence(Qt::Key_Escape), QKeySequence(QKeySequence::Close)});

    QMenu* zoom = menuBar()->addMenu(tr("&View"));
    // Zooming from the menu or keys centres on the pointer while it is over the picture panel,
    // otherwise on the panel's centre.
    QAction* in = zoom->addAction(tr("Zoom &In"), view_, &PictureView::zoomIn);
    in->setShortcuts({QKeySequence(Qt::Key_Plus), QKeySequence(Qt::Key_Equal),
                      QKeySequence(QKeySequence::ZoomIn)});
    QAction* out = zoom->addAction(tr("Zoom &Out"), view_, &PictureView::zoomOut);
    out->setShortcuts({QKeySequence(Qt::Key_Minus), QKeySequence(QKeySequence::ZoomOut)});
    QAction* fit = zoom->addAction(tr("&Fit to Window"), view_, &PictureView::fitToWindow);
    fit->setShortcut(QKeySequence(Qt::Key_0));
    QAction* actual = zoom->addAction(tr("&Actual Size"), view_, &PictureView::showActualSize);
    actual->setShortcut(QKeySequence(Qt::Key_1));
}

void ImageWindow::print() {
    const QImage& picture = view_->picture();
    QPrinter printer(QPrinter::HighResolution);
    // Wider than tall gives landscape; a square picture gets portrait. This is set before the
    // dialog, so the user can still change it there.
    printer.setPageOrientation(picture.width() > picture.height() ? QPageLayout::Landscape
                                                                   : QPageLayout::Portrait);
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(tr("Print Picture"));
    if (dialog.exec() != QDialog::Accepted) return;
    // The message names the output file when the printer has no name, as when printing to a file.
    if (!render_picture(picture, printer))
        QMessageBox::critical(this, tr("Print Picture"),
                              tr("Cannot print to %1.").arg(printer.printerName().isEmpty()
                                                                ? printer.outputFileName()
                                                                : printer.printerName()));
}

}  // namespace imgview
